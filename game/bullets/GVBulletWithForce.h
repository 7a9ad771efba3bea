#pragma once

#include "engine/base/Vec3.h"
#include "game/bullets/GVBullet.h"

namespace engine {
class Sprite;
}

// A bullet steered like a small vehicle: a position with a height above the
// ground, a velocity and a steering force that brings it to its target,
// slowing down near it, after an optional initial push (the impulse). It is
// drawn at (x, y + height); a shadow on the ground follows it.
class GVBulletWithForce : public GVBullet {
public:
    // Default hit distance, in three dimensions.
    static constexpr float kArriveDistance = 10.0f;
    // Height at which the bullet starts above its ground point.
    static constexpr float kStartHeight = 20.0f;

    GVBulletWithForce() = default;
    ~GVBulletWithForce() override;

    void update(float dt) override;
    bool init(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter, int level,
              float x, float y) override;
    void addToLayer(engine::Node* layer) override;
    void runStartAnimation() override;
    void setupMotion() override;
    void updateDestination() override;
    engine::Vec2 getDestination() override;
    bool canHit() override;
    void cleanup() override;

    void steer(float dt);
    void integrate(float dt);
    // The flight position is (x, y, height); the sprite's own 3-D position
    // is the node's and stays untouched.
    void setFlightPosition(const engine::Vec3& point) { position3D = point; }
    void setFlightPositionAndSprite(const engine::Vec3& point);
    void setupImpulse();
    void applyImpulse();
    void createShadow();

    const engine::Vec3& getFlightPosition() const { return position3D; }
    const engine::Vec3& getVelocity() const { return velocity; }
    const engine::Vec3& getImpulse() const { return impulse; }
    engine::Sprite* getShadow() const { return shadow; }

private:
    void dropShadow();

    engine::Vec3 position3D;
    engine::Vec3 velocity;
    engine::Vec3 force;
    engine::Vec3 aim;
    float maxForce = 0.0f;
    float maxSpeed = 0.0f;
    float forceMultiplier = 0.0f;
    float slowingDistance = 0.0f;
    float arriveDistance = kArriveDistance;
    float impulseDuration = 0.0f;
    float impulseTimer = 0.0f;
    engine::Vec3 impulse;
    bool aimAtFloor = false;
    engine::Sprite* shadow = nullptr;  // retained; lives on the decals layer
};
