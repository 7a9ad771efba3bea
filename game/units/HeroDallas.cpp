#include "game/units/HeroDallas.h"

#include <vector>

#include "game/gameplay/GVGameplayScene.h"
#include "game/skills/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnitSelector.h"

using engine::ValueMap;
using engine::Vec2;

namespace {

// Points sampled along the line to the tapped point.
constexpr int kMoveSamples = 10;

bool refuse(GVGameplayScene* scene, const Vec2& point) {
    scene->createTopObject("error_feedback", point.x, point.y);
    return false;
}

}  // namespace

bool HeroDallas::performActionAt(int /*actionType*/, const ValueMap& /*params*/,
                                 const Vec2& point) {
    GVGameplayScene* scene = GVUtils::getGameplayScene();
    if (scene == nullptr) return false;
    const Vec2 from = getPosition();
    Vec2 direction = point - from;
    const int step = static_cast<int>(direction.length() / 10.0f);
    direction.normalize();

    // With a tower, only points inside its range count, unless the hero's
    // squad may leave the range.
    const bool keepInRange = owner != nullptr && !(squad != nullptr && !squad->isClampedToRange());
    const int range = owner != nullptr ? owner->getAttackRange() : 0;
    const Vec2 rangeCentre = owner != nullptr ? owner->getRangeCenter() : Vec2::ZERO;
    std::vector<Vec2> samples;
    samples.reserve(kMoveSamples);
    for (int i = 1; i <= kMoveSamples; ++i) {
        const Vec2 sample = from + direction * static_cast<float>(step * i);
        if (keepInRange && !GVUtils::isInsideEllipse(range, sample, rangeCentre)) continue;
        samples.push_back(sample);
    }

    if (!scene->canMoveTo()) return refuse(scene, point);
    // A hero that may stand off the paths goes to the tapped point itself.
    Vec2 destination = point;
    if (!canChangeIdlePositionOutPathFlag && !scene->pickPointOnPath(samples, destination)) {
        return refuse(scene, point);
    }
    if (walkType == WalkRouted &&
        !scene->isTerrainAllowed(terrainsAllowedRally, point.x, point.y)) {
        return refuse(scene, point);
    }

    moveToRally(false, false, destination);
    if (GVSkill* peelOut = getSkillByKey("dallas_burning_peel_out")) peelOut->manualTrigger();
    if (selector != nullptr) selector->removeFromParent();
    scene->createDecalObject("confirm_feedback_movement", destination.x, destination.y);
    return true;
}
