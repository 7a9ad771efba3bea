#pragma once

#include "engine/base/Vec2.h"

namespace engine {
class EventListenerCustom;
class Sprite;
}  // namespace engine

// The virtual mouse pointer shown while the game is driven by a controller or
// keyboard: two sprites (normal and pressed) kept on top of whichever scene
// runs, a position clamped to the window, and its conversion into the view's
// touch coordinates so that a click can be synthesised as a touch. One
// instance for the whole run.
class GVCursor {
public:
    static GVCursor* getInstance();

    // Clamped to the window.
    void setPosition(float x, float y);
    const engine::Vec2& getPosition() const { return position_; }
    // The position in the view's touch coordinates.
    engine::Vec2 getViewPosition() const;

    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    void disable();
    void enable();
    bool isDisabled() const { return disabled_; }
    void showPressed();
    void showReleased();

    engine::Sprite* getDefaultSprite() const { return defaultSprite_; }
    engine::Sprite* getPressedSprite() const { return pressedSprite_; }

private:
    GVCursor();
    ~GVCursor() = delete;

    engine::Vec2 position_;
    engine::Sprite* defaultSprite_ = nullptr;
    engine::Sprite* pressedSprite_ = nullptr;
    bool disabled_ = false;
    bool visible_ = true;
    engine::EventListenerCustom* beforeSceneListener_ = nullptr;
    engine::EventListenerCustom* afterSceneListener_ = nullptr;
};
