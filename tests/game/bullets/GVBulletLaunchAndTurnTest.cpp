#include "FlightTestSupport.h"
#include "game/bullets/GVBulletLaunchAndTurn.h"

namespace bullets_test {
namespace {

using LaunchAndTurn = FlightTest;

ValueMap missile(ValueMap extra = {}) {
    extra["type"] = "launch_and_turn";
    if (!extra.count("launch_speed")) extra["launch_speed"] = 300;
    if (!extra.count("launch_distance")) extra["launch_distance"] = 60;
    return extra;
}

GVTarget* at(Vec2 point) { return GVTarget::createWithPosition(point, false); }

// Steps until the phase changes from `phase`; answers the seconds spent.
float timeIn(GVBulletLaunchAndTurn* bullet, int phase) {
    int count = 0;
    while (bullet->getPhase() == phase && bullet->isInitialised() && count < 1000) {
        bullet->update(GVGameplayScene::FIXED_STEP);
        ++count;
    }
    return static_cast<float>(count) * GVGameplayScene::FIXED_STEP;
}

TEST_F(LaunchAndTurn, LaunchAngleAndSpeedVaryByFifteenPercent) {
    for (int i = 0; i < 20; ++i) {
        auto* bullet = static_cast<GVBulletLaunchAndTurn*>(
            create(missile(ValueMap{{"launch_angle", Value(1.0f)}, {"launch_speed", Value(600)}}),
                   Vec2::ZERO, at(Vec2(300, 0))));
        ASSERT_NE(bullet, nullptr);
        EXPECT_GE(bullet->getLaunchAngle(), 0.85f);
        EXPECT_LE(bullet->getLaunchAngle(), 1.15f);
        EXPECT_GE(bullet->getSpeed(), 510.0f);
        EXPECT_LE(bullet->getSpeed(), 690.0f);
    }
}

TEST_F(LaunchAndTurn, TurnsUntilFacingOrUntilTheMaximumTurn) {
    struct Case {
        const char* name;
        ValueMap keys;
        float seconds;  // time spent turning
    };
    const std::vector<Case> cases = {
        // From facing away to within 20 degrees: 160 degrees at 300 a second.
        {"target behind", ValueMap{}, 160.0f / 300.0f},
        {"max turn 90", ValueMap{{"max_turn", Value(90)}}, 90.0f / 300.0f},
    };
    for (const Case& c : cases) {
        auto* bullet = static_cast<GVBulletLaunchAndTurn*>(
            create(missile(c.keys), Vec2::ZERO, at(Vec2(-400, 60))));
        ASSERT_NE(bullet, nullptr) << c.name;
        bullet->retain();
        timeIn(bullet, GVBulletLaunchAndTurn::Launch);
        ASSERT_EQ(bullet->getPhase(), GVBulletLaunchAndTurn::Turn) << c.name;
        EXPECT_NEAR(timeIn(bullet, GVBulletLaunchAndTurn::Turn), c.seconds, 0.04f) << c.name;
        EXPECT_EQ(bullet->getPhase(), GVBulletLaunchAndTurn::Homing) << c.name;
        EXPECT_TRUE(drawsAtItsPosition(bullet)) << c.name;
        timeIn(bullet, GVBulletLaunchAndTurn::Homing);
        EXPECT_FALSE(bullet->isInitialised()) << c.name << ": arrived and hit";
        bullet->release();
    }
}

TEST_F(LaunchAndTurn, TurnDirection) {
    struct Case {
        const char* name;
        ValueMap keys;
        Vec2 aim;
        float rate;
    };
    const std::vector<Case> cases = {
        {"default", ValueMap{}, Vec2(-100, 0), 300},
        {"reverse", ValueMap{{"reverse_rotation", Value(true)}}, Vec2(100, 0), -300},
        {"towards a target on the left", ValueMap{{"rotation_to_destination", Value(true)}},
         Vec2(-100, 0), -300},
        {"towards a target on the right", ValueMap{{"rotation_to_destination", Value(true)}},
         Vec2(100, 0), 300},
    };
    for (const Case& c : cases) {
        auto* bullet =
            static_cast<GVBulletLaunchAndTurn*>(create(missile(c.keys), Vec2::ZERO, at(c.aim)));
        EXPECT_FLOAT_EQ(bullet->getTurnRate(), c.rate) << c.name;
    }
}

}  // namespace
}  // namespace bullets_test
