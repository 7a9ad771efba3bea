#include <gtest/gtest.h>

#include "AnimatedAreaTestSupport.h"
#include "game/objects/GVCOEruptionAndCloud.h"
#include "game/settings/GameSettings.h"

namespace objects_test {
namespace {

class EruptionTest : public AnimatedAreaTest {
protected:
    // A body whose "run" lasts 1 s.
    CachedAnimation longRun{"objects_test_long_run", "burning_floor_run_", 1.0f};
    DropRecorder drop{"eruption_drop", clock};

    ValueMap eruption(float delay) {
        ValueMap made = drop.record();
        made["level"] = 9;
        return ValueMap{
            {"key", Value("eruption")},
            {"level", Value(3)},
            {"animations", Value(ValueMap{{"items", Value(ValueVector{longRun.item("run")})}})},
            {"fadeout", Value(0.3f)},
            {"delay_eruption", Value(delay)},
            {"eruption", Value(made)}};
    }
};

// It plays 1 s, fades 0.3 s and is gone at 1.3 s; its eruption comes at
// 0.5 s at its place and level, made from its record as it stands.
TEST_F(EruptionTest, EruptsAfterItsDelayAtItsPlaceAndLevelThenLeaves) {
    ValueMap& commons = GameSettings::getInstance()->commonsSettings;
    commons["eruption_test_definition"] = ValueMap{{"laid_under", Value(true)}};
    ValueMap record = eruption(0.5f);
    record["eruption"].asValueMap()["type"] = "eruption_test_definition";
    GVCommonObject* maker = place(record, Vec2(120, 80));
    ASSERT_NE(maker, nullptr);
    run(0.45f);
    EXPECT_TRUE(drop.drops.empty());
    run(0.1f);
    ASSERT_EQ(drop.drops.size(), 1u);
    EXPECT_EQ(drop.drops[0].at, Vec2(120, 80));
    EXPECT_EQ(drop.drops[0].record.at("level").asInt(), 3);
    EXPECT_EQ(drop.drops[0].record.count("laid_under"), 0u) << "no settings definition is laid under it";
    run(0.65f);
    EXPECT_FALSE(removed(maker));
    run(0.15f);
    EXPECT_TRUE(removed(maker));
    EXPECT_EQ(drop.drops.size(), 1u);
    commons.erase("eruption_test_definition");
}

TEST_F(EruptionTest, AnEruptionDueAfterItLeftNeverComes) {
    GVCommonObject* maker = place(eruption(2.0f), Vec2(120, 80));
    run(2.5f);
    EXPECT_TRUE(removed(maker));
    EXPECT_TRUE(drop.drops.empty());
}

using MovingCloudTest = AnimatedAreaTest;

// Reset at x 0, end at x 400, 4 s a drift: placed at x 200 it reaches the
// end in 2 s, then starts over from the reset point at the full pace.
TEST_F(MovingCloudTest, TheFirstDriftIsTimedByTheShareLeftThenWholeDriftsRepeat) {
    GVCommonObject* cloud =
        place({{"key", Value("moving_cloud")},
               {"single_frame", Value("smoke_puff.png")},
               {"reset_position", Value(ValueMap{{"x", Value(0)}, {"y", Value(500)}})},
               {"end_position", Value(ValueMap{{"x", Value(400)}, {"y", Value(520)}})},
               {"duration", Value(4.0f)}},
              Vec2(200, 500));
    ASSERT_NE(cloud, nullptr);
    struct Check {
        float after;  // seconds since the previous check
        float x;
    };
    for (const Check& c :
         {Check{1.0f, 300.0f}, Check{0.95f, 395.0f}, Check{1.05f, 100.0f}, Check{2.5f, 350.0f}}) {
        run(c.after);
        EXPECT_NEAR(cloud->getPositionX(), c.x, 4.0f) << "at " << clock / 60.0f << " s";
    }
    // The later drifts run from the reset point's height to the end's.
    EXPECT_GT(cloud->getPositionY(), 510.0f);
}

}  // namespace
}  // namespace objects_test
