#pragma once

#include "engine/base/Value.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"

// The sniper assassin ("sniper_assassin_range"): each loop of a cast aims at
// the next target of its list (the one at the loop's index, or the next
// living one after it), one "proyectile" shot per shoot side. When a new
// series of shots begins, every partner on the same holder named by
// "unit_event" plays its "assassin_animation" skill.
class SkillSniperAssassinRange : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static SkillSniperAssassinRange* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;
    void execAction() override;
    void refreshLevelValues() override;
    void playNextAnimation() override;
    void flipTowardTarget() override;
    void getAngleAnimationName() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillSniperAssassinRange() = default;

private:
    // The first living record of the list from the loop's index on.
    GVTarget* loopTarget() const;
    void triggerPartners();
};

// Viper's attack ("viper_range_attack"): a roll against "special_chance"
// makes a cast the special attack, with the "Special" animation keys, its
// own start sound and "special_proyectile_adds" added to the projectile.
class SkillViperRangeAttack : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static SkillViperRangeAttack* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;
    void execAction() override;

    bool isSpecialAttack() const { return specialAttack; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillViperRangeAttack() = default;

private:
    bool specialAttack = false;
};
