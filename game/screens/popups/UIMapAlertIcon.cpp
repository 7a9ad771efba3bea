/*
 * Builds the alert badge from a skeleton, with an optional flare sprite as its child, and drives
 * both with actions that run on the badge itself. Because flare animations are wrapped to target
 * the flare from the badge's own sequence, stopping the badge's actions stops the whole show.
 * setAlertVisible is the one entry point for showing and hiding, and may be called again at any
 * moment.
 */
#include "game/screens/popups/UIMapAlertIcon.h"

#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Value.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr float kRunWaitBase = 1.3f;
constexpr float kRunWaitSpread = 0.7f;
constexpr float kRunRest = 1.2f;
constexpr const char* kFlareFrame = "map_gui_top_level_container_flare_loop_0009.png";

// The object's animation once, aimed at the object; null when it lacks it.
engine::FiniteTimeAction* animationOf(GVGameObject* object, const char* name) {
    auto* animation = static_cast<engine::FiniteTimeAction*>(object->createAnimateAction(name));
    return animation != nullptr ? engine::TargetedAction::create(object, animation) : nullptr;
}

// Drops the steps animationOf could not supply, so a badge that lacks an animation still plays the
// rest in order.
engine::Sequence* sequenceOf(const std::vector<engine::FiniteTimeAction*>& steps) {
    std::vector<engine::FiniteTimeAction*> kept;
    for (engine::FiniteTimeAction* step : steps) {
        if (step != nullptr) kept.push_back(step);
    }
    return engine::Sequence::create(kept);
}

}  // namespace

UIMapAlertIcon* UIMapAlertIcon::create(bool isRed, bool hasFlare) {
    return engine::initAndAutorelease(new UIMapAlertIcon(),
                                      [&](UIMapAlertIcon* icon) { return icon->init(isRed, hasFlare); });
}

// A green badge may own a flare too, but only the red loop in setAlertVisible ever sweeps it.
bool UIMapAlertIcon::init(bool red, bool withFlare) {
    if (!GVGameObject::init()) return false;
    isRed = red;
    hasFlare = withFlare;
    setCascadeOpacityEnabled(true);
    initExoSkeleton(isRed ? "MapAlertAnimRed" : "MapAlertAnimGreen");
    if (hasFlare) {
        flare = GVGameObject::create();
        if (flare == nullptr) return false;
        engine::ValueMap animations;
        animations["animations_file"] = engine::Value(kFlareAnimations);
        flare->initAnimations(animations);
        flare->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        flare->setPosition(engine::Vec2(-150, -5));
        // Gives the flare a picture before its first "run".
        flare->setSpriteFrame(kFlareFrame);
        addChild(flare);
    }
    return true;
}

// The base call has to come first, since it works out the displayed opacity read here; 128 becomes
// a factor of about 0.5.
void UIMapAlertIcon::updateDisplayedOpacity(uint8_t parentOpacity) {
    GVGameObject::updateDisplayedOpacity(parentOpacity);
    if (GVExoSkeletonNode* body = getExoSkeleton()) body->setOpacityFactor(float(getDisplayedOpacity()) / 255.0f);
}

void UIMapAlertIcon::setAlertVisible(bool visible, float delay) {
    stopAllActions();
    setVisible(visible);
    if (!visible) return;
    // The entrance and the red loop below run side by side, both timed from this call. With a
    // delay of 0.5 s and a wait of 1.5 s, "in" starts at 0.5 s and the first pass goes on at 1.5
    // s.
    runAction(sequenceOf({engine::DelayTime::create(delay), animationOf(this, "in")}));
    if (!isRed) return;
    // One wait for every pass of this showing.
    const float wait = kRunWaitBase + GVUtils::randomFloat(0, kRunWaitSpread);
    std::vector<engine::FiniteTimeAction*> pass = {engine::DelayTime::create(wait)};
    if (flare != nullptr) {
        pass.push_back(animationOf(flare, "run"));
        pass.push_back(animationOf(flare, "idle"));
    }
    // Counted after the flare's sweep and just before "run", so a pass cut short during its wait
    // or sweep does not count.
    pass.push_back(engine::CallFunc::create([this] { ++runCount_; }));
    pass.push_back(animationOf(this, "run"));
    pass.push_back(engine::DelayTime::create(kRunRest));
    runAction(engine::RepeatForever::create(sequenceOf(pass)));
}
