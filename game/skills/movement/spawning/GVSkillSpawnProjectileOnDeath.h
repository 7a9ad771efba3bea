#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawnUnitOnDeath.h"

// Fires "quantity" projectiles when the owner dies, each at a path point a
// random number of nodes (between "min_offset_spawn" and "max_offset_spawn",
// ahead or behind) from the place of death, on a random lane. The shots
// leave "action_time" seconds after the death; the delay runs on the owner's
// linked node, so the shots are lost when the owner leaves first. It is the
// unit variant's kin: its "quantity" is read the same way, and the unit
// variant's own keys ("unit", "has_respawn", "spawn_sound",
// "delay_between") change nothing here.
class GVSkillSpawnProjectileOnDeath : public GVSkillUnitSpawnUnitOnDeath {
public:
    static GVSkillSpawnProjectileOnDeath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // Schedules the shots unless the owner died near either end of its path,
    // the skill has no level or the chance roll fails; never vetoes.
    bool onDeath(bool withAnimation) override;
    // Fires the shots from the place of death, when it is on a path.
    void execAction() override;
    // One projectile toward a node near the place of death.
    virtual void spawnOne();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillSpawnProjectileOnDeath() = default;

    // The owner's pending death-spawn mark goes once the shots are fired or
    // dropped, so the end of the stage waits for them no longer.
    void clearPendingMark();

    int minOffsetSpawn = 0;
    int maxOffsetSpawn = 0;
};
