#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/bullets/GVBullet.h"

// A missile that flies out to a launch point at an angle from its shooter,
// turns at a fixed rate until it faces its target (or has turned far
// enough), then homes in on it.
class GVBulletLaunchAndTurn : public GVBullet {
public:
    enum Phase : int { Launch = 0, Turn = 1, Homing = 2 };
    // Degrees per second of the turn.
    static constexpr float kTurnRate = 300.0f;
    // Distance to a point under which the missile counts as there.
    static constexpr float kArrival = 10.0f;
    // Angle to the target under which the turn ends.
    static constexpr float kFacing = 20.0f;

    GVBulletLaunchAndTurn() = default;

    void update(float dt) override;
    bool init(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter, int level,
              float x, float y) override;
    void setupMotion() override;
    void updateDestination() override;

    void updateLaunch(float dt);
    void updateTurn(float dt);
    void updateHoming(float dt);

    int getPhase() const { return phase; }
    float getSpeed() const { return step; }
    float getLaunchAngle() const { return launchAngle; }
    float getTurnRate() const { return turnRate; }
    float getTurned() const { return turned; }

private:
    void moveAlong(const engine::Vec2& stepVector);

    int phase = Launch;
    float launchAngle = 0.0f;
    float turnRate = kTurnRate;
    engine::Vec2 lastDestination;
    float turned = 0.0f;
    float maxTurn = 360.0f;
    bool flipUp = false;
};

// The hero's missile: the launch-and-turn flight with a smoke trail of
// timed puffs whose look follows the missile's current animation frame.
class GVBulletLenaMissile : public GVBulletLaunchAndTurn {
public:
    GVBulletLenaMissile() = default;

    void createParticles() override;
    void createParticleObject(const engine::ValueMap& block) override;
    void emitSmoke(engine::ValueMap smoke);

    bool isSmokeOn() const { return smokeOn; }

private:
    bool smokeOn = false;
    float smokeTimer = 0.0f;
    float smokeCooldown = 0.0f;
    int smokeZ = 0;
    float smokeSwapTimer = 0.0f;
    bool smokeAlternate = false;
    bool smokeSwapNext = false;
};
