#pragma once

#include "engine/base/Value.h"
#include "game/skills/movement/spawning/GVSkillUnitObjectsSpawner.h"

// Titanycht's clone-making skill ("titanycht_spawner"): the objects spawner
// that tells the boss's movement skill ("titanycht_movement_with_clone")
// of every clone it spawns, so that the boss stands still for a while.
class SkillTitanychtSpawner : public GVSkillUnitObjectsSpawner {
public:
    static SkillTitanychtSpawner* create(GVGameObject* owner, engine::ValueMap record);

    GVUnit* spawnObject(const engine::ValueMap& entry, gvDataPath location,
                        engine::Vec2 point) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTitanychtSpawner() = default;
};
