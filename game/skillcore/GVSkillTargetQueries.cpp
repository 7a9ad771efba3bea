/*
 * Keeps one shared set of target query functions, which starts as defaults and can be replaced at
 * run time. Skills read it through get(), while install() swaps the functions inside the same
 * object. The defaults know the army rule but no units, so their searches log once and return
 * empty results. The default area search is the exception: it forwards to whichever plain range
 * search is in force at that moment.
 */
#include "game/skillcore/GVSkillTargetQueries.h"

#include "engine/base/Log.h"
#include "game/skillcore/GVSkill.h"

namespace {

// The opposing army of 0 is 1; of every other army, 0.
int defaultTargetArmy(int army, int mode) {
    if (mode == 2) return 3;
    if (mode == 1) return army;
    return army == 0 ? 1 : 0;
}

// The flag is shared by all default queries and never cleared, so the log gets one line per run,
// not one per query or per install.
void reportNoStage() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    engine::log("GVSkillTargetQueries: no stage queries installed; skill searches find nothing");
}

GVSkillTargetQueries makeDefaults() {
    GVSkillTargetQueries queries;
    queries.getTargetArmy = defaultTargetArmy;
    queries.getUnitsInRange = [](int, int, GVSkillSearchType,
                                 const GVSkillTargetQueries::UnitFilter&, bool, bool) {
        reportNoStage();
        return GVRetainedList<GVTarget>();
    };
    // The area only spares work: the filter decides alone.
    queries.getUnitsNear = [](int army, int mostResults, GVSkillSearchType searchType,
                              const GVSkillTargetQueries::UnitFilter& filter, bool byPriority,
                              bool includeUntargetable, const engine::Vec2&, float) {
        // Goes through get() at call time instead of using the default above, so a stage that
        // installs only getUnitsInRange also answers area searches.
        return GVSkillTargetQueries::get().getUnitsInRange(army, mostResults, searchType, filter,
                                                           byPriority, includeUntargetable);
    };
    queries.findTarget = [](int, int, bool, const GVSkillTargetQueries::UnitFilter&,
                            const GVSkillTargetQueries::CrowdFilter&, bool) {
        reportNoStage();
        return GVRetainedList<GVTarget>();
    };
    queries.getTowerPathNodes = [](GVGameObject*) {
        reportNoStage();
        return std::map<int, int>{};
    };
    return queries;
}

GVSkillTargetQueries& current() {
    // Built on first use. makeDefaults must not call get() or current() directly while this runs;
    // its lambda does so only when a search is made.
    static GVSkillTargetQueries queries = makeDefaults();
    return queries;
}

}  // namespace

const GVSkillTargetQueries& GVSkillTargetQueries::get() {
    return current();
}

void GVSkillTargetQueries::install(GVSkillTargetQueries queries) {
    GVSkillTargetQueries defaults = makeDefaults();
    // Each member is assigned anew, so one left empty falls back to its default even if an earlier
    // install had set it. References handed out by get() stay valid and see the new functions.
    GVSkillTargetQueries& in = current();
    in.getTargetArmy =
        queries.getTargetArmy ? std::move(queries.getTargetArmy) : defaults.getTargetArmy;
    in.getUnitsInRange =
        queries.getUnitsInRange ? std::move(queries.getUnitsInRange) : defaults.getUnitsInRange;
    in.getUnitsNear =
        queries.getUnitsNear ? std::move(queries.getUnitsNear) : defaults.getUnitsNear;
    in.findTarget = queries.findTarget ? std::move(queries.findTarget) : defaults.findTarget;
    in.getTowerPathNodes = queries.getTowerPathNodes ? std::move(queries.getTowerPathNodes)
                                                     : defaults.getTowerPathNodes;
}
