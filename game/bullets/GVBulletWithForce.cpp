/*
 * Flies a bullet by forces towards a target that may move. Each update refreshes the aim, lets the
 * push and the steering add to one shared force, turns that force into velocity and a new flight
 * position, then tests for a hit. The flight position (ground point plus height) leads; the drawn
 * position is derived from it at the start of the next update. The shadow has a retain of its own,
 * given back by the hit's fade or by dropShadow.
 */
#include "game/bullets/GVBulletWithForce.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using engine::Vec3;
using namespace gv_bullet_record;

namespace {
constexpr float kAimLookAhead = 0.7f;
// The push aims where the target will be this far ahead.
constexpr float kImpulseLookAhead = 6.0f;
// Below this distance no steering is added: the velocity carries on.
constexpr float kSteeringDeadZone = 2.0f;
// The shadow sits this far below the ground point while flying.
constexpr float kShadowDrop = 10.0f;
constexpr float kShadowFade = 0.15f;

// Scales v to length `bound` when it is at least that long.
Vec3 clampLength(const Vec3& v, float bound) {
    // For (30, 40, 0) and a bound of 10 the length is 50 and the result (6, 8, 0). The second test
    // keeps a zero vector with a zero bound from dividing 0 by 0.
    const float length = v.length();
    if (length >= bound && length > 0.0f) return v * (bound / length);
    return v;
}
}  // namespace

GVBulletWithForce::~GVBulletWithForce() { dropShadow(); }

// Gives back createShadow's retain. Both cleanup and the destructor come here; the null left at
// the end makes a second call do nothing.
void GVBulletWithForce::dropShadow() {
    if (shadow == nullptr) return;
    shadow->removeFromParentAndCleanup(true);
    shadow->release();
    shadow = nullptr;
}

void GVBulletWithForce::cleanup() {
    // A bullet removed without hitting (a charged shot whose owner died)
    // takes its shadow along: the decals layer would keep it for good.
    dropShadow();
    GVBullet::cleanup();
}

bool GVBulletWithForce::init(const ValueMap& record, GVTarget* target, GVGameObject* from,
                             int bulletLevel, float x, float y) {
    if (!GVBullet::init(record, target, from, bulletLevel, x, y)) return false;
    createShadow();
    return true;
}

void GVBulletWithForce::addToLayer(engine::Node* layer) {
    GVBullet::addToLayer(layer);
    createShadow();
}

void GVBulletWithForce::runStartAnimation() {
    startPoint = getPosition();
    GVBullet::runStartAnimation();
}

void GVBulletWithForce::setupMotion() {
    maxSpeed = floatAt(data, "max_speed");
    slowingDistance = floatAt(data, "slowing_distance");
    forceMultiplier = floatAt(data, "force_multiplier");
    maxForce = floatAt(data, "max_force");
    arriveDistance = floatAt(data, "destination_distance", kArriveDistance);
    // A flying target is aimed at in the air even when the record asks for the floor.
    aimAtFloor = boolAt(data, "target_floor", false) && !(target && target->isFlying());
    setupImpulse();
    velocity = Vec3();
    force = Vec3();
    updateDestination();
}

// With no target the last aim stands and the bullet flies on to it. `aim` is the three-dimensional
// point that steering and canHit use; heightDestination raises only the drawn-space `destination`.
void GVBulletWithForce::updateDestination() {
    if (target == nullptr) return;
    target->update(kAimLookAhead);
    const Vec2 ground = target->getPosition();
    aim = Vec3(ground.x, ground.y, aimAtFloor ? 0.0f : target->getHitHeight());
    destination = aimAtFloor ? ground
                             : target->getHitPosition() + Vec2(0.0f, heightDestination);
}

Vec2 GVBulletWithForce::getDestination() {
    return Vec2(position3D.x, position3D.y + position3D.z);
}

void GVBulletWithForce::setupImpulse() {
    impulse = Vec3();
    impulseDuration = impulseTimer = 0.0f;
    if (!has(data, "impulse")) return;
    const ValueMap push = mapAt(data, "impulse");
    impulseDuration = impulseTimer = floatAt(push, "duration");
    if (target == nullptr || target->getObject() == nullptr) return;
    GVGameObject* from = shooter.get();
    const Vec2 origin = from ? from->getAnchorWorldPosition() : getPosition();
    const Vec2 predicted = target->getPredictedPosition(kImpulseLookAhead);
    Vec2 pushAim = predicted;
    if (has(push, "custom_direction")) {
        const ValueMap custom = mapAt(push, "custom_direction");
        const float cx = floatAt(custom, "x"), cy = floatAt(custom, "y");
        // A custom direction is written for a target on the right and mirrored in x otherwise.
        // With (5, 10), taking off the start height below then gives (5, 30) or (-5, 30).
        pushAim = origin.x < predicted.x ? Vec2(origin.x + cx, origin.y + cy)
                                         : Vec2(origin.x - cx, origin.y + cy);
    }
    Vec2 dir = pushAim - Vec2(origin.x, origin.y - kStartHeight);
    if (has(push, "angle")) {
        float angle = floatAt(push, "angle");
        if (boolAt(data, "angle_random_sign", false)) angle *= static_cast<float>(GVUtils::randomSign());
        // Angles are in radians. Reversing the turn for a leftward shot bends both sides alike:
        // 0.5 turns (1, 0) into (0.88, 0.48), and -0.5 turns (-1, 0) into (-0.88, 0.48).
        if (boolAt(push, "flip_angle", false) && dir.x < 0.0f) angle = -angle;
        const float c = std::cos(angle), s = std::sin(angle);
        dir = Vec2(dir.x * c - dir.y * s, dir.x * s + dir.y * c);
    }
    dir.normalize();
    if (boolAt(push, "always_up", false) && dir.y < 0.0f) dir.y = -dir.y;
    const float spread = floatAt(push, "impulse_random");
    // One random amount is added to both x and y; z takes no spread.
    const float r = spread != 0.0f ? GVUtils::randomFloat(-spread, spread) : 0.0f;
    impulse = Vec3((r + floatAt(push, "x")) * dir.x, (r + floatAt(push, "y")) * dir.y,
                   floatAt(push, "z"));
}

