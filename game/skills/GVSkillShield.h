#pragma once

#include "game/skills/GVSkill.h"

// A unit's shield: points that soak up hits before the unit's health does,
// up to a maximum. A shield that broke rests for a while before it takes
// hits again.
class GVSkillShield : public GVSkill {
public:
    GVSkillShield() = default;

    // Reads "shield_points" (a level value) as both points and maximum,
    // "rest_time" (seconds a broken shield rests) and
    // "affected_by_dmg_multiplier".
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;

    // The part of `damage` that gets through. `receivedFactor` is the
    // owner's received-damage factor; it scales what the shield takes only
    // when the record says "affected_by_dmg_multiplier".
    int takeHit(int damage, float penetration, float receivedFactor = 1.0f);
    // Points back to the maximum, no rest, cooldown restarted.
    virtual void refillShield();
    // Points and maximum both become `points`.
    void setShieldPoints(int points);
    int getShieldPoints() const { return points_; }
    int getMaxShieldPoints() const { return maxPoints_; }
    bool isResting() const { return restTimer_ > 0.0f; }

private:
    int points_ = 0;
    int maxPoints_ = 0;
    float restTime_ = 0.0f;
    float restTimer_ = 0.0f;
    bool affectedByDamageFactor_ = false;
};
