#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVSquad.h"

namespace engine {
class EventCustom;
class Node;
}  // namespace engine
class GVBullet;
class GVTower;

// What the two squad skills share: they keep a squad of the tower's own
// units standing on the path near the tower, "max_units" strong (2 when
// absent), and refill it on each cooldown. The squad is rallied only
// inside the tower's range. With a "special_unit" "id" the first start
// sacrifices the weakest squad unit once.
//
// Units on their way (rats scheduled, projectiles in flight) count toward
// the squad's size, so a short cooldown never overfills it.
class SkillTowerSquadSpawn : public GVSkill {
public:
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The spawn ring: points toward the paths around the tower.
    void addDecoration(float x, float y) override;
    bool canStart() override;
    // Refills at once and restarts the cooldown at the "cooldown" read at
    // set-up; it never becomes the tower's active skill.
    void start() override;

    GVSquad* getSquad() const { return spawnSquad.get(); }
    int getSquadUnitCount() const { return squadUnitCount; }
    int getSquadMaxUnits() const { return squadMaxUnits; }
    const engine::Vec2& getLastRallyPoint() const { return lastRallyPoint; }
    const std::vector<engine::Vec2>& getSpawnRingPoints() const { return spawnRingPoints; }
    bool isSpecialAvailable() const { return specialAvailable; }

protected:
    SkillTowerSquadSpawn() = default;

    GVTower* getTower() const;
    bool hasSpecialUnit() const;
    // Units of the squad still to come (scheduled or in flight): counted
    // only once they arrive, a cooldown shorter than the trip would send a
    // second refill and grow the squad past its size.
    virtual int countUnitsOnTheWay() const = 0;
    // The squad's rally point, the last one seen, or a random ring point.
    // `snapRallyPoints`: rally points are snapped to the path too (ring
    // points always are). False when the path search finds no node.
    bool findSpawnPoint(bool snapRallyPoints, engine::Vec2& point, gvDataPath& place);
    // A new squad on the tower when it has none, labelled `label`.
    GVSquad* ensureSquad(const std::string& label);
    // A new unit joins the squad and the squad forms around `centre`.
    void takeIntoSquad(GVUnit* unit, const std::string& label, const engine::Vec2& centre);
    // Listens to the squad's losses.
    void listenToSquad();

    virtual void onSquadUnitDeath(engine::EventCustom* event);
    void onSquadDestroyed(engine::EventCustom* event);

    bool specialAvailable = true;
    std::vector<engine::Vec2> spawnRingPoints;
    GVWeak<GVSquad> spawnSquad;
    bool specialSwapPending = true;
    int squadUnitCount = 0;
    engine::Vec2 lastRallyPoint;
    float spawnCooldown = 0.0f;
    int squadMaxUnits = 2;
    std::string specialUnitType;
    GVOwnerEventListeners listeners;
};

// "mouseketer_rat_spawn": rats of type "unit" one after another, 0.1 s
// apart, each at the spawn point plus the next "spawn_position_offset".
// Each start also makes the "tower_fx" object at the tower and triggers the
// "animation_unit" skill of the tower's first carried unit.
class SkillTowerMouseketerRatsSpawn : public SkillTowerSquadSpawn {
public:
    static SkillTowerMouseketerRatsSpawn* create(GVGameObject* owner, engine::ValueMap record);
    ~SkillTowerMouseketerRatsSpawn() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;
    void spawnRat(const gvDataPath& place, const engine::Vec2& point);
    int getOffsetIndex() const { return offsetIndex; }
    int getScheduledRats() const { return scheduledRats; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerMouseketerRatsSpawn() = default;
    int countUnitsOnTheWay() const override { return scheduledRats; }

private:
    int offsetIndex = 0;
    engine::ValueVector spawnOffsets;
    int scheduledRats = 0;
    // The rats' timer: a child of the tower, so that the tower's own
    // animations, which stop the tower's actions, never cancel a rat.
    engine::Node* ratTimer = nullptr;  // retained
};

// "nuclear_spawn": one "proyectile" per missing unit at the spawn point;
// what lands joins the squad when it is added to the tower. A configured
// special unit comes by "special_proyectile": after the one-time
// sacrifice, and again after a unit of the special type died. Merging a new
// "special_unit" record swaps the living special units in place.
class SkillTowerNuclearSpawn : public SkillTowerSquadSpawn {
public:
    static SkillTowerNuclearSpawn* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;
    // The base filter and the unit's place after a projectile's flight
    // inside the range.
    bool isValidTarget(GVUnit* unit) override;
    void mergeData(const std::string& key, engine::ValueMap map) override;
    const std::string& getSpecialUnitType() const { return specialUnitType; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerNuclearSpawn() = default;
    int countUnitsOnTheWay() const override;

private:
    void onUnitAddedToTower(engine::EventCustom* event);

    std::vector<GVWeak<GVBullet>> projectilesInFlight;
};
