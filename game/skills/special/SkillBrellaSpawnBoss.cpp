#include "game/skills/special/SkillBrellaSpawnBoss.h"

#include "game/skills/GVSkillCreation.h"
#include "game/units/GVUnit.h"

VELMORA_DEFINE_SKILL_CREATE(SkillBrellaSpawnBoss)

GVUnit* SkillBrellaSpawnBoss::getSpawnedBoss() const {
    return dynamic_cast<GVUnit*>(spawnedBoss.get());
}

void SkillBrellaSpawnBoss::setSpawnedBoss(GVUnit* boss) { spawnedBoss = boss; }
