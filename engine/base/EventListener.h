#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

// The identifiers under which the dispatcher files listeners of each built-in
// event kind. Custom events use their own names.
inline constexpr char kListenerIdTouchOneByOne[] = "__engine_touch_one_by_one";
inline constexpr char kListenerIdTouchAllAtOnce[] = "__engine_touch_all_at_once";
inline constexpr char kListenerIdKeyboard[] = "__engine_keyboard";
inline constexpr char kListenerIdAcceleration[] = "__engine_acceleration";
inline constexpr char kListenerIdMouse[] = "__engine_mouse";
inline constexpr char kListenerIdFocus[] = "__engine_focus_event";
inline constexpr char kListenerIdController[] = "__engine_controller";

// The callbacks for one kind of event, with the bookkeeping the dispatcher
// needs to file, order and switch the listener. The dispatcher writes the
// registered flag, fixed priority, node and paused flag; owners write enabled.
class EventListener : public Ref {
public:
    enum class Type : int32_t {
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        MOUSE = 4,
        GAME_CONTROLLER = 7,
        CUSTOM = 8,
    };
    using ListenerID = std::string;
    using Callback = std::function<void(Event*)>;

    ~EventListener() override;

    bool init(Type type, const ListenerID& listenerID, const Callback& callback);

    // Whether the listener has what it needs to be called; the dispatcher
    // refuses listeners for which this is false.
    virtual bool checkAvailable() = 0;
    // A new autoreleased listener with the same callbacks, or null.
    virtual EventListener* clone() = 0;

    const Callback& getOnEvent() const { return onEvent_; }
    void setOnEvent(const Callback& callback) { onEvent_ = callback; }
    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    const ListenerID& getListenerID() const { return listenerID_; }
    void setListenerID(const ListenerID& listenerID) { listenerID_ = listenerID; }
    bool isRegistered() const { return isRegistered_; }
    void setRegistered(bool registered) { isRegistered_ = registered; }
    int getFixedPriority() const { return fixedPriority_; }
    void setFixedPriority(int priority) { fixedPriority_ = priority; }
    Node* getAssociatedNode() const { return node_; }
    void setAssociatedNode(Node* node) { node_ = node; }
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled) { isEnabled_ = enabled; }

protected:
    EventListener();

private:
    Callback onEvent_;
    Type type_ = Type::CUSTOM;
    ListenerID listenerID_;
    bool isRegistered_ = false;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;
    bool paused_ = false;
    bool isEnabled_ = true;
};

}  // namespace engine
