/*
 * Shows and hides an animated badge by running its timing as actions on the badge node itself,
 * while the animations play on the skeleton child. Because the node owns these sequences, stopping
 * its actions ends a pending entrance and the repeating loop together. Each call to show the badge
 * therefore starts from a clean state.
 */
#include "game/screens/UIMapAlertIcon.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/screens/GVAnimatedSkeleton.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr float kRunWaitBase = 1.3f;
constexpr float kRunWaitSpread = 0.7f;
constexpr float kRunRest = 1.2f;
constexpr const char* kFlareFrame = "map_gui_top_level_container_flare_loop_0009.png";

}  // namespace

UIMapAlertIcon* UIMapAlertIcon::create(bool isRed, bool hasFlare) {
    return engine::initAndAutorelease(new UIMapAlertIcon(),
                                      [&](UIMapAlertIcon* icon) { return icon->init(isRed, hasFlare); });
}

bool UIMapAlertIcon::init(bool red, bool withFlare) {
    if (!engine::Node::init()) return false;
    isRed = red;
    hasFlare = withFlare;
    setCascadeOpacityEnabled(true);
    // The skeleton is required: without it init fails, so later code uses body_ unchecked.
    body_ = GVAnimatedSkeleton::create(isRed ? "MapAlertAnimRed" : "MapAlertAnimGreen");
    if (body_ == nullptr) return false;
    addChild(body_);
    if (hasFlare) {
        // The flare's own sweep is frame art of the banner it sits on; it
        // rests on its last frame here.
        engine::Sprite* sprite =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kFlareFrame) != nullptr
                ? engine::Sprite::createWithSpriteFrameName(kFlareFrame)
                : engine::Sprite::create();
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        sprite->setPosition(engine::Vec2(-150, -5));
        addChild(sprite);
        flare = sprite;
    }
    return true;
}

void UIMapAlertIcon::setAlertVisible(bool visible, float delay) {
    // Must come before the early return below, or a hidden badge would keep looping and counting
    // passes.
    stopAllActions();
    setVisible(visible);
    if (!visible) return;
    // Nothing is drawn before the "in" animation starts.
    body_->setVisible(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { body_->setVisible(true); }),
                                       engine::TargetedAction::create(body_, body_->createAnimateAction("in")),
                                       nullptr));
    if (!isRed) return;
    // One wait for every pass of this showing.
    const float wait = kRunWaitBase + GVUtils::randomFloat(0, kRunWaitSpread);
    // This runs beside the entrance sequence, so the first wait counts from this call and not from
    // the end of the delay. With a random part of 0.4 the wait is 1.7 s: the first pass starts at
    // 1.7 s, and the next comes 1.2 + 1.7 = 2.9 s after that pass ends.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::CallFunc::create([this] { ++runCount_; }),
        engine::TargetedAction::create(body_, body_->createAnimateAction("run")),
        engine::DelayTime::create(kRunRest), nullptr)));
}
