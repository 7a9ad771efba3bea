/*
 * Strengthens a tower's own units in one pass, without looking for a target. start restarts the
 * cooldown, hands each of the tower's units to applyModifierTo, which filters it through
 * isValidTarget, and then plays the optional animations.
 */
#include "game/skills/tower/SkillTowerModifierOnSoldiers.h"

#include <string>
#include <vector>

#include "engine/2d/Action.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/TowerCrewSupport.h"
#include "game/towers/GVTower.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_animation::stringAt;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(SkillTowerModifierOnSoldiers)

bool SkillTowerModifierOnSoldiers::isValidTarget(GVUnit* unit) {
    // The null test must come first, as the tests after it use the unit.
    return unit != nullptr && unit->isActive() && !unit->isInPathMargin() &&
           unit->canBeTargeted() && GVSkill::isValidTarget(unit) &&
           unit->hasAllowedKeys(get(data, "modifier"));
}

void SkillTowerModifierOnSoldiers::start() {
    // Restarted before anything can return, so the cooldown runs again even if the owner is no
    // tower or no unit accepts the modifier.
    resetCooldown();
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return;
    const GVRetainedList<GVUnit> units = tower->getUnits();
    for (GVUnit* unit : units) applyModifierTo(unit);

    if (has(data, "animation_start")) {
        if (engine::Action* animate = tower->createAnimateAction(stringAt(data, "animation_start"))) {
            tower->runAction(animate);
        }
    }
    if (has(data, "animation_unit")) {
        tower_crew::triggerCarriedUnitSkill(tower, stringAt(data, "animation_unit"));
    }
}

void SkillTowerModifierOnSoldiers::applyModifierTo(GVUnit* unit) {
    if (!isValidTarget(unit)) return;
    // A local value, so that the custom "items" are written into it and not into the skill's
    // record.
    Value modifier = get(data, "modifier");
    const ValueMap custom = getCustomData();
    if (has(custom, "items")) {
        const Value& items = get(custom, "items");
        if (skill_record::isMap(modifier)) {
            modifier.asValueMap()["stats_data"] = items;
        } else if (skill_record::isList(modifier)) {
            for (Value& entry : modifier.asValueVector()) {
                // In a list, only map entries can hold "stats_data"; with one map and one string,
                // the map gets the items and the string passes unchanged.
                if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = items;
            }
        }
    }
    GVModifierFactory::getInstance()->applyModifiers(unit, modifier, level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
}
