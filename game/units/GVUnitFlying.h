#pragma once

#include "game/units/GVUnit.h"

// The units that fly (drones, bombers and the like): they show one
// continuous hover loop, their idle animation, whether they move or stand.
// Every walk or idle request ends in the idle animation, and only the first
// one after construction, activation, a skill cast or a death animation
// starts the loop; later requests leave the running loop alone.
class GVUnitFlying : public GVUnit {
public:
    void onSkillStarted() override;
    void activate() override;
    void runWalkAnimation() override;
    void runIdleAnimation() override;
    void runAnimationDeath() override;
    virtual bool isIdleLoopRunning() const { return idleLoopRunning; }
    virtual void setIdleLoopRunning(bool value) { idleLoopRunning = value; }

protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVOwnerTower* owner, int level);
    GVUnitFlying() = default;

    bool idleLoopRunning = false;
};
