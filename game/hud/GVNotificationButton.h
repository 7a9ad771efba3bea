#pragma once

#include <string>

#include "engine/2d/Sprite.h"
#include "game/hud/GVNotificationController.h"

namespace engine {
class ActionInterval;
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// One pending announcement in the column on the right of the HUD: the
// enemy's or tip's picture with a red badge. It pops in, pulses until
// touched, and a touch opens its pop-up. The controller places, slides
// and retires it.
class UIMapAlertIcon;

class GVNotificationButton : public engine::Sprite {
public:
    // Null only when the sprite cannot be made. Autoreleased.
    static GVNotificationButton* create(const std::string& key, GVNotificationKind kind);
    ~GVNotificationButton() override;

    // False when the picture was not found: the controller drops it.
    virtual bool isValid() const { return valid_; }
    virtual void setValid(bool valid) { valid_ = valid; }

    // 0.15 s eased slides; a repeat of the running direction is ignored,
    // the other direction interrupts it.
    void showOut(const engine::Vec2& point);
    void hideOut(const engine::Vec2& point);
    bool isShowing() const { return showing_; }
    bool isHiding() const { return hiding_; }

    // Opens the enemy or tip pop-up for the key, unless one is open.
    void openTooltip();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The controller is removing this button from the column.
    bool isRetiring() const { return retiring_; }
    void setRetiring() { retiring_ = true; }

    const std::string& getKey() const { return key_; }
    GVNotificationKind getKind() const { return kind_; }
    float getBaseScale() const { return baseScale_; }
    UIMapAlertIcon* getBadge() const { return badge_; }

    // The picture shown when the key's image is missing.
    static constexpr float kFallbackWidth = 74.0f;
    static constexpr float kFallbackHeight = 64.0f;

protected:
    GVNotificationButton() = default;
    bool init(const std::string& key, GVNotificationKind kind);

private:
    std::string imageName() const;
    bool contains(engine::Touch* touch) const;
    void playAppearAnimation();
    void pulse();
    void slide(const engine::Vec2& point);
    void forgetMove();
    bool isSliding();
    static constexpr int kSlideTag = 0x5e1d;

    bool showing_ = false;
    bool hiding_ = false;
    // Held: a press scale stops every action of the button, the slide too,
    // and the next slide still stops it by this pointer.
    engine::ActionInterval* currentMove_ = nullptr;
    UIMapAlertIcon* badge_ = nullptr;                // a child
    float baseScale_ = 1.0f;
    std::string key_;
    GVNotificationKind kind_ = kNotificationEnemy;
    bool valid_ = true;
    bool retiring_ = false;
};
