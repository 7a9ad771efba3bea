/*
 * Flies bullets of type "with_force", which are steered in three dimensions, and checks their
 * speed, their arrival and the push of an impulse. The flight position holds the ground point in x
 * and y and the height in z, while a start point given in two dimensions has the height added to
 * its y. The tests advance time with fly and compare flight position and velocity before and
 * after.
 */
#include <cmath>

#include "FlightTestSupport.h"
#include "game/bullets/GVBulletWithForce.h"

namespace bullets_test {
namespace {

using Steered = FlightTest;

// The defaults are filled in only where the key is absent, so a multiplier of 0 given by a test
// stays 0.
ValueMap steered(ValueMap extra = {}) {
    extra["type"] = "with_force";
    if (!extra.count("force_multiplier")) extra["force_multiplier"] = 1;
    if (!extra.count("max_force")) extra["max_force"] = 1000;
    return extra;
}

TEST_F(Steered, SaturatedSteeringMovesMaxSpeedUnitsPerStep) {
    auto* bullet = static_cast<GVBulletWithForce*>(
        create(steered(ValueMap{{"max_speed", Value(5)}, {"force_multiplier", Value(100)}}),
               Vec2(0, 20),
               GVTarget::createWithPosition(Vec2(1000, 0), false)));
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getFlightPosition(), engine::Vec3(0, 0, 20))
        << "the drawn point is 20 above the ground point";
    // Half a second lets the speed reach its limit. The single frame measured after it must then
    // cover 5 units, as the limit counts per step and not per second.
    fly(bullet, 0.5f);
    const engine::Vec3 before = bullet->getFlightPosition();
    fly(bullet, 1.0f / 60);
    EXPECT_NEAR((bullet->getFlightPosition() - before).length(), 5.0f, 1e-3f);
    EXPECT_NEAR(bullet->getVelocity().length(), 5.0f, 1e-3f);
    EXPECT_TRUE(drawsAtItsPosition(bullet));
}

TEST_F(Steered, HitsOnlyWithinTheArriveDistanceInThreeDimensions) {
    // On the ground the aim is 8 units away, but the bullet flies 20 high:
    // it must come down before it hits.
    auto* bullet = static_cast<GVBulletWithForce*>(
        create(steered(ValueMap{{"max_speed", Value(1)}, {"damage", Value(5)}}), Vec2(0, 28),
               GVTarget::createWithPosition(Vec2(0, 0), false)));
    bullet->retain();
    // The start's y of 28 is 8 on the ground plus a height of 20, so the real distance is sqrt(8^2
    // + 20^2), about 21.5. One step of at most 1 unit cannot bring that below 10.
    fly(bullet, 1.0f / 60);
    EXPECT_TRUE(bullet->isInitialised());
    EXPECT_TRUE(areas.empty());
    // At 1 unit per step the bullet needs at least 12 steps to come within 10 units; one second
    // gives it 60.
    fly(bullet, 1.0f);
    EXPECT_FALSE(bullet->isInitialised());
    ASSERT_EQ(areas.size(), 1u);
    const engine::Vec3 end = bullet->getFlightPosition();
    EXPECT_LT(std::sqrt(end.x * end.x + end.y * end.y + end.z * end.z), 10.0f);
    EXPECT_EQ(bullet->getPosition(), Vec2(0, 0)) << "placed on the aim point";
    bullet->release();
}

TEST_F(Steered, ImpulsePushesHardestFirstAndStopsAfterItsDuration) {
    GVUnit* unit = enemy(Vec2(300, 0));
    const ValueMap push{{"duration", Value(0.5f)}, {"x", Value(60)}, {"y", Value(60)},
                        {"z", Value(0)}, {"always_up", Value(true)}};
    // A force multiplier of 0 takes the steering away, so the speed gained below comes from the
    // impulse.
    auto* bullet = static_cast<GVBulletWithForce*>(
        create(steered(ValueMap{{"max_speed", Value(100)}, {"force_multiplier", Value(0)},
                                {"impulse", Value(push)}}),
               Vec2(0, 20), GVTarget::createWithObject(unit)));
    ASSERT_NE(bullet, nullptr);
    EXPECT_GE(bullet->getImpulse().y, 0.0f) << "always up";
    std::vector<float> gains;
    // Forty frames of 1/60 s last 0.67 s and the push ends at 0.5 s, after 30 of them. Samples 0,
    // 10 and 25 therefore lie within the push and sample 35 after it.
    for (int i = 0; i < 40; ++i) {
        const float before = bullet->getVelocity().length();
        fly(bullet, 1.0f / 60);
        gains.push_back(bullet->getVelocity().length() - before);
    }
    EXPECT_GT(gains[0], gains[10]);
    EXPECT_GT(gains[10], gains[25]);
    EXPECT_NEAR(gains[35], 0.0f, 1e-4f) << "no push after 0.5 s";
}

}  // namespace
}  // namespace bullets_test
