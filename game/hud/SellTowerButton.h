#pragma once

#include <functional>
#include <string>

#include "engine/2d/Sprite.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class EventListenerTouchOneByOne;
}
class GVGameObject;

// The recycling button under a selected tower. The first click arms it (a
// confirm picture; the menu shows the refund), the second sells. Focus
// navigation clicks it the same way; losing the focus while armed disarms
// it.
class SellTowerButton : public engine::Sprite, public GVFocusW {
public:
    using Callback = std::function<void()>;

    // Autoreleased, hidden and deaf until `show`; null when a callback is
    // missing or the sprite cannot be made.
    static SellTowerButton* create(Callback arm, Callback sell, Callback disarm);
    ~SellTowerButton() override;

    virtual void onClick();
    void click() override { onClick(); }

    // Listens again, disarmed, and fades in over 0.2 s.
    void show();
    // Deaf, and a 0.3 s fade-out; a button already transparent is left alone.
    void hide();

    bool isArmed() const { return armed_ != 0; }
    GVGameObject* getBody() const { return body_; }
    const std::string& getBodyFrame() const { return bodyFrame_; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

protected:
    SellTowerButton() = default;
    bool init(Callback arm, Callback sell, Callback disarm);

private:
    void setBodyFrame(const std::string& frame);

    int32_t armed_ = 0;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    Callback arm_;
    Callback sell_;
    Callback disarm_;
    GVGameObject* body_ = nullptr;  // a child
    std::string bodyFrame_;
};
