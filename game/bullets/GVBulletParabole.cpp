/*
 * Moves a bullet along a parabola that is solved from its start and aim points and then walked by
 * a growing time value. init() turns away records that could not land before the base class sees
 * them. setupMotion() must come before updateDestination(), which needs startPoint, t1_, g_ and
 * flightTime to solve the velocity it keeps in direction. update() places the bullet at the
 * current time, tests for the hit, and only then advances the time.
 */
#include "game/bullets/GVBulletParabole.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using namespace gv_bullet_record;

namespace {

// One factor (1 + r), r drawn from [-v, v].
float variation(const ValueMap& block, const char* key) {
    const float v = floatAt(block, key);
    // A v of 0.1 gives a factor between 0.9 and 1.1; 0 leaves the value as it is.
    return v == 0.0f ? 1.0f : 1.0f + GVUtils::randomRange(-v, v);
}

}  // namespace

const char* GVBulletParabole::findFlightFault(const ValueMap& record) {
    if (!has(record, "t1") && floatAt(record, "t_interval") <= 0.0f) {
        return "neither \"t1\" nor a positive \"t_interval\"";
    }
    if (floatAt(record, "step") <= 0.0f) return "a \"step\" that is not positive";
    // t stops growing once it passes t1; a negative margin asks for more.
    if (floatAt(record, "t0_condition") < 0.0f) return "a negative \"t0_condition\"";
    return "";
}

bool GVBulletParabole::init(const ValueMap& record, GVTarget* aim, GVGameObject* shooterObject,
                            int bulletLevel, float x, float y) {
    if (const char* fault = findFlightFault(record); *fault != '\0') {
        engine::log("Parabolic bullet refused: its record has %s, so it would never land",
                    fault);
        return false;
    }
    if (!GVBullet::init(record, aim, shooterObject, bulletLevel, x, y)) return false;
    if (boolAt(data, "flip_on_y", false) && getPositionX() < destination.x) setFlippedY(true);
    squashOn_ = has(data, "scale_on_top");
    // The squash is for short shots only: a start at or beyond the block's distance switches it
    // off.
    if (squashOn_ &&
        getPosition().distance(destination) >= floatAt(mapAt(data, "scale_on_top"), "distance")) {
        squashOn_ = false;
    }
    squashDone_ = false;
    return true;
}

void GVBulletParabole::runStartAnimation() {
    startPoint = getPosition();
    t_ = 1.0f;
    GVBullet::runStartAnimation();
}

void GVBulletParabole::setupMotion() {
    // An idle bullet is launched from wherever its shooter moved it: the
    // curve starts there.
    startPoint = getPosition();
    t_ = 1.0f;
    t0_ = floatAt(data, "t0_condition");
    if (has(data, "t1")) {
        t1_ = floatAt(data, "t1");
    } else {
        const Vec2 aim = target ? target->getPosition() : getPosition();
        // Longer shots take more t: 300 units with an interval of 10 give a t1 of 30.
        // findFlightFault() has already made sure that this divisor is positive.
        t1_ = aim.distance(getPosition()) / floatAt(data, "t_interval");
    }
    g_ = floatAt(data, "g");
    step = floatAt(data, "step");
    acceleration = floatAt(data, "aceleration");
    stopParticlesAt_ = floatAt(data, "stop_particle_on");
    if (has(data, "randomize_parabole")) {
        const ValueMap block = mapAt(data, "randomize_parabole");
        t0_ *= variation(block, "t0_condition_variation");
        t1_ *= variation(block, "t1_variation");
        g_ *= variation(block, "g_variation");
        step *= variation(block, "step_variation");
        acceleration *= variation(block, "aceleration_variation");
    }
    // Worked out after the random factors so that the aim prediction uses this shot's own values:
    // t1 30 at step 60 is 0.5 s. Acceleration is not counted.
    flightTime = t1_ / step;
}

