/*
 * Turns a badly hurt unit into a bomb: the skill starts below a health limit, can refill the unit
 * for its loop, then damages an area and removes the unit. finishLoop schedules both the explosion
 * and the end of the skill, and whichever comes first sets off the damage. The explosionPending
 * flag, shared by finishLoop, explode and finish, keeps it to one explosion per loop end.
 */
#include "game/skills/unit/GVSkillExplosionDeath.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using skill_record::get;
using skill_record::has;

GVSkillExplosionDeath* GVSkillExplosionDeath::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillExplosionDeath>(owner, std::move(record));
}

bool GVSkillExplosionDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    canBeCanceled = false;
    // Without this key the delay is 0, so the explosion is due as the end animation begins.
    actionTimeOnEnd = skill_record::floatOr(data, "action_time_on_end", 0.0f);
    damageType = skill_record::intOr(data, "damage_type", 3);
    return true;
}

bool GVSkillExplosionDeath::canStart() {
    // A record without the limit never starts. The comparison is strict: with a limit of 100, a
    // unit at 99 health starts and one at 100 does not.
    if (!GVSkill::canStart() || !has(data, "health_to_activate")) return false;
    const auto* unit = dynamic_cast<const GVUnit*>(getOwner());
    return unit != nullptr && unit->getHealth() < get(data, "health_to_activate").asInt();
}

void GVSkillExplosionDeath::start() {
    GVSkillUnitAnimation::start();
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    // Without this key the unit keeps its health and stays open to stun, as the exclusion below is
    // skipped too.
    if (unit == nullptr || !has(data, "health_in_loop")) return;
    const int health = get(data, "health_in_loop").asInt();
    // Maximum and current health both change, so a unit with 30 left and a value of 200 goes on at
    // 200 of 200, and the bars are rebuilt to match.
    unit->setMaxHealth(health);
    unit->setHealth(health);
    unit->resetHealthBars();
    unit->updateHealthBars();
    unit->addExcludedModifier("stun");
}

void GVSkillExplosionDeath::finishLoop(std::string endName) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    if (endName.empty()) {
        finish();
        return;
    }
    // Must come before the two actions below, or it would stop them as well and the skill would
    // never end.
    ownerObject->stopAllActions();
    explosionPending = true;
    ownerObject->runAction(
        GVUtils::createDelayedCall(guardCall([this] { explode(); }), actionTimeOnEnd));
    ownerObject->runAction(GVUtils::createSequenceWithCall(
        skill_animation::timedAnimation(ownerObject->createAnimateAction(endName)),
        guardCall([this] { finish(); })));
}

void GVSkillExplosionDeath::explode() {
    if (!explosionPending) return;
    // Cleared before the damage is dealt, so a call that arrives during or after it does nothing.
    explosionPending = false;
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (unit == nullptr || layer == nullptr) return;
    // The current target decides which army is hit; without one it is the army opposing the unit.
    const int army = target != nullptr ? target->getArmy()
                                       : GVLayerEntities::getOpposingArmy(unit->getArmyType());
    const engine::Vec2 centre = unit->getPosition();
    layer->damageUnitsInArea(skill_record::intOr(data, "range_damage", 0), damageMin, damageMax,
                             damageType, army, false, get(data, "modifier"), centre.x, centre.y,
                             0.0f, -1, 0, nullptr, true, {}, 1, nullptr, false);
}

void GVSkillExplosionDeath::finish() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // Ending the skill or removing the unit may drop the last other reference, and the owner is
    // still used below, so it is held until the end.
    ownerObject->retain();
    // An end animation shorter than the explosion's delay must not take the
    // bomb away unexploded.
    explode();
    GVSkillUnitAnimation::finish();
    // The base finish may already have removed the unit, so it is checked to avoid a second
    // removal.
    if (auto* unit = dynamic_cast<GVUnit*>(ownerObject); unit && !unit->isRemoved()) {
        unit->remove(false);
    }
    ownerObject->release();
}

// Damage comes from the first source that has it: the custom data itself, then its entry under
// this skill's "id" (or "key"), then the record. In the first two only "damage_min" is tested, so
// "damage_max" must stand beside it.
void GVSkillExplosionDeath::loadLevelValues() {
    GVSkillUnitAnimation::loadLevelValues();
    const std::string name =
        has(data, "id") ? get(data, "id").asString() : get(data, "key").asString();
    const ValueMap stats = getCustomData();
    if (!stats.empty() && has(stats, "damage_min")) {
        damageMin = get(stats, "damage_min").asInt();
        damageMax = get(stats, "damage_max").asInt();
        return;
    }
    if (!stats.empty()) {
        const Value& entry = get(stats, name.c_str());
        if (skill_record::isMap(entry) && has(entry.asValueMap(), "damage_min")) {
            damageMin = get(entry.asValueMap(), "damage_min").asInt();
            damageMax = get(entry.asValueMap(), "damage_max").asInt();
            return;
        }
    }
    // Each bound falls back to "damage" on its own: a record with just "damage" uses it for both,
    // and one with "damage_min" and "damage" takes its maximum from "damage".
    const char* minKey = has(data, "damage_min") ? "damage_min" : "damage";
    const char* maxKey = has(data, "damage_max") ? "damage_max" : "damage";
    damageMin = GVUtils::getIntForLevel(level, get(data, minKey));
    damageMax = GVUtils::getIntForLevel(level, get(data, maxKey));
}
