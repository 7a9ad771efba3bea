#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"
#include "game/skills/tower/TowerSkillTimer.h"
#include "game/towers/GVTowerUnitSpawner.h"

namespace engine {
class EventCustom;
}  // namespace engine
class GVTower;
class GVUnit;

// "spawn_on_path": puts units of type "unit" on a path beside the tower,
// where its target is predicted to be, or, with no target and
// "ready_without_target", at a node of a path in the tower's reach. Once a
// path was chosen every later cast uses it.
//
// "max_units" (0: no cap) caps the units put out and not yet counted down.
// A unit counts down when it dies, and also when it leaves play without
// dying (removed, transformed, swallowed) or when its scheduled spawn never
// made a unit, so a reached cap never stays reached for good. The
// mercenaries tower hires through it as its spawner.
class SkillTowerSpawnOnPath : public GVSkill, public GVTowerUnitSpawner {
public:
    static SkillTowerSpawnOnPath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void execAction() override;
    // The base filter and the unit's place 0.7 s ahead inside the range.
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;

    virtual std::string getUnitKey() const { return unitKey; }
    void setUnitKey(const std::string& key) override { unitKey = key; }
    virtual int getMaxUnits() const { return maxUnits; }
    void setMaxUnits(int value) override { maxUnits = value; }
    // One batch of "amount" units at `place`; the lane or node chosen for a
    // unit is written back into `place`.
    virtual void spawn(gvDataPath& place);
    // Makes one unit at `place`, coming out at `point`.
    virtual void spawnUnit(gvDataPath& place, const engine::Vec2& point);

    // Where in the chosen path's node interval in reach the units go, by
    // "node_interpolation_value".
    gvDataPath getSpawnPathPosition();

    int getUnitCount() const { return unitCount; }
    const engine::Vec2& getSpawnPosition() const { return spawnPosition; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerSpawnOnPath() = default;

    GVTower* getTower() const;
    // The place interpolated at `t` in the chosen path's interval, on a
    // random lane.
    gvDataPath interpolatedPlace(float t) const;
    // Runs `call` after `delay` on the skill's own timer, which the tower's
    // animations never stop.
    void scheduleSpawn(float delay, std::function<void()> call);
    // A unit made by this skill: counted until it dies or leaves play.
    void trackUnit(GVUnit* unit);
    // A scheduled unit that was never made.
    void countDownMissing() { --unitCount; }
    // Counts down the tracked units that left play without a death event:
    // counted only at deaths, units that walk off the road would hold the
    // cap full and the skill would never cast again.
    void countDownDeparted();

    std::string unitKey;
    int maxUnits = 0;
    engine::Vec2 spawnPosition;
    int unitCount = 0;
    bool readyWithoutTarget = true;

    GVOwnerEventListeners listeners;

private:
    void onUnitDeath(engine::EventCustom* event);
    bool countsDown(const GVUnit* unit) const;

    std::vector<GVWeak<GVUnit>> trackedUnits;
    TowerSkillTimer spawnTimer;
};

// "multiple_spawn_on_path": the unit types of "units" in turn, over the
// whole life of the skill; each unit is spaced out by "delay_units" more
// than the one before it in the cast. With "use_rally" the units join the
// tower's units and leave them when they die or their lifetime ends.
class SkillTowerSpawnOnPathMultiple : public SkillTowerSpawnOnPath {
public:
    static SkillTowerSpawnOnPathMultiple* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;
    void spawnUnit(gvDataPath& place, const engine::Vec2& point) override;
    void spawnNextUnit(const gvDataPath& place, const engine::Vec2& point);

    int getUnitIndex() const { return unitIndex; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerSpawnOnPathMultiple() = default;

private:
    engine::ValueVector units;
    int unitIndex = 0;
    float spawnDelay = 0.0f;
};
