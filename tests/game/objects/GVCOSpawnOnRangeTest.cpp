#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimatedAreaTestSupport.h"
#include "PathFixtures.h"
#include "game/objects/GVCOSpawnOnRange.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace objects_test {
namespace {

const Vec2 kCentre(400, 400);

class SpawnOnRangeTest : public AnimatedAreaTest {
protected:
    ValueMap spawner(ValueMap keys) {
        keys["key"] = "spawn_on_range";
        keys["object"] = drop.record();
        return keys;
    }
    // The angle in degrees of a point on a ring whose height is 0.7 of its
    // width, measured from straight below the centre towards +x.
    static double angleOf(const Vec2& at, const Vec2& centre) {
        return std::atan2(at.x - centre.x, -(at.y - centre.y) / 0.7) * 180.0 / M_PI;
    }

    DropRecorder drop{"spawn_on_range_drop", clock};
};

// Evenly on the ring: four quarter turns from a whole start within 15
// degrees of straight below, every point on the ellipse 100 wide and 70
// high (angle 0 lies 35 below the centre).
TEST_F(SpawnOnRangeTest, AnEvenRingSpacesItsObjectsByQuarterTurns) {
    for (int i = 0; i < 8; ++i) {
        drop.drops.clear();
        place(spawner({{"amount", Value(4)},
                       {"range", Value(100)},
                       {"offset", Value(20)},
                       {"spawn_in_elipse", Value(true)}}),
              kCentre);
        run(0.05f);
        ASSERT_EQ(drop.drops.size(), 4u);
        const double first = angleOf(drop.drops[0].at, kCentre);
        EXPECT_LE(std::abs(first), 15.0 + 1e-3);
        EXPECT_NEAR(first, std::round(first), 1e-3);
        for (size_t k = 0; k < 4; ++k) {
            const Vec2 d = drop.drops[k].at - kCentre;
            EXPECT_NEAR(std::pow(d.x / 50.0, 2) + std::pow(d.y / 35.0, 2), 1.0, 1e-4) << k;
            EXPECT_NEAR(
                std::remainder(angleOf(drop.drops[k].at, kCentre) - first - 90.0 * k, 360.0), 0.0,
                1e-3)
                << k;
        }
    }
}

// Irregular: each step is 48 degrees, or 53 one time in four.
TEST_F(SpawnOnRangeTest, AnIrregularRingStepsFortyEightOrFiftyThreeDegrees) {
    bool sawLong = false;
    for (int i = 0; i < 8; ++i) {
        drop.drops.clear();
        place(spawner({{"amount", Value(3)}, {"range", Value(100)}, {"offset", Value(10)}}),
              kCentre);
        run(0.05f);
        ASSERT_EQ(drop.drops.size(), 3u);
        for (size_t k = 1; k < 3; ++k) {
            const double step = std::remainder(
                angleOf(drop.drops[k].at, kCentre) - angleOf(drop.drops[k - 1].at, kCentre), 360.0);
            EXPECT_TRUE(std::abs(step - 48.0) < 1.0 || std::abs(step - 53.0) < 1.0) << step;
            sawLong = sawLong || std::abs(step - 53.0) < 1.0;
        }
    }
    EXPECT_TRUE(sawLong);
}

// With "delay" the bounds are in force; the spawner leaves 2.5 s after it
// starts, taking the objects whose delay ran past that with it. Without
// "delay" every object comes at once, whatever the bounds say.
TEST_F(SpawnOnRangeTest, ObjectsComeAfterTheirDelaysWhileTheSpawnerLasts) {
    GVCommonObject* late =
        place(spawner({{"amount", Value(30)}, {"delay", Value(0.5f)}, {"max_delay", Value(3.0f)}}),
              kCentre);
    run(2.9f);
    EXPECT_FALSE(removed(late));
    run(0.2f);
    EXPECT_TRUE(removed(late));
    const size_t spawned = drop.drops.size();
    EXPECT_GT(spawned, 0u);
    EXPECT_LT(spawned, 30u) << "delays drawn past 2.5 s never spawn";
    for (const auto& d : drop.drops) EXPECT_LE(d.frame, 3.0f * 60 + 1);
    run(1.0f);
    EXPECT_EQ(drop.drops.size(), spawned);

    drop.drops.clear();
    place(spawner({{"amount", Value(5)}, {"min_delay", Value(1.0f)}, {"max_delay", Value(2.0f)}}),
          kCentre);
    run(0.05f);
    EXPECT_EQ(drop.drops.size(), 5u);
}

// With a target the ring is centred where the target will be on its path
// 2 s later: on the middle lane, or on its own lane with
// "use_target_subpath".
TEST_F(SpawnOnRangeTest, ATargetsRingIsCentredOnItsPathTwoSecondsAhead) {
    loadPaths({level_test::pathRecord(100, level_test::zone(0, 0))});
    GVUnit* unit =
        make({{"speed", Value(40)}, {"health", Value(100)}}, 0, 0, 1, level_test::nodePoint(1, 20));
    unit->setPathPosition(gvDataPath{0, 1, 20});
    layer->addChild(unit);
    unit->resumeWalking();
    GVTarget* target = GVTarget::createWithObject(unit);
    for (const bool ownLane : {false, true}) {
        SCOPED_TRACE(ownLane ? "own lane" : "middle lane");
        drop.drops.clear();
        target->update(2.0f);
        const gvDataPath ahead = target->getCachedPredictedPathPosition();
        ASSERT_GT(ahead.node, 20);
        place(spawner({{"range", Value(0)},
                       {"spawn_in_elipse", Value(true)},
                       {"use_target_subpath", Value(ownLane)}}),
              Vec2(5, 5), target);
        run(0.05f);
        ASSERT_EQ(drop.drops.size(), 1u);
        EXPECT_EQ(drop.drops[0].at, level_test::nodePoint(ownLane ? 1 : 0, ahead.node));
    }
}

}  // namespace
}  // namespace objects_test
