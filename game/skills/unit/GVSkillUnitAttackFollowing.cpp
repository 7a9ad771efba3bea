/*
 * A three-state machine driven by update. Idle turns to Flying once a live target is seen, Flying
 * turns to OnStation on arrival, and OnStation lasts until dropTarget puts the drone back to Idle.
 * An awake step refreshes the target, recomputes followPoint from the target's hit position and
 * the drone's angle, then runs moveStep before attackStep. The dummy flag gates all of this: while
 * it is set, update stores deltaTime and returns.
 */
#include "game/skills/unit/GVSkillUnitAttackFollowing.h"

#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitPetDrons.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Closer than this to its station, a flying drone is on station.
constexpr float kStationReach = 5.0f;

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitAttackFollowing)

bool GVSkillUnitAttackFollowing::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Cut to whole degrees: a draw of 0.5 gives 180. The angle is kept until dropTarget draws
    // another, so the station holds its place relative to a moving target.
    angle = static_cast<int>(GVUtils::randomUnit() * 360.0f);
    // Dormant until a drones skill hands it a target.
    dummy = true;
    state = Idle;
    attackTimer = floatOr(data, "attack_cooldown", 0.0f);
    return true;
}

bool GVSkillUnitAttackFollowing::isTargetAlive() const {
    return target != nullptr && target->isTargetAlive();
}

int GVSkillUnitAttackFollowing::followRatio() const {
    // ratioVersion_ starts at UINT32_MAX, so the first call finds a mismatch and reads the record.
    if (ratioVersion_ != getRecordVersion()) {
        ratio_ = intOr(data, "ratio", 0);
        ratioVersion_ = getRecordVersion();
    }
    return ratio_;
}

Vec2 GVSkillUnitAttackFollowing::followPointAround(float x, float y) const {
    const int ratio = followRatio();
    // One axis is 0.7 of the other, cut to an integer: a ratio of 16 gives 22 (from 22.4) and 32.
    return GVUtils::pointOnEllipse(angle, engine::truncateSaturating<int>(2 * ratio * 0.7f), 2 * ratio,
                                   Vec2(x, y));
}

void GVSkillUnitAttackFollowing::update(float dt) {
    deltaTime = dt;
    if (dummy) return;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    if (target != nullptr) target->update(GVTarget::kLookAhead);
    if (!isTargetAlive()) {
        dropTarget();
        return;
    }
    const Vec2 hit = target->getHitPosition();
    followPoint = followPointAround(hit.x, hit.y);
    // A drone just woken up flies too, even from inside the station's
    // ellipse: left idle there it would hold its target and never attack.
    if (state == Idle || (state != OnStation &&
                          !GVUtils::isInsideEllipse(static_cast<int>(kStationReach),
                                                    ownerObject->getPosition(), followPoint))) {
        state = Flying;
    }
    // The order lets a drone that arrives in moveStep be placed on its station, and even fire,
    // within the same step.
    moveStep();
    attackStep();
    // Runs down during the flight too, so a long approach can end with an immediate shot. The test
    // in attackStep is strictly below zero: from 1.0 with steps of 0.25, the fifth step still sees
    // 0 and the sixth fires.
    attackTimer -= dt;
}

void GVSkillUnitAttackFollowing::moveStep() {
    if (state != Flying) return;
    if (!isTargetAlive()) {
        dropTarget();
        return;
    }
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    if (unit->getPosition().distance(followPoint) < kStationReach) {
        state = OnStation;
        // From here the drone is placed on its station every step; a walk
        // left running would keep it counted as moving, and its skills
        // would refuse to start.
        unit->stopWalking();
    } else {
        unit->walkToPoint(followPoint);
    }
}

void GVSkillUnitAttackFollowing::attackStep() {
    if (state != OnStation) return;
    GVGameObject* ownerObject = getOwner();
    GVUnit* victim = target != nullptr ? target->getObject() : nullptr;
    // isValidTarget is asked again on each step on station, so a target that is alive but no
    // longer valid is given up as well.
    if (ownerObject == nullptr || !isTargetAlive() || victim == nullptr || !isValidTarget(victim)) {
        dropTarget();
        return;
    }
    const Vec2 hit = target->getHitPosition();
    followPoint = followPointAround(hit.x, hit.y);
    ownerObject->setPosition(followPoint);
    auto* self = dynamic_cast<GVUnit*>(ownerObject);
    // Its place is the station now: a free unit away from its place walks
    // back to it.
    if (self != nullptr) self->setHomePoint(followPoint);
    const float ownHitX = self != nullptr ? self->getHitPosition().x : followPoint.x;
    // Flipped when the drone is to the right of its target: own x 120 against 100 gives true.
    ownerObject->setFlippedX(ownHitX > hit.x);
    if (attackTimer < 0.0f) {
        if (has(data, "attack_skill")) useAttackSkill();
        // The wait restarts even when no attack was triggered, for example because the skill was
        // still active.
        attackTimer = floatOr(data, "attack_cooldown", 0.0f);
    }
}

void GVSkillUnitAttackFollowing::useAttackSkill() {
    if (state != OnStation) return;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || target == nullptr) return;
    target->update(GVTarget::kLookAhead);
    if (!isTargetAlive()) {
        dropTarget();
        return;
    }
    if (playStartSound) playSound(startSound);
    attackSkill = ownerObject->getSkill(get(data, "attack_skill").asString());
    if (attackSkill != nullptr && ownerObject->getActiveSkill() != attackSkill) {
        attackSkill->setTarget(target);
        attackSkill->manualTrigger();
    }
}

void GVSkillUnitAttackFollowing::dropTarget() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    // A dead owner keeps its state and target and is not sent back to the ring.
    if (unit == nullptr || unit->isDead()) return;
    // Idle matters for the next target: update turns it into Flying without checking the distance.
    state = Idle;
    setTarget(nullptr);
    if (auto* drons = dynamic_cast<GVSkillUnitPetDrons*>(dronsSkill)) drons->arrangeAtOwnerRally();
    dummy = true;
    angle = static_cast<int>(GVUtils::randomUnit() * 360.0f);
}

void GVSkillUnitAttackFollowing::finish() {
    dummy = true;
    GVSkill::finish();
}

bool GVSkillUnitAttackFollowing::onDeath(bool) {
    dummy = true;
    return true;
}
