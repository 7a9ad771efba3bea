/*
 * Each update re-aims, raises the speed, moves along the new heading and tests for arrival, where
 * it hits and ends the flight. setupMotion must have read step first, since movement and arrival
 * test both depend on it.
 */
#include "game/bullets/GVBulletSelfGuided.h"

#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Vec2;
using namespace gv_bullet_record;

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
// Slack of the arrival test, so a target standing still is reached.
constexpr float kArrivalSlack = 0.1f;
}  // namespace

void GVBulletSelfGuided::runStartAnimation() {
    startPoint = getPosition();
    GVBullet::runStartAnimation();
}

void GVBulletSelfGuided::setupMotion() {
    step = floatAt(data, "step");
    acceleration = floatAt(data, "aceleration");
}

void GVBulletSelfGuided::updateDestination() {
    if (target == nullptr) return;
    target->update(GVTarget::kLookAhead);
    destination = target->getHitPosition() + Vec2(0.0f, heightDestination);
}

float GVBulletSelfGuided::getAngleToDestination() {
    // Heading right gives 180, up 90 and left 0.
    return 180.0f - std::atan2(direction.y, direction.x) * kDegreesPerRadian;
}

bool GVBulletSelfGuided::canHit() {
    // The reach is one step of travel plus the slack, so a fast bullet does not jump past its
    // goal: speed 300 and step time 0.02 give 6.1.
    return getPosition().distance(destination) < step * stepTime + kArrivalSlack;
}

void GVBulletSelfGuided::update(float dt) {
    GVBullet::update(dt);
    if (idle || removedByHitAnimation) return;
    updateDestination();
    // Growth compounds per update: 300 with 0.01 becomes 303, then 306.03.
    step += step * acceleration;
    const Vec2 here = getPosition();
    const float angle = std::atan2(destination.y - here.y, destination.x - here.x);
    direction = Vec2(std::cos(angle), std::sin(angle)) * (step * dt);
    setPosition(here + direction);
    updateRotation();
    if (canHit()) {
        hit();
        // Skipped when the hit animation has taken over the removal.
        if (!removedByHitAnimation) removeBullet();
        return;
    }
    if (particlesOn) createParticleObject(mapAt(data, "particle"));
}

void GVBulletSelfGuided::loopHitAnimation() {
    if (animationKind == KindSprite) return;
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(createAnimateAction("hit"))) {
        runAction(engine::RepeatForever::create(loop));
    }
}
