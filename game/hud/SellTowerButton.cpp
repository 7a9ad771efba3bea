/*
 * Sells a tower in two clicks, with the step kept in `armed_`: the first click swaps the picture
 * and reports the arming, the next one reports the sale. Touches on the body and clicks from focus
 * navigation both end in `onClick`, so they share that step. The sprite starts transparent with
 * its listener disabled, so `show` has to run before a touch can reach it.
 */
#include "game/hud/SellTowerButton.h"

#include <new>

#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "game/core/GVGameObject.h"
#include "game/hud/TowerButtonTouch.h"
#include "game/uikit/GVSoundHooks.h"

namespace {

constexpr const char* kWaitingFrame = "recycling_button_0002.png";
constexpr const char* kArmedFrame = "recycling_button_0003.png";
constexpr const char* kFocusFrame = "recycling_button_0001.png";

}  // namespace

SellTowerButton* SellTowerButton::create(Callback arm, Callback sell, Callback disarm) {
    auto* button = new (std::nothrow) SellTowerButton();
    if (button == nullptr) return nullptr;
    if (!button->init(std::move(arm), std::move(sell), std::move(disarm))) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

// The listener is held by the dispatcher and its click lambda keeps a bare `this`, so it has to be
// unregistered before the button is gone.
SellTowerButton::~SellTowerButton() { tower_button::release(listener_); }

bool SellTowerButton::init(Callback arm, Callback sell, Callback disarm) {
    // Tested once here, because `onClick` and the focus handler call them unchecked.
    if (!arm || !sell || !disarm) return false;
    if (!engine::Sprite::init()) return false;
    body_ = tower_button::createBody(kWaitingFrame, 5.0f);
    if (body_ == nullptr) return false;
    bodyFrame_ = kWaitingFrame;
    addChild(body_);
    listener_ = tower_button::listen(body_, 0, nullptr, [this] { onClick(); });
    setCascadeOpacityEnabled(true);
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    arm_ = std::move(arm);
    sell_ = std::move(sell);
    disarm_ = std::move(disarm);
    setScale(0.7f);
    setOpacity(0);
    if (engine::Sprite* marker =
            GVFocus::createFocusMarker(kFocusFrame, this, engine::Size::ZERO, -1, 1.15f)) {
        setFocusSprite(marker);
        registerMouseListener(marker);
    }
    setOnFocusChanged([this](GVFocus*, bool gained) {
        // Gaining focus, or losing it while unarmed, changes nothing, so `disarm_` runs only after
        // an `arm_`.
        if (gained || armed_ != 1) return;
        armed_ = 0;
        setBodyFrame(kWaitingFrame);
        disarm_();
    });
    return true;
}

void SellTowerButton::setBodyFrame(const std::string& frame) {
    bodyFrame_ = frame;
    body_->setSpriteFrame(frame);
}

void SellTowerButton::onClick() {
    if (armed_ != 0) {
        // Stays armed: the menu closes on the sale, and `show` disarms.
        GVSoundHooks::play("vl_sfx_sellTower");
        sell_();
        return;
    }
    GVSoundHooks::play("vl_sfx_confirmaction");
    armed_ = 1;
    setBodyFrame(kArmedFrame);
    arm_();
}

void SellTowerButton::show() {
    listener_->setEnabled(true);
    armed_ = 0;
    setBodyFrame(kWaitingFrame);
    // Drops a fade-out still running, which would otherwise pull the opacity down against the new
    // fade-in.
    stopAllActions();
    runAction(engine::FadeIn::create(0.2f));
}

void SellTowerButton::hide() {
    if (getOpacity() == 0) return;
    listener_->setEnabled(false);
    stopAllActions();
    runAction(engine::FadeOut::create(0.3f));
}
