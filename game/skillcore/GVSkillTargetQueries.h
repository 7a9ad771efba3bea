#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"

class GVGameObject;
class GVTarget;
class GVUnit;
enum class GVSkillSearchType : int32_t;

// The stage's target queries, as skills call them. The stage installs its
// own (the entities layer's army lists); skills reach them only through
// here, so a search can be tested against a fake stage. Main thread only.
struct GVSkillTargetQueries {
    using UnitFilter = std::function<bool(GVUnit*)>;
    using CrowdFilter = std::function<bool(GVUnit*, const engine::Vec2&)>;

    // The army a skill of an object of `army` searches under the target
    // mode `mode`: 1 its own, 2 every army (3), else the opposing one.
    std::function<int(int army, int mode)> getTargetArmy;
    // A new list of records, held while it lives, one per unit of
    // `army` that is active, outside its path's margins, targetable (or
    // `includeUntargetable`) and accepted by `filter`; ordered and limited
    // by `searchType` and `mostResults` (0: no limit).
    std::function<GVRetainedList<GVTarget>(int army, int mostResults,
                                           GVSkillSearchType searchType, const UnitFilter& filter,
                                           bool byPriority, bool includeUntargetable)>
        getUnitsInRange;
    // getUnitsInRange for a filter that also turns away every unit farther
    // than `range` from `centre` (the skill's range ellipse): the stage
    // skips those units before asking the filter. Without a stage's own,
    // the plain getUnitsInRange answers.
    std::function<GVRetainedList<GVTarget>(int army, int mostResults,
                                           GVSkillSearchType searchType, const UnitFilter& filter,
                                           bool byPriority, bool includeUntargetable,
                                           const engine::Vec2& centre, float range)>
        getUnitsNear;
    // A list of one record, held while it lives, or an empty list: the
    // accepted unit with the largest crowd reaching `crowdSize`, at the
    // crowd's mean position.
    std::function<GVRetainedList<GVTarget>(int army, int crowdSize, bool countAll,
                                           const UnitFilter& filter, const CrowdFilter& inCrowd,
                                           bool random)>
        findTarget;
    // The owner tower's node on each path near its build spot (path index
    // to node), read from the tower's holder cache.
    std::function<std::map<int, int>(GVGameObject* tower)> getTowerPathNodes;

    // The queries in force: the installed ones, or defaults that know the
    // army rule but no units (each search finds nothing, said once in the
    // log).
    static const GVSkillTargetQueries& get();
    // Installs `queries`; members left empty keep their default. An empty
    // argument restores every default.
    static void install(GVSkillTargetQueries queries);
};
