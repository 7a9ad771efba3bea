/*
 * Flies a missile in three phases that update() dispatches on: out to a launch point, round in a
 * turn, then straight at the aim. setupMotion() must run first, since it sets the phase, speed,
 * turn direction and the launch point held in destination. After the launch, updateDestination()
 * moves destination onto the target, and the turn and homing steps steer by it. The second class
 * keeps this flight and adds smoke puffs, timed by counters that createParticles() loads and
 * emitSmoke() runs down.
 */
#include "game/bullets/GVBulletLaunchAndTurn.h"

#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/Animate.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using namespace gv_bullet_record;

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kAimLookAhead = 0.7f;
// Launch angle and speed vary by this fraction either way.
constexpr float kLaunchSpread = 0.15f;

float degreesOf(const Vec2& v) { return std::atan2(v.y, v.x) * kDegreesPerRadian; }

// Gives a vector of exactly the given length, not capped at the distance to the point. Equal
// points give angle 0, so the vector then points along +x.
Vec2 towards(const Vec2& from, const Vec2& to, float length) {
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    return Vec2(std::cos(angle), std::sin(angle)) * length;
}
}  // namespace

bool GVBulletLaunchAndTurn::init(const ValueMap& record, GVTarget* aim, GVGameObject* from,
                                 int bulletLevel, float x, float y) {
    if (!GVBullet::init(record, aim, from, bulletLevel, x, y)) return false;
    flipUp = boolAt(data, "has_up", false);
    return true;
}

void GVBulletLaunchAndTurn::setupMotion() {
    phase = Launch;
    turned = 0.0f;
    const float angle = floatAt(data, "launch_angle");
    // The angle is in radians, as it goes straight into cos and sin below; 1.0 gives a launch
    // between 0.85 and 1.15.
    launchAngle = GVUtils::randomRange((1.0f - kLaunchSpread) * angle, (1.0f + kLaunchSpread) * angle);
    step = floatAt(data, "launch_speed") * GVUtils::randomRange(1.0f - kLaunchSpread, 1.0f + kLaunchSpread);
    const float distance = floatAt(data, "launch_distance");
    const Vec2 here = getPosition();
    const Vec2 aimPoint = target ? target->getHitPosition() : here;
    const bool targetLeft = aimPoint.x < here.x;
    const float dx = std::cos(launchAngle) * distance;
    const float dy = std::sin(launchAngle) * distance;
    // The launch point is mirrored to the left only when the record allows it and the aim lies on
    // that side: from x 100 with dx 50 it is then 50, otherwise 150.
    destination = boolAt(data, "launch_to_destination", false) && targetLeft
                      ? Vec2(here.x - dx, here.y + dy)
                      : Vec2(here.x + dx, here.y + dy);
    if (boolAt(data, "rotation_to_destination", false)) {
        turnRate = targetLeft ? -kTurnRate : kTurnRate;
    } else {
        turnRate = boolAt(data, "reverse_rotation", false) ? -kTurnRate : kTurnRate;
    }
    lastDestination = aimPoint + Vec2(0.0f, heightDestination);
    maxTurn = floatAt(data, "max_turn", 360.0f);
    playSound(stringAt(data, "release_sound"), false);
}

void GVBulletLaunchAndTurn::updateDestination() {
    if (target == nullptr) return;
    target->update(kAimLookAhead);
    if (target->getObject() == nullptr) {
        // The target left play: fly on to where it was last seen.
        if (phase != Launch) destination = lastDestination;
        return;
    }
    // During the launch destination still holds the launch point, so a call in that phase must not
    // overwrite it. lastDestination is refreshed along with it, ready for the frame when the
    // target has no object any more.
    if (phase != Launch) {
        destination = target->getHitPosition() + Vec2(0.0f, heightDestination);
        lastDestination = destination;
    }
}

void GVBulletLaunchAndTurn::moveAlong(const Vec2& stepVector) {
    direction = stepVector;
    setPosition(getPosition() + stepVector);
    if (flipUp) setFlippedY(stepVector.x < 0.0f);
    setRotation(360.0f - degreesOf(stepVector));
    if (particlesOn) createParticleObject(mapAt(data, "particle"));
}

void GVBulletLaunchAndTurn::update(float dt) {
    GVBullet::update(dt);
    if (idle || removedByHitAnimation || !initialised) return;
    if (phase == Launch) {
        updateLaunch(dt);
        return;
    }
    updateDestination();
    if (phase == Turn) {
        updateTurn(dt);
    } else {
        updateHoming(dt);
    }
}

void GVBulletLaunchAndTurn::updateLaunch(float dt) {
    direction = towards(getPosition(), destination, step * dt);
    setPosition(getPosition() + direction);
    setRotation(360.0f - degreesOf(direction));
    if (particlesOn) createParticleObject(mapAt(data, "particle"));
    if (getPosition().distance(destination) < kArrival) phase = Turn;
}

