#pragma once

#include <string>
#include <vector>

#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/units/GVUnit.h"

// What the skills that manage a tower's own units share.
namespace tower_crew {

// Cancels every skill of the tower's first carried unit (forced) and
// triggers its skill `skillId` when it has one.
inline void triggerCarriedUnitSkill(GVGameObject* tower, const std::string& skillId) {
    const GVRetainedList<GVGameObject> carried = tower->getAttachedUnits();
    if (!carried.empty()) {
        GVGameObject* first = carried.front();
        first->cancelAllSkills(true);
        if (GVSkill* skill = first->getSkill(skillId)) skill->manualTrigger();
    }
}

}  // namespace tower_crew
