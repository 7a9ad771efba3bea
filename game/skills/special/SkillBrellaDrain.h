#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/skills/movement/spawning/GVSkillUnitObjectsSpawner.h"
#include "game/skills/unit/GVSkillUnitAnimationMultipleTargetOnArea.h"

class GVBullet;
class GVUnit;

// Brella's drain ("brella_drain"): every valid unit in range loses a fixed
// amount as true damage, which armour and shields do not reduce; each unit
// killed this way rises 0.4 s later as a "whiskeleton" in Brella's army.
// The amount is "drain_amount" while the unit Brella raised lives, and
// "drain_amount_after_dreadfur_dies" before and after.
class SkillBrellaDrain : public GVSkillUnitAnimation {
public:
    static SkillBrellaDrain* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;

    // True when the unit was drained.
    bool drainUnit(GVUnit* unit);
    void raiseSkeleton(const engine::Vec2& at);

    int getCurrentDrainAmount() const { return currentDrainAmount; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaDrain() = default;

private:
    bool isInDrainRange(GVUnit* unit);
    // Whether the unit Brella raised still lives; true without her raising
    // skill, so that the first amount holds.
    bool raisedUnitLives() const;

    int drainAmount = 0;
    int drainAmountAfterDreadfurDies = 0;
    int currentDrainAmount = 0;
};

// Brella's area cast with a second status effect ("brella_area_healing"):
// each unit hit receives "modifier", then "modifier_2", then the area
// damage. Healing comes from the data: an ally army and healing effects.
class SkillBrellaAreaHealing : public GVSkillUnitAnimationMultipleTargetOnArea {
public:
    static SkillBrellaAreaHealing* create(GVGameObject* owner, engine::ValueMap record);

    void hitUnit(GVUnit* target) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaAreaHealing() = default;

private:
    void applyDescription(GVUnit* target, const char* key);
};

// Brella's skeleton throw ("spawner_skeletons_brella"): the objects spawner
// whose objects fly as projectiles from her hand to their spawn points, in
// list order or, with "randomize_spawn_order", in random order.
class SkillBrellaSpawnSkeletons : public GVSkillUnitObjectsSpawner {
public:
    static SkillBrellaSpawnSkeletons* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void spawnNextAtPoint() override;

    // Fires the projectile of `description` at the free point, or at the
    // path point when the free point is (0, 0); null when neither is a place.
    GVBullet* shootObject(const engine::ValueMap& description, const gvDataPath& location,
                          const engine::Vec2& point);
    engine::Vec2 getShootPosition();
    void addProjectileToLayer(GVBullet* projectile);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaSpawnSkeletons() = default;

private:
    engine::ValueMap shootPosition;
    engine::ValueMap shootPositionFlipped;
    bool randomizeSpawnOrder = false;
};
