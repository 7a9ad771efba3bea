#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkill.h"

// Leaves projectiles or common objects behind when the owner dies: after
// "action_time", "quantity" of them, "spawn_step_delay" apart, at the
// owner's position or at path nodes a few nodes from the place of death.
// The spawns run on the owner's linked node, so they end with the owner.
class GVSkillUnitSpawnObjectsOnDeath : public GVSkill {
public:
    static GVSkillUnitSpawnObjectsOnDeath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;
    void loadLevelValues() override;
    // Schedules the action; never vetoes the death.
    bool onDeath(bool flag) override;

    // One projectile or object set at a point near the place of death.
    void spawnOne();
    void removeOwner();
    void createDeathObject(const engine::ValueMap& description, const engine::Vec2& point);

    int getQuantity() const { return quantity; }
    const gvDataPath& getDeathLocation() const { return deathLocation; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitSpawnObjectsOnDeath() = default;

    gvDataPath deathLocation;
    int quantity = 0;
    float spawnStepDelay = 0.0f;
    int minOffset = 0;
    int maxOffset = 0;
    bool useUnitPosition = false;
};
