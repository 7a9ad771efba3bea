/*
 * Two skills of different units that meet through state values on the victim. The revive turns a
 * death into a petrified loop, at whose end the unit stands up with full health. The consume marks
 * such a unit as consumed, which keeps the revive's finishLoop() from raising it. If the consume
 * is broken off, releaseTarget() clears the mark and starts the revive's timer again; if it runs
 * to its end, finish() applies the modifiers and triggers the owner's spawner.
 */
#include "game/skills/special/SkillRubbleThing.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillRubbleThingUndead)
VELMORA_DEFINE_SKILL_CREATE(SkillUnitConsume)

namespace {

constexpr const char* kPetrified = "petrified";
constexpr const char* kConsumed = "isConsumed";
constexpr const char* kStun = "stun";
constexpr const char* kReviveId = "rubble_thing_revive";
constexpr const char* kSpawnerId = "spawner";

GVUnit* asUnit(GVGameObject* object) { return dynamic_cast<GVUnit*>(object); }

// Null without a unit, and also when the skill under that id is missing or of another type.
SkillRubbleThingUndead* reviveOf(GVGameObject* unit) {
    return unit != nullptr ? dynamic_cast<SkillRubbleThingUndead*>(unit->getSkill(kReviveId)) : nullptr;
}

// Zero without a layer or path. isDeathFinal() then finds no nodes left before the exit: at node 5
// it computes 0 - 5 = -5.
int pathNodeCount(const GVUnit* unit) {
    GVLayerEntities* layer = GVLayerEntities::current();
    if (layer == nullptr) return 0;
    const std::shared_ptr<GVPath> path = layer->getPath(unit->getPathIndex());
    return path != nullptr ? path->getNodeCount() : 0;
}

}  // namespace

// --- revive ---

bool SkillRubbleThingUndead::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    petrifiedHealth = intOr(data, "petrified_health", 0);
    deathsCount = 0;
    // The unit's own death handling cancels its skills; the revive it has
    // just started must survive that.
    canBeCanceled = false;
    return true;
}

GVUnit* SkillRubbleThingUndead::ownerAsUnit() const { return asUnit(getOwner()); }

// True lets the unit die. This also counts the death, so it must be called just once for each.
bool SkillRubbleThingUndead::isDeathFinal(GVUnit* unit) {
    if (unit->isDying()) return true;
    if (unit->getWalkType() == GVUnit::WalkPath) {
        const int node = unit->getNodeIndex();
        // With 100 nodes and a `safeNodesToExit` of 10, a death at node 90 leaves 10 and may still
        // revive, while one at node 91 leaves 9 and is final.
        if (node < safeNodesStart || pathNodeCount(unit) - node < safeNodesToExit) return true;
    }
    ++deathsCount;
    // The current death is already counted: with "deaths_counts" at 2, the first two deaths can
    // petrify and the third is final. Without the key there is no limit.
    if (has(data, "deaths_counts") && intOr(data, "deaths_counts", 0) < deathsCount) return true;
    const Value& fills = get(data, "custom_fills");
    if (skill_record::isMap(fills)) {
        for (const auto& [name, wanted] : fills.asValueMap()) {
            // One matching entry is enough. A wanted true is compared with state 1, a false with
            // state 0.
            if (unit->hasStateValue(name, wanted.asBool() ? 1 : 0)) {
                unit->setStateValue(kPetrified, 0);
                return true;
            }
        }
    }
    return false;
}

// Gives the dying unit a new, separate pool of health for its time as rubble. The exclusion of
// stun lasts until wakeUp() removes it.
void SkillRubbleThingUndead::petrify(GVUnit* unit) {
    unit->removeAllModifiers();
    unit->addExcludedModifier(kStun);
    unit->setStateValue(kPetrified, 1);
    unit->setMaxHealth(petrifiedHealth);
    unit->setHealth(petrifiedHealth);
    unit->resetHealthBars();
    unit->updateHealthBars();
    unit->setHealthBarVisible(true);
    // The cast is started from here, as the death itself is the trigger.
    GVSkillUnitAnimation::start();
}

// The result tells whether the death goes ahead: false means the unit has been petrified instead.
bool SkillRubbleThingUndead::onDeath(bool /*flag*/) {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr || isDeathFinal(unit)) return true;
    petrify(unit);
    return false;
}

