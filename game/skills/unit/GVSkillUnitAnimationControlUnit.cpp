/*
 * Puts a modifier on one unit of the target army, the one with the largest maximum health.
 * canStart only asks whether some unit passes isValidTarget and keeps no target from that check,
 * so execAction searches afresh. The unit it picks goes through isValidTarget once more in
 * controlUnit before the modifier factory gets it.
 */
#include "game/skills/unit/GVSkillUnitAnimationControlUnit.h"

#include <utility>

#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

GVSkillUnitAnimationControlUnit* GVSkillUnitAnimationControlUnit::create(GVGameObject* owner,
                                                                         engine::ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationControlUnit>(owner, std::move(record));
}

bool GVSkillUnitAnimationControlUnit::canStart() {
    const GVGameObject* ownerObject = getOwner();
    const GVLayerEntities* layer = GVLayerEntities::current();
    if (ownerObject == nullptr || layer == nullptr || !GVSkill::canStart()) return false;
    return layer->hasAtLeastUnits(
        GVLayerEntities::getTargetArmy(ownerObject->getArmyType(), targetArmy), 1,
        [this](GVUnit* unit) { return isValidTarget(unit); }, false);
}

// The base rules come first, then the distance between the two target positions. A record without
// "range_min" gets 0, so only getRange() limits it.
bool GVSkillUnitAnimationControlUnit::isValidTarget(GVUnit* unit) {
    const GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !GVSkill::isValidTarget(unit)) return false;
    return GVUtils::isInsideRange(ownerObject->getTargetPosition(), unit->getTargetPosition(),
                                  static_cast<float>(skill_record::intOr(data, "range_min", 0)),
                                  static_cast<float>(getRange()), engine::Vec2::ZERO);
}

void GVSkillUnitAnimationControlUnit::execAction() {
    const GVGameObject* ownerObject = getOwner();
    const GVLayerEntities* layer = GVLayerEntities::current();
    if (ownerObject == nullptr || layer == nullptr) return;
    engine::Vector<GVTarget*> found = layer->getUnitsInRange(
        GVLayerEntities::getTargetArmy(ownerObject->getArmyType(), targetArmy), 50,
        static_cast<int>(searchType), targetFilter, false, false);
    // Only the front of the sorted list is tried: if controlUnit rejects it, no second candidate
    // follows. Experience is added even then, and also when the search finds nobody.
    if (!found.empty()) {
        layer->sortTargetsByMaxHealth(found, false);
        controlUnit(found.front()->getObject());
    }
    addExperience();
}

void GVSkillUnitAnimationControlUnit::controlUnit(GVUnit* unit) {
    if (unit == nullptr || !isValidTarget(unit)) return;
    GVModifierFactory::getInstance()->applyModifiers(unit, skill_record::get(data, "modifier"),
                                                     level, GVModifierFactory::kSkipTargetRules,
                                                     GVModifierFactory::kNoArmy, nullptr);
}
