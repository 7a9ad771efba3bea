#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimation.h"

namespace engine {
class EventCustom;
class Node;
}  // namespace engine
class GVTarget;
class GVTower;
class GVUnit;

// "unit_spawner": at its action moment makes one free unit of "unit_type"
// (by level). With "spawn_on_target" it stands beside an enemy in range,
// which it marks with "modifier" and engages once its own entrance has
// ended; otherwise, or with no enemy, at a random path point in reach.
class GVSkillTowerUnitSpawner : public GVSkillTowerSimpleAnimation {
public:
    static GVSkillTowerUnitSpawner* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillTowerUnitSpawner() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;
    // Not engaged in melee, anchor inside the tower's range.
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    void removeTarget(GVGameObject* object) override;

    virtual engine::Node* getSpawnNode() const { return spawnNode; }
    virtual void setSpawnNode(engine::Node* node);

    // Beside the target, toward the way it faces; (0, 0) with no target.
    engine::Vec2 getTargetPosition();
    GVUnit* getPendingUnit() const { return pendingUnit.get(); }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerUnitSpawner() = default;

private:
    GVUnit* spawnAt(const engine::Vec2& point);
    void onSpawnEnd(engine::EventCustom* event);

    engine::Node* spawnNode = nullptr;  // retained
    bool spawnOnTarget = false;
    GVWeak<GVUnit> pendingUnit;
    GVOwnerEventListeners listeners;
};

// "spawn_unit_on_target": one unit of "unit_type" beside each enemy in
// range, facing it, until the tower holds "max_targets" units; each enemy
// is marked with "modifier". Units of that type leave the tower's units
// when they die or leave play.
class GVSkillTowerSpawnUnitOnTarget : public GVSkill {
public:
    static GVSkillTowerSpawnUnitOnTarget* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void spawnBesideTarget(GVTarget* record);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSpawnUnitOnTarget() = default;

private:
    GVTower* getTower() const;
    // The tower's unit count, once units of this type that left play
    // without a death were dropped from its list.
    int countTowerUnits() const;

    std::string unitType;
    GVOwnerEventListeners listeners;
};
