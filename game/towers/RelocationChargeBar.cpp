/*
 * Runs a charge bar built from a base picture, a fill stretched by its x scale and a shine that
 * stays hidden until the bar is full. `show` and `hide` act only when `shown_` changes, so
 * repeated calls do not restart a fade. `setProgress` moves the fill and, at a full share, ends in
 * `hide`, which also prepares the fill for the next hold.
 */
#include "game/towers/RelocationChargeBar.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Value.h"
#include "game/core/GVGameObject.h"

namespace {

constexpr float kFadeInSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.066f;

}  // namespace

RelocationChargeBar* RelocationChargeBar::create() {
    return engine::initAndAutorelease(new RelocationChargeBar());
}

bool RelocationChargeBar::init() {
    if (!engine::Sprite::init()) return false;
    setSpriteFrame("relocation_charge_base.png");
    // The bar starts at opacity 0 and fades as a whole; without cascading, the fill would stay
    // visible through those fades.
    setCascadeOpacityEnabled(true);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    shine_ = GVGameObject::create();
    if (shine_ == nullptr) return false;
    shine_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    shine_->initAnimations(engine::ValueMap{
        {"animations_file", engine::Value("tower_relocation_shine_animations.plist")}});
    const engine::Size shineSize = shine_->getContentSize();
    shine_->setPosition(shineSize.width / 2.0f, shineSize.height / 2.0f + 10.0f);
    shine_->setVisible(false);
    addChild(shine_);

    fill_ = engine::Sprite::createWithSpriteFrameName("relocation_charge_bar_0001.png");
    if (fill_ == nullptr) fill_ = engine::Sprite::create();
    if (fill_ == nullptr) return false;
    // Anchored at its left edge, the fill grows to the right from a fixed point: an x scale of
    // 0.25 shows a quarter of its width.
    fill_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    fill_->setPosition(14.0f, 10.0f);
    fill_->setScaleX(0.0f);
    addChild(fill_);

    setOpacity(0);
    setScale(0.6f);
    return true;
}

void RelocationChargeBar::show() {
    if (shown_) return;
    stopAllActions();
    runAction(engine::FadeIn::create(kFadeInSeconds));
    shown_ = true;
}

void RelocationChargeBar::hide(bool immediately) {
    if (!shown_) return;
    stopAllActions();
    // `setProgress` turns a full fill transparent, so it must be opaque again before the next
    // charge.
    fill_->setOpacity(255);
    fill_->setScaleX(0.0f);
    shine_->setVisible(false);
    shown_ = false;
    if (immediately) {
        setOpacity(0);
    } else {
        runAction(engine::FadeOut::create(kFadeOutSeconds));
    }
}

void RelocationChargeBar::setProgress(float fraction) {
    progress_ = std::clamp(fraction, 0.0f, 1.0f);
    fill_->setScaleX(progress_);
    if (progress_ < 1.0f) return;
    fill_->setOpacity(0);
    fill_->setScaleX(0.0f);
    shine_->setVisible(true);
    auto hideBar = engine::CallFunc::create([this] { hide(false); });
    if (engine::Action* animate = shine_->createAnimateAction("shine")) {
        auto* timed = dynamic_cast<engine::FiniteTimeAction*>(animate);
        if (timed != nullptr) {
            shine_->runAction(engine::Sequence::create(timed, hideBar, nullptr));
            return;
        }
        // An action that is not finite cannot go in a sequence, so the bar hides without waiting
        // for it.
        shine_->runAction(animate);
    }
    hide(false);
}
