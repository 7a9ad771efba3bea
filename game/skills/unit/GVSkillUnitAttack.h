#pragma once

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"

// The attack of units that move by a movement of their own (pets that
// follow a parent): the owner flies to the nearest valid target, strikes it
// with a lunge while its attack animation plays, clings to it and strikes
// again for as long as the target stays valid, then hands the owner back to
// its own movement. No melee block and no projectile are involved.
class GVSkillUnitAttack : public GVSkill {
public:
    static GVSkillUnitAttack* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitAttack() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void finish() override;
    // One strike.
    void execAction() override;
    // The base filter and the "range" ellipse around the owner's target
    // position.
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    void cancelActiveCustom() override;

    void faceTarget();
    void onAttackAnimationEnd();
    void onAttackHit();

    bool isAttacking() const { return attacking; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAttack() = default;

    // The attack's ending shared by finish and cancel.
    void endAttack(bool runBaseFinish);
    void dropHitEffect();
    // The target's unit while the record still follows one.
    GVUnit* targetUnit() const;
    bool targetStaysValid(GVUnit* unit) const;

    bool attacking = false;
    int damageMin = 0;
    int damageMax = 0;
    int ignoreArmorPoints = 0;
    int damageType = 0;
    engine::ValueMap attackSound;
    GVWeak<GVGameObject> hitEffect;  // a child of the owner while the attack lasts
};
