#pragma once

#include "engine/base/Value.h"
#include "game/gameplay/GVWeak.h"
#include "game/skills/GVSkill.h"

class GVUnit;

// The boss skill that summons Brella's companion boss; it keeps the unit it
// spawned, which Brella's pacing follows.
class SkillBrellaSpawnBoss : public GVSkill {
public:
    static SkillBrellaSpawnBoss* create(GVGameObject* owner, engine::ValueMap record);

    // The boss it spawned; null before, and once that boss has left play.
    GVUnit* getSpawnedBoss() const;
    void setSpawnedBoss(GVUnit* boss);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaSpawnBoss() = default;

    GVWeak<GVGameObject> spawnedBoss;
};
