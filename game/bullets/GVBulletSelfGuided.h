#pragma once

#include "game/bullets/GVBullet.h"

// A homing bullet: every step it re-aims at its target's hit point and flies
// straight at it, its speed growing by "aceleration" per step. It cannot
// miss a target slower than itself; a target that leaves play keeps its
// last seen point, where the bullet lands.
class GVBulletSelfGuided : public GVBullet {
public:
    GVBulletSelfGuided() = default;

    void update(float dt) override;
    void runStartAnimation() override;
    void setupMotion() override;
    void updateDestination() override;
    float getAngleToDestination() override;
    bool canHit() override;
    void loopHitAnimation() override;

    float getSpeed() const { return step; }
};