void SkillRubbleThingUndead::finishLoop(std::string endName) {
    GVUnit* unit = ownerAsUnit();
    // A unit being consumed stays petrified. Its loop timer has then run out, which is why a
    // broken-off consume has to call resumeRevive().
    if (unit == nullptr || unit->hasStateValue(kConsumed, 1)) return;
    unit->setStateValue(kPetrified, 0);
    // Standing up takes the end animation; nothing may hit it meanwhile.
    unit->setCanBeTargeted(false);
    unit->setInvulnerable(true);
    GVSkillUnitAnimation::finishLoop(std::move(endName));
}

// petrify() overwrote the maximum, so it is worked out again from the configured health for the
// unit's level. Without `refill` the current health stays: 80 of 100 as rubble becomes 80 of 300
// if the level gives 300.
void SkillRubbleThingUndead::restoreMaxHealth(GVUnit* unit, bool refill) {
    const int full = GVUtils::getIntForLevel(unit->getLevel(), unit->getData()["health"]);
    unit->setMaxHealth(full);
    if (refill) unit->setHealth(full);
    unit->resetHealthBars();
    unit->updateHealthBars();
}

// Takes back both the stun exclusion set by petrify() and the protection set by finishLoop().
void SkillRubbleThingUndead::wakeUp(GVUnit* unit) {
    unit->removeExcludedModifier(kStun);
    unit->setCanUseSkills(true);
    unit->setCanBeTargeted(true);
    unit->setInvulnerable(false);
}

void SkillRubbleThingUndead::finish() {
    if (GVUnit* unit = ownerAsUnit()) {
        restoreMaxHealth(unit, true);
        wakeUp(unit);
    }
    GVSkillUnitAnimation::finish();
}

void SkillRubbleThingUndead::cancelActiveCustom() {
    GVSkillUnitAnimation::cancelActiveCustom();
    GVUnit* unit = ownerAsUnit();
    // A unit without health is really dying and must not be made targetable and active again.
    if (unit == nullptr || unit->getHealth() <= 0) return;
    restoreMaxHealth(unit, false);
    unit->setStateValue(kPetrified, 0);
    wakeUp(unit);
}

// Waits the whole `loopDuration` again, not what was left of it when the consume began.
void SkillRubbleThingUndead::resumeRevive() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    std::string endName;
    std::string loopName;
    getLoopAnimationNames(endName, loopName);
    // Any earlier timer goes first, or two of them would each end the loop.
    ownerObject->stopAllActionsByTag(kTimedLoopEndTag);
    engine::Action* wait =
        GVUtils::createDelayedCall(guardCall([this, endName] { finishLoop(endName); }), loopDuration);
    wait->setTag(kTimedLoopEndTag);
    ownerObject->runAction(wait);
}

// --- consume ---

SkillUnitConsume::~SkillUnitConsume() { stopRay(); }

bool SkillUnitConsume::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    const Value& sound = get(data, "sound_consume");
    consumeSound = skill_record::isMap(sound) ? sound.asValueMap() : ValueMap();
    return true;
}

GVUnit* SkillUnitConsume::targetUnit() const { return target != nullptr ? target->getObject() : nullptr; }

bool SkillUnitConsume::canStart() {
    GVUnit* self = asUnit(getOwner());
    if (!GVSkill::canStart() || self == nullptr || self->isEngaged()) return false;
    return findTargets();
}

bool SkillUnitConsume::isValidTarget(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !GVSkill::isValidTarget(unit)) return false;
    return GVUtils::isInsideRange(self->getPosition(), unit->getPosition(), 0.0f,
                                  static_cast<float>(intOr(data, "range", 0)), Vec2());
}

void SkillUnitConsume::start() {
    GVUnit* unit = targetUnit();
    // Only a target that owns the revive skill is remembered, as only that one has a timer to
    // restart on a break-off.
    rubble = reviveOf(unit) != nullptr ? unit : nullptr;
    // Assumed complete from the start; updateCustom() withdraws it when the target is lost.
    consumeCompleted = true;
    GVSkillUnitAnimation::start();
    if (unit != nullptr) unit->setStateValue(kConsumed, 1);
    if (GVGameObject* self = getOwner()) {
        // As an action, the ray is made when the owner's actions next run, not inside start().
        self->runAction(engine::Sequence::create(engine::CallFunc::create(guardCall([this] { createRay(); })),
                                                 nullptr));
    }
    playSound(consumeSound);
}

