#include "game/skills/special/SkillTitanychtSpawner.h"

#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skills/movement/passive/GVHeroAndBossPassives.h"

VELMORA_DEFINE_SKILL_CREATE(SkillTitanychtSpawner)

GVUnit* SkillTitanychtSpawner::spawnObject(const engine::ValueMap& entry, gvDataPath location,
                                           engine::Vec2 point) {
    GVUnit* clone = GVSkillUnitObjectsSpawner::spawnObject(entry, location, point);
    GVGameObject* self = getOwner();
    if (self == nullptr) return clone;
    GVSkill* found = self->getSkill("titanycht_movement_with_clone");
    if (found == nullptr) found = self->getSkillByKey("titanycht_movement_with_clone");
    if (auto* movement = dynamic_cast<SkillTitanychtMovementClone*>(found)) {
        movement->onNewCloneSpawned();
    }
    return clone;
}