void GVBulletWithForce::applyImpulse() {
    if (impulseDuration <= 0.0f) return;
    // Equals timer / duration, so the push fades evenly: 1.5 left of 2 gives 0.75. steer lowers
    // the timer first, so it can be below zero here, which the next test drops.
    const float f = 1.0f - (impulseDuration - impulseTimer) / impulseDuration;
    if (f > 0.0f) force = force + impulse * f;
}

void GVBulletWithForce::setFlightPositionAndSprite(const Vec3& point) {
    position3D = point;
    setPosition(Vec2(point.x, point.y + point.z));
}

// Also sets the flight position, even for a record without a shadow: a bullet drawn at (100, 200)
// becomes ground point (100, 180) at height 20, which draws at the same place.
void GVBulletWithForce::createShadow() {
    const Vec2 drawn = getPosition();
    setFlightPositionAndSprite(Vec3(drawn.x, drawn.y - kStartHeight, kStartHeight));
    const std::string frame = stringAt(data, "shadow_frame");
    if (frame.empty()) return;
    const Vec2 ground(position3D.x, position3D.y - kStartHeight);
    // A bullet made idle and launched later gets here twice: the shadow
    // made first moves to the new place instead of staying behind.
    if (shadow) {
        shadow->setPosition(ground);
        return;
    }
    engine::Node* decals = GVUtils::getLayerByName("decals");
    shadow = engine::Sprite::createWithSpriteFrameName(frame);
    if (shadow == nullptr || decals == nullptr) {
        shadow = nullptr;
        return;
    }
    shadow->retain();
    shadow->setPosition(ground);
    decals->addChild(shadow);
}

void GVBulletWithForce::steer(float dt) {
    if (impulseTimer > 0.0f) {
        impulseTimer -= dt;
        applyImpulse();
    }
    const Vec3 toAim = aim - position3D;
    const float d = toAim.length();
    if (d > kSteeringDeadZone) {
        // With a top speed of 8 and a slowing distance of 100, a bullet 50 away wants speed 4;
        // from 100 on it wants 8.
        const float wanted =
            slowingDistance > 0.0f ? std::min(maxSpeed, maxSpeed * d / slowingDistance) : maxSpeed;
        Vec3 steering = (toAim * (wanted / d) - velocity) * forceMultiplier;
        // Only the steering is held to maxForce; the push added above is not.
        steering = clampLength(steering, maxForce);
        force = force + steering;
    }
}

void GVBulletWithForce::integrate(float dt) {
    // dt scales the force but not the step below: max_speed is a distance per update.
    velocity = clampLength(velocity + force * dt, maxSpeed);
    setFlightPosition(position3D + velocity);
    force = Vec3();
}

// More than a test: on arrival it also puts the sprite and `destination` on the target's point.
// Without a target the sprite stays where it was drawn.
bool GVBulletWithForce::canHit() {
    if ((aim - position3D).length() >= arriveDistance) return false;
    if (target) {
        const Vec2 point = aimAtFloor ? target->getPosition() : target->getHitPosition();
        setPosition(point);
        destination = point;
    }
    return true;
}

void GVBulletWithForce::update(float dt) {
    // Idle or ended by its hit animation, this kind skips even the base step the other kinds run.
    if (idle || removedByHitAnimation) return;
    GVBullet::update(dt);
    setPosition(Vec2(position3D.x, position3D.y + position3D.z));
    if (shadow) shadow->setPosition(Vec2(position3D.x, position3D.y - kShadowDrop));
    updateDestination();
    steer(dt);
    integrate(dt);
    updateRotation();
    // The hit or the removal can drop the last other reference; this one keeps the members usable
    // until the particle step is done.
    retain();
    if (canHit()) {
        // The hit's fade takes the shadow away, not the removal's clean-up.
        engine::Sprite* fading = shadow;
        shadow = nullptr;
        hit();
        if (!removedByHitAnimation) removeBullet();
        if (fading) {
            fading->runAction(engine::Sequence::create(engine::FadeOut::create(kShadowFade),
                                                       engine::RemoveSelf::create()));
            fading->release();
        }
    }
    if (particlesOn) createParticleObject(mapAt(data, "particle"));
    release();
}