// Rotates the previous step vector instead of building a new one, so the steps keep the length
// they had when the launch ended. At 300 degrees per second a frame of 1/60 s turns it by 5
// degrees.
void GVBulletLaunchAndTurn::updateTurn(float dt) {
    const float delta = turnRate * dt;
    turned += delta;
    const float radians = delta / kDegreesPerRadian;
    const float c = std::cos(radians), s = std::sin(radians);
    moveAlong(Vec2(direction.x * c - direction.y * s, direction.x * s + direction.y * c));
    if (target && target->getObject() == nullptr) updateDestination();
    const Vec2 toAim = destination - getPosition();
    float off = std::fabs(degreesOf(direction) - degreesOf(toAim));
    // Takes the short way round the circle: headings of 175 and -175 differ by 350, which becomes
    // 10 and ends the turn.
    if (off > 180.0f) off = 360.0f - off;
    if (off < kFacing || std::fabs(turned) > maxTurn) phase = Homing;
}

void GVBulletLaunchAndTurn::updateHoming(float dt) {
    moveAlong(towards(getPosition(), destination, step * dt));
    if (getPosition().distance(destination) < kArrival) {
        // Keeps the object alive through hit(), because removedByHitAnimation is read after it.
        retain();
        hit();
        if (!removedByHitAnimation) removeBullet();
        release();
    }
}

namespace {
// The tag of the travel loop the base runs.
constexpr int kTravelActionTag = 123;

// The smoke's look for each frame of the missile's travel animation: the
// frames show the missile at different angles, and the smoke matches them.
const char* smokeSubtype(int frame) {
    const auto in = [frame](int first, int last) { return frame >= first && frame <= last; };
    if (in(13, 15) || in(30, 32)) return "1";
    if (in(16, 18) || in(33, 34)) return "2";
    // Frames 13 to 18 are claimed by the tests above, so this one adds just 10 to 12 and 19 to the
    // early frames; the order of the tests matters. Frames that no range covers, such as 0 and 28,
    // give "6".
    if (in(10, 19) || in(1, 2)) return "3";
    if (in(20, 25) || in(3, 6)) return "4";
    if (in(26, 27) || in(7, 9)) return "5";
    return "6";
}
}  // namespace

void GVBulletLenaMissile::createParticles() {
    GVBullet::createParticles();
    const ValueMap block = mapAt(data, "particle");
    if (!has(block, "smoke")) {
        smokeOn = false;
        return;
    }
    const ValueMap smoke = mapAt(block, "smoke");
    smokeOn = true;
    smokeCooldown = floatAt(smoke, "cooldown");
    smokeTimer = floatAt(smoke, "delay");
    smokeZ = intAt(smoke, "z");
    smokeSwapTimer = floatAt(smoke, "delay_swap");
    smokeAlternate = boolAt(smoke, "has_intercalate", false);
    smokeSwapNext = false;
}

void GVBulletLenaMissile::createParticleObject(const ValueMap& block) {
    GVBullet::createParticleObject(block);
    if (!has(block, "smoke")) return;
    ValueMap smoke = mapAt(block, "smoke");
    int frame = 0;
    if (auto* loop = dynamic_cast<engine::RepeatForever*>(getActionByTag(kTravelActionTag))) {
        if (auto* animate = dynamic_cast<engine::Animate*>(loop->getInnerAction())) {
            frame = static_cast<int>(animate->getCurrentFrameIndex());
        }
    }
    ValueMap object = mapAt(smoke, "object");
    // object is a local copy, so it has to be stored back into smoke for emitSmoke() to see the
    // subtype; object_swap keeps its own. If no animation is found, the frame stays 0.
    object["subtype"] = smokeSubtype(frame);
    smoke["object"] = object;
    emitSmoke(smoke);
}

void GVBulletLenaMissile::emitSmoke(ValueMap smoke) {
    if (!isVisible() || !smokeOn) return;
    smokeTimer -= stepTime;
    if (smokeSwapTimer > 0.0f) smokeSwapTimer -= stepTime;
    // With a cooldown of 0.04 and steps of 1/60 s, the next puff comes on the third call after the
    // last one. The swap timer counts down above this return, so it also runs between puffs.
    if (smokeTimer > 0.0f) return;
    ValueMap object = mapAt(smoke, "object");
    if (has(smoke, "object_swap")) {
        // When alternating, the first puff uses object, the next object_swap, and so on. Otherwise
        // object_swap takes over once delay_swap has run out.
        if (smokeAlternate) {
            if (smokeSwapNext) {
                object = mapAt(smoke, "object_swap");
                smokeSwapNext = false;
            } else {
                smokeSwapNext = true;
            }
        } else if (smokeSwapTimer <= 0.0f) {
            object = mapAt(smoke, "object_swap");
        }
    }
    Vec2 away = -getTravelDirection();
    away.normalize();
    const Vec2 at = getPosition() + away * floatAt(smoke, "offset");
    const float angle = boolAt(smoke, "random_rotated", false) ? GVUtils::randomUnit()
                                                               : getParticleAngle(smoke);
    spawnColorGradedObject(smokeZ, object, idle ? getParent() : nullptr, at, angle);
    smokeTimer = smokeCooldown;
    // Limits the trail to a single puff: smokeOn then stays false until createParticles() reads
    // the block again.
    if (boolAt(smoke, "is_init_particle", false)) smokeOn = false;
}