void GVBulletParabole::updateDestination() {
    if (target == nullptr) return;
    target->update(flightTime);
    Vec2 aim = target->getPosition();
    GVUnit* unit = target->getObject();
    // With towardsUnit set but no unit left, the choice falls through to the floor and centre
    // flags, and failing those to the target's own position.
    if (towardsUnit && unit) {
        aim = unit->isMoving()
                  ? unit->predictPointAlongLane(-1, flightTime) + Vec2(0.0f, target->getHitHeight())
                  : unit->getHitPosition();
    } else if (towardsFloor) {
        aim = target->getCachedPredictedPosition();
    } else if (towardsCenter) {
        aim = target->getPredictedPathCenterPosition();
    }
    if (has(data, "random_target_offset_radius")) {
        const float radius =
            GVUtils::randomRange(0.0f, floatAt(data, "random_target_offset_radius"));
        const auto points = GVUtils::randomPointsOnArc(1, 0, 6, radius, Vec2::ZERO);
        if (!points.empty()) aim += points.front();
    }
    aim.y += heightDestination;
    destination = aim;
    // Here direction is a velocity per unit of t. From (0, 0) to (100, 20) with t1 10 and g -2 it
    // is (10, 12), and pointAt(10) gives y = 120 - 100 = 20, the aim again.
    direction.x = (aim.x - startPoint.x) / t1_;
    direction.y = (aim.y - startPoint.y - 0.5f * g_ * t1_ * t1_) / t1_;
}

Vec2 GVBulletParabole::pointAt(float t) const {
    return Vec2(startPoint.x + direction.x * t,
                startPoint.y + direction.y * t + 0.5f * g_ * t * t);
}

// step is scaled by the frame time, while acceleration adds a share of t on each call: t 10, step
// 60, 1/60 s and 0.05 give 10 + 1 + 0.5 = 11.5.
float GVBulletParabole::getNextTime() const { return t_ + step * stepTime + t_ * acceleration; }

void GVBulletParabole::advanceMotion(float /*t*/, float /*tEnd*/) { t_ = getNextTime(); }

// Gives the next point on the curve rather than the landing point, which stays in the destination
// field.
Vec2 GVBulletParabole::getDestination() { return pointAt(getNextTime()); }

// Not a plain test: when it succeeds it also moves the bullet onto destination, unless hitOnLaunch
// is set. With t1 30 and t0 2 it succeeds from t 28 on.
bool GVBulletParabole::canHit() {
    if (t_ + t0_ < t1_) return false;
    if (!hitOnLaunch) setPosition(destination);
    return true;
}

void GVBulletParabole::update(float dt) {
    GVBullet::update(dt);
    if (idle || removedByHitAnimation) return;
    if (!hitOnLaunch) {
        const Vec2 next = pointAt(t_);
        // Taken before setPosition(), or the difference would be zero and getTravelDirection()
        // would have no heading to give.
        lastStep_ = next - getPosition();
        setPosition(next);
        updateRotation();
    }
    if (canHit() || hitOnLaunch) {
        hit();
        if (!removedByHitAnimation) removeBullet();
        return;
    }
    if (t_ < t1_) advanceMotion(t_, t1_);
    if (particlesOn && (stopParticlesAt_ == 0.0f || stopParticlesAt_ > t_)) {
        createParticleObject(mapAt(data, "particle"));
    }
    updateScaleOnTop();
}

void GVBulletParabole::updateScaleOnTop() {
    // squashDone_ lets the sequence start once; without it each later frame would start another.
    // The squash and the return take one scale_time each.
    if (!squashOn_ || squashDone_) return;
    const ValueMap block = mapAt(data, "scale_on_top");
    if (!(floatAt(block, "t") < t_)) return;
    const float duration = floatAt(block, "scale_time");
    runAction(engine::Sequence::create(
        engine::ScaleTo::create(duration, floatAt(block, "scale_min"), 1.0f),
        engine::ScaleTo::create(duration, 1.0f, 1.0f)));
    squashDone_ = true;
}

void GVBulletParabole::loopHitAnimation() {
    if (animationKind == KindSprite) return;
    // Only an interval action is repeated; any other result, null included, leaves the bullet
    // without a loop.
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(createAnimateAction("hit"))) {
        runAction(engine::RepeatForever::create(loop));
    }
}
