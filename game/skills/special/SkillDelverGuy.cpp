/*
 * Moves its unit onto the nearest path node and starts it walking, all within start().
 */
#include "game/skills/special/SkillDelverGuy.h"

#include "game/core/GVStage.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

VELMORA_DEFINE_SKILL_CREATE(SkillDelverGuy)

void SkillDelverGuy::start() {
    GVSkill::start();
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    GVStage* scene = GVStage::current();
    if (unit != nullptr && scene != nullptr) {
        const gvDataPath place =
            scene->findNearestPathNode(unit->getPosition(), 10, true, 200, false, true);
        if (place.isValid()) {
            unit->setPathPosition(place);
            unit->setWalkType(GVUnit::WalkPath);
            unit->setRejoinPath(true);
            unit->walkOnPath(25, 0, true, 50, false, false);
        }
    }
    // Reached even when no unit, stage or valid node was found, so the skill does not stay active;
    // in that case the unit is left where it was.
    finish();
}
