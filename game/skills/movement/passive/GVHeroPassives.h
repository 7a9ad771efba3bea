#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// Passives written for one hero each.

// Aster, hovering idle, drops a projectile now and then on a random point
// around herself: up to "width" aside and "height_offset" above or below,
// falling from "height" over that point.
class GVSkillHeroAsterPassive : public GVSkill {
public:
    static constexpr float kFadeInTime = 0.3f;

    static GVSkillHeroAsterPassive* create(GVGameObject* owner, engine::ValueMap record);
    bool canStart() override;
    void start() override;
    void loadLevelValues() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillHeroAsterPassive() = default;
};

// Dallas's burning sprint: each time he is sent somewhere it runs his walk
// with "walk_animation_prefix" for "trail_time" seconds, or until he stops,
// laying "trail" every "seconds_between_trail" seconds. The parts named by
// "skill_available_parts" show on his body only while it is ready again.
class SkillDallasBurningPeelOut : public GVSkill {
public:
    static SkillDallasBurningPeelOut* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;
    void start() override;
    bool isSprinting() const { return active; }
    bool arePartsHidden() const { return partsHidden; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillDallasBurningPeelOut() = default;

    void setPartsHidden(bool hidden);
    void endSprint();
    void layTrail();

    float trailTime = 1.0f;
    float elapsed = 0.0f;
    bool active = false;
    float trailInterval = 1.0f;
    float trailTimer = 0.0f;
    bool partsHidden = false;
};
