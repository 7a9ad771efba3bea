#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// One input or notification carried through the event dispatcher. Senders
// build events for a dispatch; listeners must not keep them afterwards.
class Event : public Ref {
public:
    enum class Type : int32_t {
        TOUCH = 0,
        KEYBOARD = 1,
        ACCELERATION = 2,
        MOUSE = 3,
        FOCUS = 4,
        GAME_CONTROLLER = 5,
        CUSTOM = 6,
    };

    explicit Event(Type type);
    ~Event() override;

    Type getType() const { return type_; }
    // Stops the dispatch after the listener that is running.
    void stopPropagation() { isStopped_ = true; }
    bool isStopped() const { return isStopped_; }
    // The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    friend class EventDispatcher;
    // Controllers send the same event objects again for every change.
    friend class Controller;

    Type type_;
    bool isStopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine
