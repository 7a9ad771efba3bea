/*
 * Runs a close attack in which the owner travels to its target and strikes until the target is
 * lost. start picks the nearest target, and updateCustom then moves the owner toward its head
 * until it is in reach and begins the first strike. Each strike schedules its hit and its end; the
 * end either strikes again or clears the target, and the next updateCustom, finding none, finishes
 * the skill. Finishing and cancelling meet in endAttack, which undoes what start changed. The
 * fields target and attacking carry the state between these calls.
 */
#include "game/skills/unit/GVSkillUnitAttack.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Animation.h"
#include "game/core/GVMovement.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitPet.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// A pet's link to the unit it follows; null for any other owner.
GVSkillUnitFollowParent* followParentOf(GVGameObject* owner) {
    return dynamic_cast<GVSkillUnitFollowParent*>(owner->getFollowParentSkill());
}

}  // namespace

GVSkillUnitAttack* GVSkillUnitAttack::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAttack>(owner, std::move(record));
}

GVSkillUnitAttack::~GVSkillUnitAttack() = default;

bool GVSkillUnitAttack::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    damageType = intOr(data, "damage_type", 0);
    ignoreArmorPoints = intOr(data, "ignore_armor_points", 0);
    const Value& sound = get(data, "attack_sound");
    attackSound = skill_record::isMap(sound) ? sound.asValueMap() : ValueMap{};
    attacking = false;
    return true;
}

void GVSkillUnitAttack::loadLevelValues() {
    GVSkill::loadLevelValues();
    // A single "damage" fills both bounds, so the amount is fixed, and it wins over "damage_min"
    // and "damage_max".
    if (has(data, "damage")) {
        damageMin = damageMax = GVUtils::getIntForLevel(level, get(data, "damage"));
    } else {
        damageMin = GVUtils::getIntForLevel(level, get(data, "damage_min"));
        damageMax = GVUtils::getIntForLevel(level, get(data, "damage_max"));
    }
}

bool GVSkillUnitAttack::isValidTarget(GVUnit* unit) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // A record without "range" gets a radius of 0.
    return GVUtils::isInsideRange(ownerObject->getTargetPosition(), unit->getAnchorWorldPosition(),
                                  0.0f, static_cast<float>(intOr(data, "range", 0)), Vec2::ZERO);
}

bool GVSkillUnitAttack::canStart() {
    // The search runs only when the base allows a start; start then chooses among the targets.
    return GVSkill::canStart() && findTargets();
}

void GVSkillUnitAttack::start() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    ownerObject->setActiveSkill(this);
    resetCooldown();
    // The attack may bring its own way of moving; endAttack puts the owner's own back.
    if (skill_record::isMap(get(data, "move_type"))) {
        ownerObject->setMovement(GVMovementFactory::getInstance()->createMovement(
            ownerObject, get(data, "move_type").asValueMap()));
    }
    // The nearest found target; among equals the earlier one stays.
    const Vec2 from = ownerObject->getAnchorWorldPosition();
    // Works on a copy, because a current target missing from the list is put in front, where it
    // also wins a tie. Distances of 80, 50 and 50 choose the second entry. If no entry has a unit,
    // the target becomes null and updateCustom finishes the skill.
    std::vector<GVTarget*> found = targets.items();
    if (target != nullptr && std::find(found.begin(), found.end(), target) == found.end()) {
        found.insert(found.begin(), target);
    }
    GVTarget* chosen = nullptr;
    float best = 0.0f;
    for (GVTarget* entry : found) {
        GVUnit* unit = entry->getObject();
        if (unit == nullptr) continue;
        const float distance = unit->getAnchorWorldPosition().distance(from);
        if (chosen == nullptr || distance < best) {
            chosen = entry;
            best = distance;
        }
    }
    setTarget(chosen);
}

GVUnit* GVSkillUnitAttack::targetUnit() const {
    return target ? target->getObject() : nullptr;
}

bool GVSkillUnitAttack::targetStaysValid(GVUnit* unit) const {
    GVGameObject* ownerObject = getOwner();
    // The lighter check for a target already chosen: alive, active and in range, without the
    // base's rules for picking a new one.
    if (unit == nullptr || ownerObject == nullptr || unit->isDead() || !unit->isActive()) {
        return false;
    }
    return GVUtils::isInsideRange(ownerObject->getTargetPosition(), unit->getAnchorWorldPosition(),
                                  0.0f, static_cast<float>(intOr(data, "range", 0)), Vec2::ZERO);
}

void GVSkillUnitAttack::updateCustom() {
    GVGameObject* ownerObject = getOwner();
    GVUnit* unit = targetUnit();
    if (ownerObject == nullptr) return;
    if (unit == nullptr) {
        finish();
        return;
    }
    const Vec2 offset = melee_effects::pointOf(get(data, "offset"));
    // During a strike the owner is held at the target's head, and validity is not checked here;
    // onAttackAnimationEnd decides that between strikes.
    if (attacking) {
        ownerObject->setPosition(unit->getHeadPosition() + offset);
        return;
    }
    if (!targetStaysValid(unit)) {
        finish();
        return;
    }
    const Vec2 head = unit->getHeadPosition();
    // Reach is measured to the head itself while the approach below aims at head plus offset, so
    // "range_to_attack" needs to cover the offset.
    if (GVUtils::isInsideRange(ownerObject->getPosition(), head, 0.0f,
                               static_cast<float>(intOr(data, "range_to_attack", 0)), Vec2::ZERO)) {
        execAction();
        // Set for the first strike only; follow-up strikes from onAttackAnimationEnd find it still
        // true.
        attacking = true;
        return;
    }
    ownerObject->moveStep(head + offset, offset.y + unit->getHeadOffset().y);
    if (auto* flyer = dynamic_cast<GVUnit*>(ownerObject)) flyer->updateShadowPosition();
}

void GVSkillUnitAttack::execAction() {
    GVGameObject* ownerObject = getOwner();
    GVUnit* unit = targetUnit();
    if (ownerObject == nullptr) return;
    // Has to come before the new actions, or it would stop the animation and the lunge started
    // below.
    ownerObject->stopAllActions();
    faceTarget();
    playSound(attackSound);
    const float actionTime = get(data, "action_time").asFloat();
    auto* animate = dynamic_cast<engine::FiniteTimeAction*>(
        ownerObject->createAnimateAction(get(data, "animation_attack").asString()));
    // Without an animation the length is 0, and the end of the strike is scheduled with no delay.
    const float length = animate ? animate->getDuration() : 0.0f;
    if (animate != nullptr) ownerObject->runAction(animate);
    scheduleOn(ownerObject, length, [this] { onAttackAnimationEnd(); });
    scheduleOn(ownerObject, actionTime, [this] { onAttackHit(); });
    if (unit == nullptr) return;
    // The lunge: out to the target's head and back to where the strike began.
    const Vec2 home = ownerObject->getPosition();
    const Vec2 head = unit->getHeadPosition();
    // With an "action_time" of 0.3 and an animation of 0.8 seconds, the way out takes 0.3, when
    // the hit is due, and the way back 0.5. An action time beyond the animation would make the
    // second part negative, so it is held at 0.
    ownerObject->runAction(engine::Sequence::create(
        GVUtils::createEaseOutMove(actionTime, head.x, head.y),
        GVUtils::createEaseInMove(std::max(0.0f, length - actionTime), home.x, home.y), nullptr));
}

void GVSkillUnitAttack::faceTarget() {
    GVGameObject* ownerObject = getOwner();
    GVUnit* unit = targetUnit();
    if (ownerObject == nullptr || unit == nullptr) return;
    const float ownX = ownerObject->getPositionX();
    const float targetX = unit->getPositionX();
    const bool mirrored = ownerObject->isFlippedX();
    // The choice yields a temporary map, which the const reference keeps alive until the method
    // ends.
    const ValueMap& hit =
        skill_record::isMap(get(data, "hit")) ? get(data, "hit").asValueMap() : ValueMap{};
    const char* side = nullptr;
    // Turns only an owner that faces the wrong way; equal x counts as facing unflipped. side stays
    // null when nothing turned, and the effect then keeps its place.
    if (ownX > targetX && !mirrored) {
        ownerObject->setFlippedX(true);
        side = "position_flipped";
    } else if (ownX <= targetX && mirrored) {
        ownerObject->setFlippedX(false);
        side = "position";
    }
    if (side == nullptr) return;
    if (GVGameObject* effect = hitEffect.get()) {
        const Vec2 offset = melee_effects::pointOf(get(hit, side));
        effect->setPosition(GVUtils::offsetFromAnchor(ownerObject, offset.x, offset.y));
    }
}

void GVSkillUnitAttack::onAttackHit() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // A pet's strikes earn its parent experience, not the pet.
    if (GVSkillUnitFollowParent* follow = followParentOf(ownerObject)) {
        auto* parent = dynamic_cast<GVUnit*>(follow->getParentOwner());
        // With a multiplier of 1.5 at level 4 the parent gets 6. A pet whose parent is not a unit,
        // or whose multiplier is not positive, earns nothing for anyone.
        if (parent != nullptr && xpMultiplier > 0.0f) {
            parent->addExperience(getId(), xpMultiplier * static_cast<float>(level));
        }
    } else {
        addExperience();
    }
    std::string subtype = "red";
    // The target may have died between the start of the strike and this moment. The damage is then
    // skipped, but the effect below can still appear, with the "red" subtype.
    if (target != nullptr && target->isTargetAlive()) {
        GVUnit* unit = target->getObject();
        subtype = unit->getBloodType();
        const int amount = GVUtils::randomInt(damageMin, damageMax);
        unit->receiveDamage(
            amount, damageType, ignoreArmorPoints,
            [this](GVUnit* hitUnit, int damage) { onDamageReceived(hitUnit, damage); }, ownerObject,
            0.0f);
    }
    // One effect serves a whole run of strikes: while it exists, later hits add no second one.
    if (!skill_record::isMap(get(data, "hit")) || hitEffect.get() != nullptr) return;
    // A copy, so the subtype of this target does not end up in the skill's data.
    ValueMap hit = get(data, "hit").asValueMap();
    hit["subtype"] = Value(subtype);
    hit["subtype_default"] = Value("red");
    const Vec2 offset = melee_effects::pointOf(
        get(hit, ownerObject->isFlippedX() ? "position_flipped" : "position"));
    const Vec2 at = GVUtils::offsetFromAnchor(ownerObject, offset.x, offset.y);
    GVGameObject* effect =
        GVCommonObjectFactory::getInstance()->createObject(hit, at, nullptr, nullptr);
    if (effect == nullptr) return;
    ownerObject->addChild(effect);
    melee_effects::applyColorGrading(effect);
    hitEffect = effect;
}

void GVSkillUnitAttack::onAttackAnimationEnd() {
    GVUnit* unit = targetUnit();
    // As long as the target holds, the next strike begins right here and attacking stays true,
    // without going back through the approach.
    if (targetStaysValid(unit)) {
        execAction();
        return;
    }
    attacking = false;
    if (auto* ownerUnit = dynamic_cast<GVUnit*>(getOwner())) ownerUnit->runWalkAnimation();
    // With the target gone, the next updateCustom ends the skill.
    setTarget(nullptr);
    dropHitEffect();
}

void GVSkillUnitAttack::finish() {
    endAttack(true);
}

void GVSkillUnitAttack::cancelActiveCustom() {
    endAttack(false);
}

void GVSkillUnitAttack::endAttack(bool runBaseFinish) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    if (has(data, "move_type")) {
        // The movement is rebuilt from the owner's own data rather than from a saved object; an
        // owner without such a map is left with none.
        const Value& own = get(ownerObject->getData(), "move_type");
        ownerObject->setMovement(
            skill_record::isMap(own)
                ? GVMovementFactory::getInstance()->createMovement(ownerObject, own.asValueMap())
                : nullptr);
    }
    if (GVSkillUnitFollowParent* follow = followParentOf(ownerObject)) follow->startReturning();
    attacking = false;
    setTarget(nullptr);
    // A cancelled attack gets the same cleanup but skips the base's finish.
    if (runBaseFinish) GVSkill::finish();
    dropHitEffect();
}

void GVSkillUnitAttack::dropHitEffect() {
    if (GVGameObject* effect = hitEffect.get()) effect->removeFromParentAndCleanup(true);
    // Emptied as well as removed, because onAttackHit creates a new effect only when this is null.
    hitEffect.reset();
}
