/*
 * Checks the movement kinds that the factory builds from a record's key, by stepping an owner with
 * a chosen speed and step time and comparing exact distances. The in-line kind is tested for step
 * length, arrival with and without snapping, and exact arrival. The force kind keeps a velocity
 * between steps, so its tests set that velocity to reach each limit, and also cover flipping,
 * height and a missing max_speed. Some tests step through the owner, others call the movement
 * directly and read the owner's position afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameplayTestSupport.h"
#include "game/core/GVMovement.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using gameplay_test::GameplayTest;

class MovementTest : public GameplayTest {
protected:
    // An object at `at` stepping every `dt`, moving at `speed`.
    GVGameObject* owner(const Vec2& at, float speed, float dt) {
        GVGameObject* object = GVGameObject::createWithData({}, at);
        object->setWalkSpeed(speed);
        object->setDeltaTime(dt);
        return object;
    }
    // The record is taken by value, so tests can pass a literal while the factory gets a named
    // map.
    static GVMovement* make(GVGameObject* owner, ValueMap record) {
        return GVMovementFactory::getInstance()->createMovement(owner, record);
    }
};

TEST_F(MovementTest, TheFactoryBuildsByKey) {
    GVGameObject* object = owner(Vec2::ZERO, 0.0f, 0.1f);
    struct Case {
        const char* key;
        bool inLine, force;
    };
    // The two casts also show that neither kind derives from the other. An unknown key and an
    // empty one both give null.
    for (const Case& c : {Case{"in_line", true, false}, Case{"with_force_attack", false, true},
                          Case{"fly", false, false}, Case{"", false, false}}) {
        GVMovement* movement = make(object, ValueMap{{"key", Value(c.key)}});
        EXPECT_EQ(dynamic_cast<GVMovementInLine*>(movement) != nullptr, c.inLine) << c.key;
        EXPECT_EQ(dynamic_cast<GVMovementWithForceToAttack*>(movement) != nullptr, c.force)
            << c.key;
        EXPECT_EQ(movement == nullptr, !c.inLine && !c.force) << c.key;
    }
    EXPECT_EQ(make(object, ValueMap{}), nullptr) << "a record without a key builds nothing";
}

TEST_F(MovementTest, InLineStepsSpeedPlusAccelerationTimesStepWithoutBuildingUp) {
    struct Case {
        const char* name;
        float acceleration;
        float expectedStep;  // (speed + acceleration x dt) x dt with speed 60, dt 0.1
    };
    for (const Case& c : {Case{"no acceleration", 0.0f, 6.0f}, Case{"accelerated", 100.0f, 7.0f}}) {
        GVGameObject* object = owner(Vec2(10, 10), 60.0f, 0.1f);
        GVMovement* movement = make(
            object, ValueMap{{"key", Value("in_line")}, {"acceleration", Value(c.acceleration)}});
        // Needed because the loop steps through the object, which uses the movement it holds.
        object->setMovement(movement);
        // The target is 100 away and three steps cover at most 21, so arrival never shortens a
        // step.
        const Vec2 point(10, 110);
        for (int step = 1; step <= 3; ++step) {
            object->moveStep(point);
            // Accelerated, each step is (60 + 100 x 0.1) x 0.1 = 7, so y goes 17, 24, 31. If the
            // gained speed were kept, the second step would be 8 and y would be 25.
            EXPECT_NEAR(object->getPosition().y, 10.0f + c.expectedStep * step, 1e-3f) << c.name;
            EXPECT_NEAR(object->getPosition().x, 10.0f, 1e-3f) << c.name;
            // The walk vector holds the distance of the last step, not a speed per second.
            EXPECT_NEAR(object->getWalkVector().y, c.expectedStep, 1e-3f) << c.name;
        }
    }
}

TEST_F(MovementTest, InLineArrivalSnapsOnlyWhenAsked) {
    for (const bool snap : {true, false}) {
        GVGameObject* object = owner(Vec2::ZERO, 60.0f, 0.1f);
        GVMovement* movement = make(object, ValueMap{{"key", Value("in_line")}});
        const Vec2 point(8, 0);
        object->setPosition(Vec2(2.5f, 0));  // 5.5 away: within one step of 6 + 0.1
        // The reach is 60 x 0.1 + 0.1 = 6.1, so 5.5 counts as arrived and 6.5 below does not.
        // Without snapping the owner stays where it is, 5.5 short.
        EXPECT_TRUE(movement->hasReachedPoint(snap, point));
        EXPECT_EQ(object->getPosition(), snap ? point : Vec2(2.5f, 0)) << "snap " << snap;
        object->setPosition(Vec2(1.5f, 0));  // 6.5 away
        EXPECT_FALSE(movement->hasReachedPoint(snap, point));
        EXPECT_EQ(object->getPosition(), Vec2(1.5f, 0));
    }
}

TEST_F(MovementTest, InLineIsAtDestinationOnlyExactlyThere) {
    GVGameObject* object = owner(Vec2(5, 5), 60.0f, 0.1f);
    GVMovement* movement = make(object, ValueMap{{"key", Value("in_line")}});
    object->setWalkTarget(Vec2(5, 5));
    EXPECT_TRUE(movement->isAtDestination());
    // 0.01 away is well within the reach that hasReachedPoint allows, but this check has no
    // tolerance: an arrival that did not snap is not at its destination.
    object->setWalkTarget(Vec2(5, 5.01f));
    EXPECT_FALSE(movement->isAtDestination());
}

class ForceMovementTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        // The walk speed is 0, so the distances in these tests come from the steering and
        // max_speed alone.
        object = owner(Vec2(100, 100), 0.0f, 0.1f);
        movement = dynamic_cast<GVMovementWithForceToAttack*>(make(
            object, ValueMap{{"key", Value("with_force_attack")}, {"max_speed", Value(300.0f)}}));
        ASSERT_NE(movement, nullptr);
    }
    static float length(const GVMovementWithForceToAttack::Vec3& v) {
        return std::sqrt(v.x * v.x + v.y * v.y + v.height * v.height);
    }
    GVGameObject* object = nullptr;
    GVMovementWithForceToAttack* movement = nullptr;
};

TEST_F(ForceMovementTest, SteeringIsCutTo500AndVelocityToMaxSpeed) {
    // At rest aiming 300 to the right: the steering force would be 3000.
    movement->moveStep(Vec2(400, 100), 0.0f);
    // The force is the wanted velocity minus the current one, times 10: (300 - 0) x 10 = 3000, cut
    // to 500. Divided by 30 it gives about 16.67, which becomes the velocity from rest; the
    // position then moves by a 30th of that, about 0.56.
    EXPECT_NEAR(length(movement->getLastAcceleration()), 500.0f / 30.0f, 1e-3f);
    EXPECT_NEAR(movement->getVelocity().x, 500.0f / 30.0f, 1e-3f);
    EXPECT_NEAR(object->getPosition().x, 100.0f + 500.0f / 900.0f, 1e-3f);

    // A steering force of exactly 800 (desired 300 right, velocity 220 right).
    movement->setVelocity({220.0f, 0.0f, 0.0f});
    movement->moveStep(Vec2(400, 100), 0.0f);
    // (300 - 220) x 10 = 800 is cut to the same 500, so the change in velocity is again about
    // 16.67.
    EXPECT_NEAR(movement->getLastAcceleration().x, 500.0f / 30.0f, 1e-3f);

    // Above the cap after the step (400 - 500 / 30): cut to exactly 300.
    movement->setVelocity({400.0f, 0.0f, 0.0f});
    movement->moveStep(Vec2(900, 100), 0.0f);
    // The force pulls back, but 400 - 16.67 = 383.33 is still too fast, so the cap on the velocity
    // is what brings it to 300.
    EXPECT_NEAR(movement->getVelocity().x, 300.0f, 1e-3f);
    EXPECT_NEAR(length(movement->getVelocity()), 300.0f, 1e-3f);
}

TEST_F(ForceMovementTest, FlipsItsOwnerWhileFlyingLeftAndRisesStraightUp) {
    movement->setVelocity({-50.0f, 0.0f, 0.0f});
    movement->moveStep(Vec2(0, 100), 0.0f);
    EXPECT_TRUE(object->isFlippedX());
    movement->setVelocity({0.0f, 0.0f, 0.0f});
    const Vec2 before = object->getPosition();
    // Aims at the owner's own position but 50 higher, so the velocity has a height part alone. The
    // flip set by the step to the left must be undone here.
    movement->moveStep(before, 50.0f);
    EXPECT_FALSE(object->isFlippedX()) << "vx 0 is not left";
    EXPECT_EQ(object->getPosition(), before);
    EXPECT_GT(object->getHeight(), 0.0f);
}

TEST_F(ForceMovementTest, WithoutMaxSpeedItNeverMoves) {
    GVMovement* still = make(object, ValueMap{{"key", Value("with_force_attack")}});
    const Vec2 before = object->getPosition();
    // Without the key the limit acts as 0. Several steps are taken, so that a velocity building up
    // slowly would show in position or height.
    for (int i = 0; i < 5; ++i) still->moveStep(Vec2(500, 500), 30.0f);
    EXPECT_EQ(object->getPosition(), before);
    EXPECT_EQ(object->getHeight(), 0.0f);
}

}  // namespace
