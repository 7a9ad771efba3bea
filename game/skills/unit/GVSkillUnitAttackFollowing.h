#pragma once

#include <cstdint>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

// The drone's own behaviour: dormant until its drones skill hands it a
// target, then it flies to its station on an ellipse around the target,
// sticks to that station as the target moves, faces the target and fires
// its "attack_skill" at it every "attack_cooldown" seconds. A lost or
// invalid target sends it back into its maker's ring, dormant again.
class GVSkillUnitAttackFollowing : public GVSkill {
public:
    enum State : int { Flying = 0, Idle = 1, OnStation = 2 };

    static GVSkillUnitAttackFollowing* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;
    void finish() override;
    bool onDeath(bool flag) override;

    virtual GVSkill* getDronsSkill() const { return dronsSkill; }
    virtual void setDronsSkill(GVSkill* skill) { dronsSkill = skill; }

    // Clears the target and goes dormant, back into the maker's ring.
    void dropTarget();
    // The station at the drone's angle on the ellipse around (x, y).
    engine::Vec2 followPointAround(float x, float y) const;

    int getState() const { return state; }
    int getAngle() const { return angle; }
    const engine::Vec2& getFollowPoint() const { return followPoint; }
    float getAttackTimer() const { return attackTimer; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAttackFollowing() = default;

    void moveStep();
    void attackStep();
    void useAttackSkill();
    bool isTargetAlive() const;

    int state = Idle;
    GVSkill* dronsSkill = nullptr;  // the maker clears it when it goes
    int angle = 0;
    engine::Vec2 followPoint;
    GVSkill* attackSkill = nullptr;  // one of the owner's own skills
    float attackTimer = 0.0f;

private:
    // The record's "ratio", asked for every step while following: read
    // again only when the record has changed.
    int followRatio() const;
    mutable int ratio_ = 0;
    mutable uint32_t ratioVersion_ = UINT32_MAX;
};
