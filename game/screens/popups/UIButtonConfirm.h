#pragma once

#include <functional>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Touch;
}  // namespace engine

// A booster slot that works in two taps: the first arms it (its overlay
// shows and the owner explains the booster), the second equips one booster
// (one less shown, the active icon), a tap on an equipped button takes it
// off again and gives the booster back. A tap on an empty button only
// reports the tap, so the owner can offer a refill. A booster running on a
// timer shows its clock, starts equipped and takes no taps.
//
// The data map ("qty", "time", "name" and whatever the owner adds) comes
// back through getData. A quantity below 0 (a booster never owned) counts
// as none.
class UIButtonConfirm : public engine::Sprite, public GVFocusW {
public:
    enum State { Idle = 0, Armed = 1, Active = 2 };
    using Callback = std::function<void(UIButtonConfirm*)>;

    static constexpr const char* kArmSound = "vl_sfx_confirmaction";
    static constexpr const char* kEquipSound = "vl_sfx_ui_booster_equip";

    // `onSelect` and `onActivate` are required. Null when the sprite cannot
    // be initialised.
    static UIButtonConfirm* create(const std::string& iconFrame, const std::string& activeIconFrame,
                                   const std::string& overlayFrame, const engine::ValueMap& data,
                                   Callback onSelect, Callback onActivate);
    ~UIButtonConfirm() override;

    virtual int getQty() const { return qty; }
    // Stores the quantity; the screen stays as it is.
    virtual void setQty(int value) { qty = value < 0 ? 0 : value; }
    virtual std::string getTimeText() const { return timeText; }
    virtual void setTimeText(const std::string& text) { timeText = text; }
    // Whether a tap acts now. During the boosters tutorial's equip-and-
    // upgrade step asking moves the tutorial's text on (and answers no).
    bool isSelectable() const override;
    // One tap: the two-step rule.
    void click() override;

    void disarm();
    // Shows the new quantity (and sparks, when asked); the same quantity
    // changes nothing.
    void updateQty(int value, bool sparks);
    void playSparks();
    // Equips one booster without a tap or a sound (after a purchase).
    void activate();
    void setShowActiveMark(bool show) { showActiveMark = show; }
    void setOnDeactivate(Callback callback) { onDeactivate = std::move(callback); }
    engine::ValueMap getData() const { return data; }
    // The in-stage offer greys a booster it has nothing of to take along.
    void setGreyed(bool value);
    bool isGreyed() const { return greyed; }
    // Takes touches no more and fades away.
    void fadeOut();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    State getState() const { return static_cast<State>(state); }
    GVGameObject* getBody() const { return body; }
    engine::Label* getQtyLabel() const { return qtyLabel; }
    engine::Sprite* getOverlay() const { return overlay; }
    engine::Sprite* getActiveMark() const { return activeMark; }
    engine::Sprite* getPlusSprite() const { return plusSprite; }
    engine::Sprite* getClockSprite() const { return clockSprite; }
    engine::Label* getTimeLabel() const { return timeLabel; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }
    // Whether the touch falls on the body's box grown by 5 points a side.
    bool hitsBody(engine::Touch* touch) const;

protected:
    UIButtonConfirm() = default;
    bool init(const std::string& iconFrame, const std::string& activeIconFrame,
              const std::string& overlayFrame, const engine::ValueMap& values, Callback select,
              Callback activateCallback);

private:
    void createClock();
    void showBodyFrame(const std::string& frame);
    // Equipped: the active look and the owner told; the quantity is the
    // caller's business.
    void showEquipped();

    int qty = 0;
    std::string timeText;
    engine::ValueMap data;
    int state = Idle;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    Callback onSelect;
    Callback onActivate;
    Callback onDeactivate;
    GVGameObject* body = nullptr;
    std::string overlayFrame;
    std::string iconFrame;
    std::string activeIconFrame;
    engine::Label* qtyLabel = nullptr;
    engine::Sprite* activeMark = nullptr;
    bool showActiveMark = true;
    bool greyed = false;
    engine::Sprite* overlay = nullptr;
    engine::Sprite* plusSprite = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Sprite* clockSprite = nullptr;
    engine::Node* clockAnimation = nullptr;
};
