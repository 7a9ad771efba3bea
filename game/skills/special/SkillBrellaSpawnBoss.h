#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/skills/movement/passive/GVCompanionSummoner.h"

class GVUnit;

// Brella's cast ("spawner_boss_brella"): puts "global_modifier" on her
// army, takes the unit named "dreadfur" out of play "delay" seconds after an
// effect at its place and raises "spawn_unit" there with half its health.
// Brella then stands still and her pacing follows the raised unit, which
// she forgets when a unit named "dreadfur_dead" dies; that death also
// starts her "brella_spawn_at_start_paths" skill. Without a "dreadfur" in
// reach the cast changes nothing.
class SkillBrellaSpawnBoss : public GVSkillUnitAnimation, public GVCompanionSummoner {
public:
    static SkillBrellaSpawnBoss* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;

    // The effect of the cast at `point` (nothing when the point is (0, 0)
    // and the path position is not valid).
    void spawnVfx(const engine::ValueMap& description, int path, int node,
                  const engine::Vec2& point, float yAdjust);
    // Raises the unit of `description` on the found path place.
    void spawnBossUnit(const engine::ValueMap& description, int path, int lane, int node,
                       const engine::Vec2& point, float yAdjust);
    void onUnitDeath(GVUnit* dying);

    // The unit raised by the last cast; null before, once "dreadfur_dead"
    // died, and once that unit has left play.
    GVUnit* getSpawnedBoss() const override;
    void setSpawnedBoss(GVUnit* boss);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaSpawnBoss() = default;

private:
    // The unit named "dreadfur" the cast takes, after the global modifier
    // went to the rest of the army.
    GVUnit* findDreadfurAndEmpower();
    void swapDreadfur(const GVWeak<GVGameObject>& dreadfur, int path, int lane, int node,
                      const engine::Vec2& at);

    GVWeak<GVGameObject> spawnedBoss;
    GVOwnerEventListeners listeners;
};
