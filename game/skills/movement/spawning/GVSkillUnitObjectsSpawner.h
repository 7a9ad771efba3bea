#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVUnit;

// The cast with which a summoner brings others into the stage. At the
// action moment it picks "qty" names from "probabilities", finds spawn
// points (on an ellipse around the owner, at fixed offsets from it, or on
// path nodes around its own place) and creates what "objects" says for each
// name: one entry (single mode, one point per name) or a group of entries
// (group mode, a point per entry). Units join the owner's army; common
// objects go to the entities layer. Delayed spawns run as actions on the
// owner, so they end with it.
class GVSkillUnitObjectsSpawner : public GVSkillUnitAnimation {
public:
    static GVSkillUnitObjectsSpawner* create(GVGameObject* owner, engine::ValueMap record);

    // The base conditions; with "range", a target in range as well.
    bool canStart() override;
    // With "destroy_unit_on_finish" the owner leaves the stage instead.
    void finish() override;
    void execAction() override;
    // With "range": the unit, 0.7 s ahead, inside the range ring around the
    // owner.
    bool isValidTarget(GVUnit* unit) override;
    // "qty" and "custom_spawn_points" for the skill's level.
    void loadLevelValues() override;
    // With "destroy_units_on_death" the units this skill made go too.
    bool onDeath(bool flag) override;
    void removeTarget(GVGameObject* object) override;

    // Single mode: the next name at the next point, then the one after.
    virtual void spawnNextAtPoint();
    // One unit of an entry, at `point`, or on `location` when the point is
    // (0, 0); null when neither gives a place.
    virtual GVUnit* spawnObject(const engine::ValueMap& entry, gvDataPath location,
                                engine::Vec2 point);

    void buildPathPoints();
    void buildCustomPoints();
    void buildEllipsePoints();
    // Group mode: every entry of the next name's group, each at its point.
    void spawnNextGroup();
    void spawnCommonObjectEntry(const engine::ValueMap& entry, gvDataPath location,
                                engine::Vec2 point);
    void destroySpawnedUnits();

    const std::vector<engine::Vec2>& getSpawnPoints() const { return spawnPoints; }
    const std::vector<gvDataPath>& getPathSpawnPoints() const { return pathSpawnPoints; }
    const std::vector<std::string>& getChosenNames() const { return chosenNames; }
    // The listed units still in play.
    std::vector<GVUnit*> getSpawnedUnits() const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitObjectsSpawner() = default;

    // Spawn points are stage points (not path places) with custom points or
    // the ellipse.
    bool usesStagePoints() const;
    // The spawn entry for `name`, or none (logged) when "objects" lacks it.
    const engine::Value& objectsFor(const std::string& name) const;
    // A unit of the entry's "type": free at `point`, or on `location` (at
    // the node with `atNode`, else at the owner) when the point is (0, 0).
    GVUnit* createSpawnedUnit(const engine::ValueMap& entry, gvDataPath location,
                              engine::Vec2 point, bool atNode, const std::string& entrance,
                              int freeLevel);
    // The common part of a unit spawn after it was created: gold, level,
    // mirroring, position and the list kept for the owner's death.
    void adoptSpawnedUnit(GVUnit* unit, const engine::ValueMap& entry);

    std::vector<engine::Vec2> spawnPoints;
    std::vector<gvDataPath> pathSpawnPoints;
    std::vector<std::string> chosenNames;
    std::vector<GVWeak<GVUnit>> spawnedUnits;
};

// A spawner whose units carry the same skill one generation further. Each
// generation may spawn only its share of "replicant_spawns" (a number for
// the first unit, or one entry per generation); -1 means no limit.
class GVSkillUnitSpawnerReplicant : public GVSkillUnitObjectsSpawner {
public:
    static GVSkillUnitSpawnerReplicant* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The base skill's conditions and the budget; no range test.
    bool canStart() override;
    GVUnit* spawnObject(const engine::ValueMap& entry, gvDataPath location,
                        engine::Vec2 point) override;
    void setGeneration(int value);

    int getGeneration() const { return generation; }
    int getSpawnCount() const { return spawnCount; }
    int getSpawnBudget() const { return spawnBudget; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitSpawnerReplicant() = default;

    int spawnCount = 0;
    int spawnBudget = -1;
    int generation = 0;
};
