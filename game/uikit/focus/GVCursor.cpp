/*
 * Keeps one pair of cursor sprites alive across scene changes, and moves, shows and swaps them.
 * The constructor creates both and registers two listeners, which take them off the old scene and
 * put them on the new one. setPosition keeps the two at the same clamped spot, so swapping the
 * picture on a press does not move the pointer. The press and release calls have an effect only
 * while the cursor is visible and not disabled.
 */
#include "game/uikit/focus/GVCursor.h"

#include <algorithm>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"

namespace {

constexpr int kCursorZOrder = 9999;

// A cursor sprite from its image, its top-left corner the hot spot. A missing
// image gives an empty sprite, so the cursor still works without a picture.
engine::Sprite* makeCursorSprite(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite == nullptr) {
        engine::log("cursor: image \"%s\" not found, the cursor has no picture", file.c_str());
        sprite = engine::Sprite::create();
    }
    sprite->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    // This reference keeps the sprite alive while it has no parent, between leaving one scene and
    // joining the next.
    sprite->retain();
    return sprite;
}

}  // namespace

GVCursor* GVCursor::getInstance() {
    static GVCursor* instance = new GVCursor();
    return instance;
}

GVCursor::GVCursor() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& win = director->getWinSize();
    position_ = engine::Vec2(win.width / 2.0f, win.height / 2.0f);

    defaultSprite_ = makeCursorSprite("cursor_default_2x.png");
    pressedSprite_ = makeCursorSprite("cursor_press_2x.png");
    defaultSprite_->setVisible(true);
    pressedSprite_->setVisible(false);

    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    beforeSceneListener_ = engine::EventListenerCustom::create(
        engine::Director::EVENT_BEFORE_SET_NEXT_SCENE, [this](engine::EventCustom*) {
            // The sprites have to leave the old scene before the other listener adds them to the
            // new one, as a node can have only one parent. They are detached without cleanup
            // because they are used again.
            defaultSprite_->removeFromParentAndCleanup(false);
            pressedSprite_->removeFromParentAndCleanup(false);
        });
    dispatcher->addEventListenerWithFixedPriority(beforeSceneListener_, 1);
    afterSceneListener_ = engine::EventListenerCustom::create(
        engine::Director::EVENT_AFTER_SET_NEXT_SCENE, [this](engine::EventCustom*) {
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            if (scene == nullptr) return;
            // This is where the sprites join a scene; the constructor itself adds them to none.
            scene->addChild(defaultSprite_, kCursorZOrder);
            scene->addChild(pressedSprite_, kCursorZOrder);
        });
    dispatcher->addEventListenerWithFixedPriority(afterSceneListener_, 1);

    setPosition(position_.x, position_.y);
}

void GVCursor::setPosition(float x, float y) {
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // The inner max keeps the upper bound from dropping below 0, since std::clamp requires the low
    // bound not to exceed the high one.
    position_ = engine::Vec2(std::clamp(x, 0.0f, std::max(0.0f, win.width)),
                             std::clamp(y, 0.0f, std::max(0.0f, win.height)));
    defaultSprite_->setPosition(position_);
    pressedSprite_->setPosition(position_);
}

engine::Vec2 GVCursor::getViewPosition() const {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr) return position_;
    const engine::Rect& viewport = view->getViewPortRect();
    const float zoom = view->getFrameZoomFactor();
    // The y axis is flipped, from measured upward to measured downward. With scale 2, zoom 1, and
    // a viewport at (10, 20) that is 640 high, position (100, 50) becomes (210, 560).
    return engine::Vec2(
        zoom * (position_.x * view->getScaleX() + viewport.origin.x),
        zoom * (viewport.origin.y + viewport.size.height - position_.y * view->getScaleY()));
}

void GVCursor::setVisible(bool visible) {
    visible_ = visible;
    defaultSprite_->setVisible(visible);
    pressedSprite_->setVisible(false);
}

void GVCursor::disable() {
    // visible_ is left as it is, so enable can tell a cursor that was merely disabled from one
    // hidden through setVisible, which stays hidden.
    disabled_ = true;
    defaultSprite_->setVisible(false);
    pressedSprite_->setVisible(false);
}

void GVCursor::enable() {
    disabled_ = false;
    if (!visible_) return;
    defaultSprite_->setVisible(true);
    pressedSprite_->setVisible(false);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        view->setCursorVisible(true);
    }
}

void GVCursor::showPressed() {
    if (!visible_ || disabled_) return;
    defaultSprite_->setVisible(false);
    pressedSprite_->setVisible(true);
}

void GVCursor::showReleased() {
    if (!visible_ || disabled_) return;
    defaultSprite_->setVisible(true);
    pressedSprite_->setVisible(false);
}
