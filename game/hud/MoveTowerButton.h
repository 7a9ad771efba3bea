#pragma once

#include <functional>

#include "engine/2d/Sprite.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class EventListenerTouchOneByOne;
}
class GVGameObject;

// The recycling-arrows button beside the sell button: the game
// controller's way to move a tower (on a touch screen the player holds the
// tower instead). It acts on the first click.
class MoveTowerButton : public engine::Sprite, public GVFocusW {
public:
    using Callback = std::function<void()>;

    // The button runs only `activate`; the other two keep the sell
    // button's shape. Autoreleased, hidden and deaf; null when `activate`
    // is missing or the sprite cannot be made.
    static MoveTowerButton* create(Callback first, Callback activate, Callback third);
    ~MoveTowerButton() override;

    virtual void activate();
    virtual bool canActivate() const;
    void click() override { activate(); }
    bool isSelectable() const override { return canActivate(); }

    void show();
    void hide();

    GVGameObject* getBody() const { return body_; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

protected:
    MoveTowerButton() = default;
    bool init(Callback first, Callback onActivate, Callback third);

private:
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    Callback first_;
    Callback activate_;
    Callback third_;
    GVGameObject* body_ = nullptr;  // a child
};
