#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"

// The house toad's eat ("house_toad_eat"): swallows up to "max_units"
// enemies inside the "range" ellipse in front of it, killing them
// outright; it starts only with at least "min_units" of them there.
// Heroes are never eaten.
class GVSkillUnitHouseToadEat : public GVSkillUnitAnimation {
public:
    static GVSkillUnitHouseToadEat* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitHouseToadEat() = default;

    int eatenArmy() const;

    engine::Vec2 rangeCenterOffset;
};

// The aerial cactus readying its missile ("aerial_cactus_missile_ready"):
// once its cast starts the cactus idles in "new_idle_animation".
class SkillAerialCactusMissileReady : public GVSkillUnitAnimation {
public:
    static SkillAerialCactusMissileReady* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillAerialCactusMissileReady() = default;
};

// The aerial cactus's missile ("aerial_cactus_missile_shoot"): a ranged
// attack after whose start the cactus idles in its "new_idle_animation".
class SkillAerialCactusMissileShoot : public GVSkillUnitAnimationRange {
public:
    static SkillAerialCactusMissileShoot* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillAerialCactusMissileShoot() = default;
};
