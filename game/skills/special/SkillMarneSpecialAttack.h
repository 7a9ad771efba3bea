#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"

// Marne's attack ("marne_range_attack"): each cast rolls once whether it
// fires the bouncing projectile ("bounce_proyectile", with the chance
// "bounce_chance") or the plain one ("proyectile"); every volley and extra
// shot of that cast keeps the choice.
class SkillMarneSpecialAttack : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static SkillMarneSpecialAttack* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;
    void execAction() override;

    // The record key the current cast shoots.
    const std::string& getProjectileKey() const { return projectileKey; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillMarneSpecialAttack() = default;

private:
    std::string projectileKey;
};

// The hoverbike ("hoverbike"): its shots fall onto the target from above
// the screen, or from "offset_position_target" off the target's hit point.
// A "sound_loop" plays while the skill is active, and every volley leaves
// the "indicator" objects at the target.
class SkillHoverbike : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static SkillHoverbike* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;
    void execAction() override;
    engine::Vec2 getShootPosition(std::string positionName) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillHoverbike() = default;
};
