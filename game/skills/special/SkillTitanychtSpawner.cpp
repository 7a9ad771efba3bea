#include "game/skills/special/SkillTitanychtSpawner.h"

#include "game/gameplay/GVGameObject.h"
#include "game/skills/GVSkillCreation.h"
#include "game/skills/movement/passive/GVHeroAndBossPassives.h"

VELMORA_DEFINE_SKILL_CREATE(SkillTitanychtSpawner)

void SkillTitanychtSpawner::onCloneCreated() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    if (auto* movement = dynamic_cast<SkillTitanychtMovementClone*>(
            self->getSkillByKey("titanycht_movement_with_clone"))) {
        movement->onNewCloneSpawned();
    }
}
