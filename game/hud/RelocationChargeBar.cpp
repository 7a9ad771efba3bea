/*
 * Draws a horizontal charge bar from two colour layers, a dark back and a green fill scaled by the
 * progress. It starts empty and hidden; show() and hide() fade the whole bar, and setProgress()
 * works whether it is visible or not.
 */
#include "game/hud/RelocationChargeBar.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/InitAndAutorelease.h"

namespace {

constexpr float kFadeInSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.066f;
// Shared by both fades, so that starting one can stop the other.
constexpr int kFadeTag = 0x6c1;

}  // namespace

RelocationChargeBar* RelocationChargeBar::create() {
    return engine::initAndAutorelease(new RelocationChargeBar());
}

bool RelocationChargeBar::init() {
    if (!engine::Sprite::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    setCascadeOpacityEnabled(true);
    engine::LayerColor* back =
        engine::LayerColor::create(engine::Color4B(20, 20, 20, 200), kWidth, kHeight);
    fill_ = engine::LayerColor::create(engine::Color4B(120, 220, 60, 255), kWidth, kHeight);
    if (back == nullptr || fill_ == nullptr) return false;
    // The fill grows from the left end.
    fill_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    back->setCascadeOpacityEnabled(true);
    addChild(back);
    addChild(fill_);
    setProgress(0.0f);
    setVisible(false);
    setOpacity(0);
    return true;
}

void RelocationChargeBar::show() {
    // Repeated calls while the bar is shown don't restart the fade.
    if (shown_) return;
    shown_ = true;
    // Cancels a running fade-out, whose last step would otherwise hide the bar again.
    stopActionByTag(kFadeTag);
    setVisible(true);
    setOpacity(0);
    engine::Action* fade = engine::FadeIn::create(kFadeInSeconds);
    fade->setTag(kFadeTag);
    runAction(fade);
}

void RelocationChargeBar::hide(bool immediately) {
    shown_ = false;
    stopActionByTag(kFadeTag);
    // A bar that is already invisible has nothing to fade, so it is reset at once.
    if (immediately || !isVisible()) {
        setOpacity(0);
        setVisible(false);
        return;
    }
    // The bar stays visible during the fade and is hidden at its end.
    engine::Action* fade = engine::Sequence::create(engine::FadeOut::create(kFadeOutSeconds),
                                                    engine::Hide::create(), nullptr);
    fade->setTag(kFadeTag);
    runAction(fade);
}

void RelocationChargeBar::setProgress(float fraction) {
    // Values outside 0 to 1 are clamped: 1.3 fills the bar, -0.2 empties it, and 0.25 covers the
    // left quarter.
    progress_ = std::clamp(fraction, 0.0f, 1.0f);
    if (fill_) fill_->setScaleX(progress_);
}
