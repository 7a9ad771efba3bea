/*
 * Moves a game object step by step toward a point, either straight or by steering with a bounded
 * force, and builds these movements from records. The factory finds the record's "key" among its
 * creators, and the creator allocates the movement and runs its init. Each movement reaches its
 * owner through a weak handle: once the owner is gone, moveStep does nothing and hasReachedPoint
 * answers false.
 */
#include "game/core/GVMovement.h"

#include <cmath>

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Each instantiation has the same signature, so the factory can store one creator per movement
// class in its map.
template <typename T>
GVMovement* createMovementOf(GVGameObject* owner, const ValueMap& record) {
    return engine::initAndAutorelease(
        new T(), [&](T* movement) { return movement->init(owner, record); });
}

float lengthOf(const GVMovementWithForceToAttack::Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.height * v.height);
}

GVMovementWithForceToAttack::Vec3 scaled(const GVMovementWithForceToAttack::Vec3& v, float f) {
    return {v.x * f, v.y * f, v.height * f};
}

// Cuts a vector whose length is `limit` or more down to that length.
GVMovementWithForceToAttack::Vec3 capped(const GVMovementWithForceToAttack::Vec3& v,
                                         float limit) {
    // Testing for a positive length keeps a zero vector with a zero limit from dividing 0 by 0.
    // With a limit of 500, a vector of length 1000 is scaled by 0.5.
    const float length = lengthOf(v);
    if (length > 0.0f && length >= limit) return scaled(v, limit / length);
    return v;
}

}  // namespace

bool GVMovement::init(GVGameObject* owner, const ValueMap& record) {
    owner_ = owner;
    record_ = record;
    return true;
}

float GVMovement::stepTime(const GVGameObject* owner) {
    const float dt = owner->getDeltaTime();
    return dt > 0.0f ? dt : GVStage::FIXED_STEP;
}

bool GVMovementInLine::init(GVGameObject* owner, const ValueMap& record) {
    if (!GVMovement::init(owner, record)) return false;
    const Value& value = engine::valueAt(record, "acceleration");
    acceleration_ = engine::isPresent(value) ? value.asFloat() : 0.0f;
    return true;
}

// The distance of one step: speed 60, acceleration 30 and a step of 0.5 give (60 + 15) * 0.5 =
// 37.5.
float GVMovementInLine::reach(const GVGameObject* owner) const {
    const float dt = stepTime(owner);
    return (owner->getEffectiveSpeed() + dt * acceleration_) * dt;
}

void GVMovementInLine::moveStep(const Vec2& point, float /*height*/) {
    GVGameObject* owner = getOwner();
    if (owner == nullptr) return;
    const Vec2 from = owner->getPosition();
    const float length = reach(owner);
    // An owner already on the point would step off it along +x (the angle
    // of a zero vector): it stays.
    if (from == point) {
        owner->setWalkVector(Vec2::ZERO);
        return;
    }
    // The step keeps its full length even when the point is nearer; hasReachedPoint with snap is
    // what puts the owner exactly on it.
    const float angle = std::atan2(point.y - from.y, point.x - from.x);
    const Vec2 step = Vec2(std::cos(angle), std::sin(angle)).getNormalized() * length;
    owner->setWalkVector(step);
    owner->setPosition(from + step);
}

bool GVMovementInLine::hasReachedPoint(bool snap, const Vec2& point) {
    GVGameObject* owner = getOwner();
    if (owner == nullptr) return false;
    // Arrival means less than one step plus 0.1 away: with a reach of 2, a distance of 2.05 counts
    // and 2.2 does not.
    if (!(owner->getPosition().distance(point) < reach(owner) + 0.1f)) return false;
    if (snap) owner->setPosition(point);
    return true;
}

bool GVMovementInLine::isAtDestination() {
    GVGameObject* owner = getOwner();
    // This comparison is exact, without the tolerance of hasReachedPoint, and a missing owner
    // counts as arrived.
    return owner == nullptr || owner->getPosition() == owner->getWalkTarget();
}

bool GVMovementWithForceToAttack::init(GVGameObject* owner, const ValueMap& record) {
    if (!GVMovement::init(owner, record)) return false;
    maxSpeed_ = engine::valueAt(record, "max_speed").asFloat();
    return true;
}

void GVMovementWithForceToAttack::addForce(const Vec3& value) {
    force_ = {force_.x + value.x, force_.y + value.y, force_.height + value.height};
}

void GVMovementWithForceToAttack::moveStep(const Vec2& point, float height) {
    GVGameObject* owner = getOwner();
    if (owner == nullptr) return;
    const Vec2 at = owner->getPosition();
    const Vec3 toward{point.x - at.x, point.y - at.y, height - owner->getHeight()};
    const float distance = lengthOf(toward);
    // The wanted velocity is maxSpeed_ toward the point, or zero on it, which makes the steering
    // brake. From rest with a maximum of 100, the gain asks for a force of 1000, capped to 500, so
    // the speed grows by about 16.7 in this step.
    const Vec3 desired = distance > 0.0f ? scaled(toward, maxSpeed_ / distance) : Vec3{};
    const Vec3 steer = capped(scaled({desired.x - velocity_.x, desired.y - velocity_.y,
                                      desired.height - velocity_.height},
                                     kSteerGain),
                              kMaxSteer);
    // Forces gathered since the last step join in here, after the steering cap, so only the
    // velocity cap below bounds them.
    addForce(steer);
    lastAcceleration_ = scaled(force_, kStep);
    velocity_ = {velocity_.x + lastAcceleration_.x, velocity_.y + lastAcceleration_.y,
                 velocity_.height + lastAcceleration_.height};
    velocity_ = capped(velocity_, maxSpeed_);
    owner->setHeight(owner->getHeight() + velocity_.height * kStep);
    owner->setPosition(at + Vec2(velocity_.x, velocity_.y) * kStep);
    owner->setFlippedX(velocity_.x < 0.0f);
    // Emptied so that a gathered force acts for one step only.
    force_ = {};
}

bool GVMovementWithForceToAttack::hasReachedPoint(bool /*snap*/, const Vec2& point) {
    GVGameObject* owner = getOwner();
    if (owner == nullptr) return false;
    // Height plays no part, and the margin comes from the owner's effective speed and step time,
    // not from velocity_ or kStep.
    return owner->getPosition().distance(point) <
           owner->getEffectiveSpeed() * stepTime(owner) + 0.1f;
}

GVMovementFactory::GVMovementFactory() {
    creators_.emplace("in_line", &createMovementOf<GVMovementInLine>);
    creators_.emplace("with_force_attack", &createMovementOf<GVMovementWithForceToAttack>);
}

GVMovementFactory* GVMovementFactory::getInstance() {
    static GVMovementFactory instance;
    return &instance;
}

GVMovement* GVMovementFactory::createMovement(GVGameObject* owner, const ValueMap& record) {
    const Value& key = engine::valueAt(record, "key");
    // A missing key is looked up as an empty string, which no creator is registered under, so it
    // ends in the log and null too.
    const auto creator = creators_.find(engine::isPresent(key) ? key.asString() : std::string());
    if (creator == creators_.end()) {
        engine::log("Movements: no movement is known by the key \"%s\"",
                    engine::isPresent(key) ? key.asString().c_str() : "");
        return nullptr;
    }
    return creator->second(owner, record);
}
