#pragma once

#include "engine/base/Value.h"
#include "game/bullets/GVBullet.h"

// An arrow, stone or shell on a parabola fixed at launch. A time parameter
// t runs from 1 at the start; the bullet stands at
//   x(t) = x0 + vx t,  y(t) = y0 + vy t + g t^2 / 2
// and the launch velocity is solved so that the curve meets the aim point
// at t = t1. The bullet hits once t + t0 >= t1, snapped onto the aim point.
class GVBulletParabole : public GVBullet {
public:
    GVBulletParabole() = default;

    // Refuses (with a log line) a record that gives no finite flight.
    bool init(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter, int level,
              float x, float y) override;
    void update(float dt) override;
    void runStartAnimation() override;
    void setupMotion() override;
    void advanceMotion(float t, float tEnd) override;
    void updateDestination() override;
    engine::Vec2 getDestination() override;
    engine::Vec2 getTravelDirection() override { return lastStep_; }
    bool canHit() override;
    void loopHitAnimation() override;

    float getNextTime() const;
    void updateScaleOnTop();

    float getTime() const { return t_; }
    float getEndTime() const { return t1_; }
    float getFlightDuration() const { return flightTime; }

    // Why a record gives no finite flight, or empty when it does.
    static const char* findFlightFault(const engine::ValueMap& record);

private:
    engine::Vec2 pointAt(float t) const;

    float t_ = 1.0f;
    float t1_ = 0.0f;
    float t0_ = 0.0f;
    float g_ = 0.0f;
    float stopParticlesAt_ = 0.0f;
    engine::Vec2 lastStep_;
    bool squashOn_ = false;
    bool squashDone_ = false;
};
