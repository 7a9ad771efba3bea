#pragma once

#include "engine/base/Vec2.h"
#include "game/gameplay/GVGameObject.h"

class GVButton;

namespace engine {
class Label;
class Ref;
class Sprite;
}  // namespace engine

// The button in the bottom-right corner of a stage that calls the next wave
// before its countdown ends. It takes two taps: the first arms it and shows
// the call hint, the second calls the wave through the scene. It slides in
// during a build phase and out when a wave starts.
class ButtonNextWave : public GVGameObject {
public:
    static ButtonNextWave* create();
    bool init() override;

    // The button widget's touch callback (the widget's event type as int).
    void touch(engine::Ref* sender, int type);
    // Slides in when enabled and not sliding in already.
    void show();
    void hide();
    // Back to the unpressed look; `fromHide` is set at the end of a slide out.
    void reset(bool fromHide);
    // Whether `show` may slide the button in: the scene clears it while a
    // dialogue or a new card is on screen.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    GVButton* getButton() const { return button_; }

    bool isArmed() const { return armed_; }
    bool isShowing() const { return showing_; }
    bool isHiding() const { return hiding_; }
    const engine::Vec2& getShownPosition() const { return shownPosition_; }
    engine::Sprite* getCallBubble() const { return callBubble_; }

protected:
    ButtonNextWave() = default;

private:
    void setWidgetActive(bool active);

    engine::Vec2 shownPosition_;
    bool armed_ = false;
    bool showing_ = false;
    bool hiding_ = false;
    GVButton* button_ = nullptr;         // a child
    engine::Sprite* callBubble_ = nullptr;  // a child
    engine::Label* callLabel_ = nullptr;    // in the call bubble
    bool touchEnabled_ = true;
    bool enabled_ = true;
};
