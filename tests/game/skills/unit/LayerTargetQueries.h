#pragma once

#include <vector>

#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/units/GVTarget.h"

namespace skill_test {

// The skills' target searches answered by the entities layer's army lists,
// as a stage answers them. Undo with `GVSkillTargetQueries::install({})`.
inline void installLayerTargetQueries(GVLayerEntities* entities) {
    GVSkillTargetQueries queries;
    queries.getUnitsInRange = [entities](int army, int most, GVSkillSearchType type,
                                         const GVSkillTargetQueries::UnitFilter& filter,
                                         bool byPriority, bool untargetable) {
        GVRetainedList<GVTarget> found;
        for (GVTarget* record : entities->getUnitsInRange(army, most, static_cast<int>(type),
                                                          filter, byPriority, untargetable)) {
            found.push_back(record);
        }
        return found;
    };
    GVSkillTargetQueries::install(queries);
}

}  // namespace skill_test
