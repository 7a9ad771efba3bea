#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVUnit.h"

class GVQueueableSpawnerController;

// "spawner_controller": gives the tower a queueable spawner on path "path"
// at "position", registered with the level as "caravan_spawner" (a later
// tower's replaces it), and places a "unit" on the tower at
// "unit_position" as its child. Everything happens at set-up.
class GVSkillTowerSpawnerController : public GVSkill {
public:
    static GVSkillTowerSpawnerController* create(GVGameObject* owner, engine::ValueMap record);

    ~GVSkillTowerSpawnerController() override;
    bool init(GVGameObject* owner, engine::ValueMap record) override;

    // Held by the skill too: a later tower's controller takes its place in
    // the level's registry, which then lets this one go.
    GVQueueableSpawnerController* getSpawnerController() const { return spawnerController; }
    GVUnit* getTowerUnit() const { return towerUnit.get(); }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSpawnerController() = default;

private:
    GVQueueableSpawnerController* spawnerController = nullptr;
    GVWeak<GVUnit> towerUnit;  // a child of the tower
};

// "unit_swap": each level-up turns one tower unit into a "unit_type" unit,
// up to "unit_max" swaps, carrying the levels of the "skills_to_swap"
// skills over; after that a level-up runs the "unit_skill" event on every
// tower unit.
class GVSkillTowerSwapUnit : public GVSkill {
public:
    static GVSkillTowerSwapUnit* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void levelUp() override;
    int getSwapCount() const { return swapCount; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSwapUnit() = default;

private:
    int swapCount = 0;
};