void SkillUnitConsume::createRay() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    const Value& rayRecord = get(data, "ray");
    if (self == nullptr || scene == nullptr || target == nullptr || !skill_record::isMap(rayRecord)) return;
    Vec2 offset = special_skill::pointAt(data, "ray_offset");
    // The offset is written for the unflipped owner: (20, 30) becomes (-20, 30) when it is
    // flipped.
    if (self->isFlippedX()) offset.x = -offset.x;
    GVBullet* ray = GVBulletFactory::getInstance()->createBullet(
        rayRecord.asValueMap(), self->getAnchorWorldPosition() + offset, target, self, level);
    if (ray == nullptr) return;
    // An older ray is stopped only once its replacement exists. The retain below is this skill's
    // own hold, given back in stopRay().
    stopRay();
    ray->retain();
    consumeRay = ray;
    scene->addToTopLayer(ray, 0);
}

// May be called repeatedly, as several endings of the skill do. The field is cleared before the
// bullet is stopped, so a nested call finds nothing to release twice.
void SkillUnitConsume::stopRay() {
    if (consumeRay == nullptr) return;
    GVBullet* ray = consumeRay;
    consumeRay = nullptr;
    ray->stopBullet();
    ray->release();
}

void SkillUnitConsume::updateCustom() {
    GVSkillUnitAnimation::updateCustom();
    if (target != nullptr && target->isTargetAlive()) return;
    // Tells finish() that the target was lost, so the spawner is not triggered.
    consumeCompleted = false;
    stopRay();
    finish();
}

void SkillUnitConsume::finish() {
    GVGameObject* self = getOwner();
    // Held to the end of the method, as ending the skill or triggering the spawner could otherwise
    // drop the owner while it is still in use.
    if (self != nullptr) self->retain();
    GVSkillUnitAnimation::finish();
    stopRay();
    if (GVUnit* unit = targetUnit(); unit != nullptr && !unit->isRemoved()) {
        // Forgotten before the modifiers are applied, so that a later releaseTarget() cannot
        // restart the revive of a consumed unit.
        rubble.reset();
        GVModifierFactory::getInstance()->applyModifiers(unit, get(data, "modifiers"), 1, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
        if (consumeCompleted && self != nullptr) {
            if (GVSkill* spawner = self->getSkill(kSpawnerId)) spawner->manualTrigger();
        }
    }
    if (self != nullptr) self->release();
}

void SkillUnitConsume::releaseTarget() {
    stopRay();
    GVUnit* unit = targetUnit();
    // The mark has to be gone before the revive's timer ends, or finishLoop() would leave the unit
    // petrified.
    if (unit != nullptr) unit->setStateValue(kConsumed, 0);
    GVGameObject* held = rubble.get();
    rubble.reset();
    if (SkillRubbleThingUndead* revive = reviveOf(held)) revive->resumeRevive();
}

void SkillUnitConsume::cancelActiveCustom() {
    GVSkillUnitAnimation::cancelActiveCustom();
    releaseTarget();
}

bool SkillUnitConsume::forceCancel() {
    const bool cancelled = GVSkill::forceCancel();
    // A refused cancel leaves the ray and the mark in place, as the consume goes on.
    if (cancelled) releaseTarget();
    return cancelled;
}

bool SkillUnitConsume::onBlocked() {
    GVGameObject* self = getOwner();
    releaseTarget();
    // The cast's pending end would otherwise complete a consume that the
    // block broke off.
    dropScheduledCalls();
    // Only the skill still active may free the slot. It is cleared before the next queued skill
    // starts; with none waiting, the owner is told that its skills are over.
    if (self != nullptr && self->getActiveSkill() == this) {
        self->setActiveSkill(nullptr);
        if (!self->startNextQueuedSkill()) self->onSkillsFinished();
    }
    return true;
}

void SkillUnitConsume::finishLoop(std::string endName) {
    GVSkillUnitAnimation::finishLoop(std::move(endName));
    // The ray ends with the loop and does not wait for finish().
    stopRay();
}
