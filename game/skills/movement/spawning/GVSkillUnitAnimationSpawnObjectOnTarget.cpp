/*
 * Places described objects where the skill's targets stand. A cast can start only if findTargets
 * succeeds, with isValidTarget as this skill's filter. At the action, execAction places the "fx",
 * grants experience, lets retarget fill free target slots and then places the "object"
 * descriptions, so units added by retarget receive an object too. Placement goes through
 * spawnDescriptions, at once or from a scheduled callback.
 */
#include "game/skills/movement/spawning/GVSkillUnitAnimationSpawnObjectOnTarget.h"

#include <algorithm>
#include <vector>

#include "game/gameplay/GVGameObject.h"
#include "game/level/GVLayerEntities.h"
#include "game/skills/GVSkillCreation.h"
#include "game/skills/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitMeleeEffects.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitAnimationSpawnObjectOnTarget)

bool GVSkillUnitAnimationSpawnObjectOnTarget::canStart() {
    return GVSkill::canStart() && findTargets();
}

bool GVSkillUnitAnimationSpawnObjectOnTarget::isValidTarget(GVUnit* unit) {
    if (!GVSkill::isValidTarget(unit)) return false;
    GVGameObject* self = getOwner();
    if (!has(data, "range") || self == nullptr) return true;
    // The range is tested against the predicted place, not the current one. With "range" 200, a
    // unit 190 away that moves straight off at 40 per second is judged at 190 + 28 = 218 and
    // refused.
    const Vec2 ahead = unit->predictPosition(true, 8.0f, 0.7f);
    return GVUtils::isInsideRange(self->getPosition(), ahead,
                                  static_cast<float>(intOr(data, "range_min", 0)),
                                  static_cast<float>(get(data, "range").asInt()), Vec2());
}

void GVSkillUnitAnimationSpawnObjectOnTarget::retarget() {
    GVGameObject* self = getOwner();
    GVLayerEntities* layer = GVLayerEntities::current();
    // The search needs a first target as its centre; with none, nothing is added.
    if (self == nullptr || layer == nullptr || targets.empty()) return;
    GVUnit* first = targets.front()->getObject();
    if (first == nullptr) return;
    const std::vector<GVGameObject*> held = getTargets();
    const float width = static_cast<float>(intOr(data, "range_retarget", 0));
    const float inner = static_cast<float>(intOr(data, "range_min_retarget", 0));
    const Vec2 centre = first->getPosition();
    for (GVUnit* unit :
         layer->getUnitsOfArmy(GVLayerEntities::getTargetArmy(self->getArmyType(), targetArmy))) {
        // Slots are filled in the layer's order, not by distance: with maxTargets 4 and one target
        // held, the first three units that pass are taken.
        if (static_cast<int>(targets.size()) >= maxTargets) break;
        if (std::find(held.begin(), held.end(), unit) != held.end()) continue;
        // isValidTarget applies here too, so with "range" set a new unit must fit the owner's ring
        // as well as the ring around the first target.
        if (!unit->isActive() || !isValidTarget(unit)) continue;
        if (!GVUtils::isInsideRange(centre, unit->getPosition(), inner, width, Vec2())) continue;
        if (GVTarget* record = GVTarget::createWithObject(unit)) addTarget(record);
    }
}

void GVSkillUnitAnimationSpawnObjectOnTarget::spawnDescriptions(const Value& value,
                                                                const Vec2& point) {
    if (skill_record::isMap(value)) {
        melee_effects::place(melee_effects::resolve(value, level), point);
    } else if (skill_record::isList(value)) {
        for (const Value& entry : value.asValueVector()) {
            // Entries that are not maps are skipped, so a list inside a list places nothing and
            // the recursion goes one level deep.
            if (skill_record::isMap(entry)) spawnDescriptions(entry, point);
        }
    }
}

void GVSkillUnitAnimationSpawnObjectOnTarget::execAction() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    GVUnit* first = target != nullptr ? target->getObject() : nullptr;
    if (has(data, "fx")) {
        const bool onOwner = skill_record::boolOr(data, "fx_on_unit", false);
        // With "fx_on_unit" the effect needs no target; otherwise it is left out when the target
        // is gone.
        if (onOwner || first != nullptr) {
            spawnDescriptions(get(data, "fx"), onOwner ? self->getPosition() : first->getPosition());
        }
    }
    addExperience();
    if (hasRetarget && static_cast<int>(targets.size()) < maxTargets) retarget();
    if (!has(data, "object")) return;
    // The description is held by value because the delayed callbacks below capture it and run
    // after this method has returned.
    const Value description = get(data, "object");
    if (maxTargets <= 1) {
        if (first != nullptr) spawnDescriptions(description, first->getPosition());
        return;
    }
    const float delay = skill_record::floatOr(data, "delay", 0.0f);
    int index = 0;
    for (GVGameObject* unit : getTargets()) {
        // The position is taken now, so a delayed object lands where the unit stood at the action,
        // even if it has since moved or gone.
        const Vec2 point = unit->getPosition();
        if (index == 0 || delay <= 0.0f) {
            spawnDescriptions(description, point);
        } else {
            scheduleOn(self, delay * static_cast<float>(index),
                       [this, description, point] { spawnDescriptions(description, point); });
        }
        ++index;
    }
}
