#pragma once

#include "engine/base/Value.h"
#include "game/skills/movement/GVSkillUnitAnimationSpawnObjectOnTarget.h"

// Blade Rat's screen jump ("bladerat_screen_jump_attack"): the hero leaves
// the stage for "duration" seconds, holds its target out of play while the
// "fx" and "object" play on it, hurts it once "damage_time" seconds after
// take-off and comes back. A target already in melee when the take-off
// ends is left alone and the hero lands at once.
class SkillHeroBladeRatScreenJumpAttack : public GVSkillUnitAnimationSpawnObjectOnTarget {
public:
    static SkillHeroBladeRatScreenJumpAttack* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;
    void finish() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    void cancelActiveCustom() override;

    // Puts a held target back into play and resumes it.
    void releaseTarget();

    bool isTargetHeld() const { return targetHeld; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillHeroBladeRatScreenJumpAttack() = default;

    // The timed hit on a target still alive.
    void hitTarget();
    // The hero shown and back in play with the flags it had at take-off;
    // "can_be_moved" comes again from its configuration.
    void restoreHero();

    bool savedCanBeTargeted = false;
    bool targetHeld = false;
    int damageMin = 0;
    int damageMax = 0;
};
