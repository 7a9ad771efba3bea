#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/uikit/GVUtils.h"

// The failed experiment's spawn shots ("failed_experiment_spawn"): at the
// cast's action the unit throws "quantity" projectiles, "spawn_step_delay"
// seconds apart, at path nodes "min_offset_spawn" to "max_offset_spawn"
// nodes ahead of or behind itself, on random lanes of its own path.
class SkillFailedExperimentSpawn : public GVSkillUnitAnimation {
public:
    static SkillFailedExperimentSpawn* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;

    void shootOne();

    const GVPathLocation& getPathLocation() const { return pathLocation; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillFailedExperimentSpawn() = default;

    GVPathLocation pathLocation;
    int quantity = 0;
    float stepDelay = 0.0f;
    int minOffset = 0;
    int maxOffset = 0;
};

// The flying sentinel ("centinel"): the owner flies to one busy tower in
// range, leaving a trail, applies "modifiers" to it on arrival, explodes
// and leaves play. The chosen tower is marked "canBeSilenced" 0 so that
// other sentinels look elsewhere; a flight that ends any other way (a
// cancel, the owner's death or removal) marks it free again.
class SkillFlyingCentinel : public GVSkill {
public:
    static SkillFlyingCentinel* create(GVGameObject* owner, engine::ValueMap record);
    ~SkillFlyingCentinel() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void cancelActiveCustom() override;
    bool forceCancel() override;
    bool onDeath(bool flag) override;
    void onOwnerRemoved() override;

    virtual bool isValidCentinelTower(GVGameObject* tower);

    void dropTrail();
    void arrive();

    GVGameObject* getTargetTower() const { return targetTower.get(); }
    bool hasArrived() const { return arrived; }
    const engine::Vec2& getDestination() const { return destination; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillFlyingCentinel() = default;

    // The tower taken by a flight still under way is free again.
    void freeTower();

    GVWeak<GVGameObject> targetTower;
    bool arrived = false;
    bool holdingTower = false;
    bool loopStarted = false;
    engine::Vec2 destination;
    float trailCooldown = 0.0f;
    float trailTimer = 0.0f;
};
