/*
 * Lets a tower fire at its own soldier when enemies are near him. findTargets needs a first
 * soldier and at least one matching enemy, and then sets the soldier, not the enemy, as the
 * target. isValidTarget measures the range from that same soldier, so the area moves with him and
 * not with the tower.
 */
#include "game/skills/tower/SkillTowerRangeRallyOnUnit.h"

#include <vector>

#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/towers/GVTower.h"
#include "game/units/GVSquad.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;

SkillTowerRangeRallyOnUnit* SkillTowerRangeRallyOnUnit::create(GVGameObject* owner,
                                                               ValueMap record) {
    return createSkillObject<SkillTowerRangeRallyOnUnit>(owner, std::move(record));
}

GVUnit* SkillTowerRangeRallyOnUnit::firstSoldier() const {
    const GVTower* tower = getTowerOwner();
    const GVSquad* squad = tower ? tower->getSquad() : nullptr;
    if (squad == nullptr) return nullptr;
    const std::vector<GVUnit*> soldiers = squad->getUnits();
    // No tower, no squad or an empty squad all give null, and both callers treat that as no
    // target.
    return soldiers.empty() ? nullptr : soldiers.front();
}

bool SkillTowerRangeRallyOnUnit::findTargets() {
    GVUnit* soldier = firstSoldier();
    if (soldier == nullptr) {
        setTarget(nullptr);
        return false;
    }
    const GVGameObject* ownerObject = getOwner();
    const GVSkillTargetQueries& queries = GVSkillTargetQueries::get();
    const int army = queries.getTargetArmy(ownerObject ? ownerObject->getArmyType() : 0, targetArmy);
    // One enemy is enough to decide, so the search is limited to 1 and the unit found is not kept.
    const bool any = !queries
                          .getUnitsInRange(army, 1, searchType, targetFilter,
                                           findTargetsWithPriority, canIncludeUntargetables)
                          .empty();
    if (any) {
        // The bullet flies to the soldier, who stands among the enemies.
        setTarget(GVTarget::createWithObject(soldier));
    }
    return any;
}

bool SkillTowerRangeRallyOnUnit::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const GVUnit* soldier = firstSoldier();
    // The ring is centred on the soldier's target position.
    return soldier != nullptr && isInRangeRingOf(unit, soldier->getTargetPosition());
}
