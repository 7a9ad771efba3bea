#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// Lets a unit evade part of a melee hit. The skill registers itself on its
// owner unit; a melee attack asks it at each single-target hit (`tryDodge`)
// and, when the dodge happens, multiplies the hit by what `dodge` returns.
// A dodge plays an evasion animation and may turn into a counter-attack on
// the owner's melee partner after a delay.
class GVSkillUnitAnimationDodge : public GVSkill {
public:
    static GVSkillUnitAnimationDodge* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitAnimationDodge() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void loadLevelValues() override;
    void finish() override;

    // True when this hit is dodged; the owner's skills have then been
    // cancelled. A unit casting a skill that may not be cancelled never
    // dodges.
    bool tryDodge();
    // Starts the evasion (right after a true `tryDodge`) and answers the
    // share of the hit's damage that still lands.
    float dodge();
    // The delayed strike back at the owner's melee partner.
    void counterAttack();

    float getDamageFactor() const { return damageFactor; }

protected:
    // "hide_shadow": a plain dodge hides the shadow until it finishes.
    bool hidesShadow() const;
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationDodge() = default;

    float damageFactor = 0.0f;
    float counterChance = 0.0f;
    int counterDamageMin = 0;
    int counterDamageMax = 0;
    int damageType = 3;
};
