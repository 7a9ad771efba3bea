#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/towers/GVSkillTowerBaseAbility.h"

class GVStage;

// Abilities that put something on the road: they decide a place on a path
// (an enemy in range first, else a path the tower reaches) and spawn units
// or objects there in time with a tower animation.
class GVSkillTowerPathAbility : public GVSkillTowerBaseAbility {
public:
    // The base filter, and the unit 0.7 s ahead inside the ability's range
    // around the tower.
    bool isValidTarget(GVUnit* unit) override;

protected:
    GVSkillTowerPathAbility() = default;

    // The path span the tower reaches on `path`; false when it reaches none.
    bool reachOf(int path, int& first, int& last) const;
    bool reachesAnyPath() const;
    // The middle node of the reach on lane 0 when it lies in range, else the
    // last node of the reach.
    gvDataPath middleOfReach(int path) const;
    // The current target's path place 0.7 s ahead; invalid without one.
    gvDataPath targetPlace();
    // The stage point of a path place; the tower's position when the place
    // is not on the stage.
    engine::Vec2 placePoint(const gvDataPath& place) const;
    // A unit of `type` that comes out at `from` and walks its lane from the
    // place; the tower holds it.
    GVUnit* releaseUnit(const std::string& type, const gvDataPath& place, const engine::Vec2& from);
    engine::Vec2 towerPosition() const;
};

// The farm lab: "amount_chickens" chickens, one every 0.5 s, run out onto a
// path between the tower's "open" and "close" animations.
class GVSkillTowerBaseAbilityFarmLab : public GVSkillTowerPathAbility {
public:
    static GVSkillTowerBaseAbilityFarmLab* create(GVGameObject* owner, engine::ValueMap record);
    void loadLevelValues() override;
    bool startAbility() override;
    void execAction() override;
    virtual void applyAmountStats();
    const engine::ValueVector& getUnitKeys() const { return unitKeys; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerBaseAbilityFarmLab() = default;

    void releaseChicken(const gvDataPath& place);
    void closeAfter(float seconds);

    engine::ValueVector unitKeys;
};

// The rat tower sends one "unit" out along the path at a point chosen by
// "node_interpolation_value".
class SkillTowerAbilityRatTower : public GVSkillTowerPathAbility {
public:
    static SkillTowerAbilityRatTower* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool startAbility() override;
    const engine::Vec2& getSpawnPoint() const { return spawnPoint; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerAbilityRatTower() = default;

    // The place the unit goes to, decided before anything starts; invalid
    // when there is none.
    gvDataPath decidePlace(bool listAllowed);
    // Cancels the tower's running skill and starts this one.
    void startCast();
    virtual void sendOut(const gvDataPath& place);

    GVStage* scene = nullptr;
    engine::Vec2 spawnPoint;
};

// The plague hospital's shooter casts, and its unit joins the tower's units
// 0.4667 s after the tap.
class SkillTowerAbilityPlagueHospital : public SkillTowerAbilityRatTower {
public:
    static SkillTowerAbilityPlagueHospital* create(GVGameObject* owner, engine::ValueMap record);
    bool startAbility() override;

    static constexpr float kReleaseDelay = 0.4667f;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerAbilityPlagueHospital() = default;

    void sendOut(const gvDataPath& place) override;
};

// The lumberjack throws "amount_whirlwind" whirlwinds along a path, each
// at least 5 nodes from the one before.
class SkillTowerAbilityLumberjack : public GVSkillTowerPathAbility {
public:
    static SkillTowerAbilityLumberjack* create(GVGameObject* owner, engine::ValueMap record);
    bool startAbility() override;
    void execAction() override;
    int getLastWhirlwindNode() const { return lastWhirlwindNode; }

    // The node of the next whirlwind in [first, last].
    int chooseWhirlwindNode(int path, int first, int last);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerAbilityLumberjack() = default;

    void throwWhirlwind(int path, bool atTarget);

    int lastWhirlwindNode = -1;
};
