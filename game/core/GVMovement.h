#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"

class GVGameObject;

// The movement component of a game object: how it takes one step toward a
// point and when it has arrived. The base moves nothing.
class GVMovement : public engine::Ref {
public:
    virtual bool init(GVGameObject* owner, const engine::ValueMap& record);
    // Moves the owner one simulation step toward `point`; `height` is the
    // height the step aims at, for movements that fly.
    virtual void moveStep(const engine::Vec2& /*point*/, float /*height*/) {}
    // Whether the owner is close enough to `point` to count as arrived; with
    // `snap` a movement that answers true may place the owner exactly on it.
    virtual bool hasReachedPoint(bool /*snap*/, const engine::Vec2& /*point*/) { return false; }
    // Whether the owner already stands on its walk destination.
    virtual bool isAtDestination() { return true; }

    GVGameObject* getOwner() const { return owner_.get(); }
    const engine::ValueMap& getRecord() const { return record_; }

protected:
    GVMovement() = default;
    // The owner's simulation step, the fixed step before its first update.
    static float stepTime(const GVGameObject* owner);

    GVWeak<GVGameObject> owner_;
    engine::ValueMap record_;
};

// Walks straight toward the point at the owner's effective speed plus
// "acceleration" x step time; the speed does not build up between steps.
class GVMovementInLine : public GVMovement {
public:
    bool init(GVGameObject* owner, const engine::ValueMap& record) override;
    void moveStep(const engine::Vec2& point, float height) override;
    bool hasReachedPoint(bool snap, const engine::Vec2& point) override;
    bool isAtDestination() override;

    float getAcceleration() const { return acceleration_; }

private:
    float reach(const GVGameObject* owner) const;

    float acceleration_ = 0.0f;
};

// Steers the owner in three dimensions (x, y and its height) toward the
// point with a bounded force, its velocity capped at "max_speed". It steps
// in thirtieths of a second whatever the frame time, and faces the owner
// the way it flies.
class GVMovementWithForceToAttack : public GVMovement {
public:
    struct Vec3 {
        float x = 0.0f;
        float y = 0.0f;
        float height = 0.0f;
    };
    static constexpr float kStep = 1.0f / 30.0f;
    static constexpr float kMaxSteer = 500.0f;
    static constexpr float kSteerGain = 10.0f;

    bool init(GVGameObject* owner, const engine::ValueMap& record) override;
    void moveStep(const engine::Vec2& point, float height) override;
    bool hasReachedPoint(bool snap, const engine::Vec2& point) override;

    float getMaxSpeed() const { return maxSpeed_; }
    const Vec3& getVelocity() const { return velocity_; }
    void setVelocity(const Vec3& value) { velocity_ = value; }
    const Vec3& getLastAcceleration() const { return lastAcceleration_; }
    // Force gathered for the next step, added to the steering force.
    void addForce(const Vec3& value);

private:
    float maxSpeed_ = 0.0f;
    Vec3 velocity_;
    Vec3 force_;
    Vec3 lastAcceleration_;
};

// Makes movement components from a record's "key": "in_line" and
// "with_force_attack".
class GVMovementFactory {
public:
    using Creator = std::function<GVMovement*(GVGameObject*, const engine::ValueMap&)>;

    static GVMovementFactory* getInstance();
    // An autoreleased movement for `owner`, or null for a key it does not
    // know.
    GVMovement* createMovement(GVGameObject* owner, const engine::ValueMap& record);

private:
    GVMovementFactory();

    std::map<std::string, Creator> creators_;
};
