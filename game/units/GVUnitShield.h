#pragma once

class GVSkillShield;

// A unit's shield skill as the unit and the effects on it use it: a pool of
// points a blow spends before the unit's health. The unit's damage path asks
// the first of its skills that is one.
class GVUnitShield {
public:
    virtual ~GVUnitShield() = default;
    // The part of `amount` left for the unit. Never below 0 nor above
    // `amount`.
    virtual int absorbUnitDamage(int amount, float penetration) = 0;
    // Points back to the maximum, ready to be raised again.
    virtual void refillShield() = 0;
    // Points and maximum both become `value`.
    virtual void resetShieldPoints(int value) = 0;
    virtual int getShieldPoints() const = 0;
    // Takes `n` points off; a pool that drops below 1 breaks.
    virtual void damageShield(int n) = 0;
    // Adds `n` points, up to the maximum.
    virtual void addShieldPoints(int n) = 0;
    // The skill itself, for those that read its bar, maximum or phase.
    virtual GVSkillShield* asShieldSkill() = 0;
};
