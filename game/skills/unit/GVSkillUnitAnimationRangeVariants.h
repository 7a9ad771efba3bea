#pragma once

#include "game/skills/unit/GVSkillUnitAnimationRange.h"

// Ranged attacks that change one aspect of the plain one.

// Targets must also lie within a horizontal and a vertical distance window
// of the owner ("range_unit_distances"); both bounds count as inside.
class GVSkillUnitAnimationRangeOnDistances : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static GVSkillUnitAnimationRangeOnDistances* create(GVGameObject* owner,
                                                        engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool isValidTarget(GVUnit* unit) override;

protected:
    float minHorizontal = 0.0f;
    float maxHorizontal = 0.0f;
    float minVertical = 0.0f;
    float maxVertical = 0.0f;
};

// Each projectile flies from the target back to the shooter
// ("range_unit_reverse"): the target takes its damage when the projectile
// leaves, and the shooter heals by a share of that damage when a projectile
// of this skill arrives while the skill is still casting.
class GVSkillUnitAnimationRangeReverse : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static GVSkillUnitAnimationRangeReverse* create(GVGameObject* owner, engine::ValueMap record);

    using GVSkillUnitAnimationRange::onDamageReceived;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void loadLevelValues() override;
    void receiveProyectil(GVTarget* arrived) override;
    // The callback handed with each direct blow: the damage it dealt.
    void onDamageReceived(GVUnit* unit, int damage) override;
    void shootProjectile(engine::ValueMap& record, GVTarget* target, std::string positionName,
                         float damageBonus) override;
    // The modifier, then (after "delay_in") the projectile from the target.
    virtual void shootReverse(engine::ValueMap& record, GVTarget* target);

    int getLastDamage() const { return lastDamage; }

protected:
    void fireReverse(engine::ValueMap& record, GVTarget* target);

    int damageMin = 0;
    int damageMax = 0;
    int damageType = 3;
    int ignoreArmorPoints = 0;
    int lastDamage = 0;
    float revertedShare = 0.0f;
};

// Soldiers of one holder spread over the enemies ("range_with_partner"): a
// soldier takes the first candidate that no partner's same skill aims at,
// or one at random when all are taken. It always shoots one target.
class GVSkillUnitAnimationRangeWithPartner : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static GVSkillUnitAnimationRangeWithPartner* create(GVGameObject* owner,
                                                        engine::ValueMap record);

    bool findTargetsInScene() override;
};
