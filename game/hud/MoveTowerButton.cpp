/*
 * Builds a small sprite button whose touches and controller clicks both end in activate(), which
 * plays a sound and then runs the one callback that matters. init() leaves it fully transparent.
 * show() and hide() each pair a fade with switching the touch listener, so the button stops taking
 * touches as soon as the fade-out begins.
 */
#include "game/hud/MoveTowerButton.h"

#include <new>

#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "game/core/GVGameObject.h"
#include "game/hud/TowerButtonTouch.h"
#include "game/uikit/GVSoundHooks.h"

namespace {

constexpr const char* kFrame = "recycling_button_0004.png";

}  // namespace

MoveTowerButton* MoveTowerButton::create(Callback first, Callback activate, Callback third) {
    auto* button = new (std::nothrow) MoveTowerButton();
    if (button == nullptr) return nullptr;
    if (!button->init(std::move(first), std::move(activate), std::move(third))) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

MoveTowerButton::~MoveTowerButton() { tower_button::release(listener_); }

bool MoveTowerButton::init(Callback first, Callback onActivate, Callback third) {
    // Checked before anything is built, because activate() calls the stored function without
    // testing it, and an empty std::function would throw.
    if (!onActivate) return false;
    if (!engine::Sprite::init()) return false;
    body_ = tower_button::createBody(kFrame, 5.0f);
    if (body_ == nullptr) return false;
    addChild(body_);
    listener_ = tower_button::listen(body_, 0, [this] { return canActivate(); },
                                     [this] { activate(); });
    // Lets the fades run on this node reach body_, which is a child and holds the visible image.
    setCascadeOpacityEnabled(true);
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    setScale(0.7f);
    setOpacity(0);
    first_ = std::move(first);
    activate_ = std::move(onActivate);
    third_ = std::move(third);
    if (engine::Sprite* marker =
            GVFocus::createFocusMarker(kFrame, this, engine::Size::ZERO, -1, 1.15f)) {
        setFocusSprite(marker);
        registerMouseListener(marker);
    }
    return true;
}

void MoveTowerButton::activate() {
    GVSoundHooks::play("vl_sfx_confirmaction");
    activate_();
}

bool MoveTowerButton::canActivate() const { return isVisible(); }

void MoveTowerButton::show() {
    listener_->setEnabled(true);
    body_->setSpriteFrame(kFrame);
    // Drops a fade-out still in progress, which would otherwise pull the opacity down against the
    // new fade-in.
    stopAllActions();
    runAction(engine::FadeIn::create(0.2f));
}

void MoveTowerButton::hide() {
    if (!isVisible()) return;
    listener_->setEnabled(false);
    stopAllActions();
    runAction(engine::FadeOut::create(0.3f));
}
