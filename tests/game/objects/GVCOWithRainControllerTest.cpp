/*
 * Checks the rain_controller object: how many drops fall, when and where, and when the rain
 * leaves. Most tests hand it a recorder's record as the effect, so that each drop notes its frame
 * and position instead of showing anything; the others read the pending count or the rain's own
 * data. Drop positions follow either a ring around the object or, with destination_type 2, crowds
 * of units with the path as a fallback. The rain removes itself with its last drop, so a test that
 * reads it after that point must hold a reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AreaObjectTestSupport.h"
#include "PathFixtures.h"
#include "game/objects/GVCOWithRainController.h"

namespace {

using namespace objects_test;

class RainTest : public AreaObjectTest {
protected:
    GVCOWithRainController* rain(ValueMap extra) {
        extra.emplace("key", Value("rain_controller"));
        // Null when the record is refused or makes another class.
        return dynamic_cast<GVCOWithRainController*>(place(extra, centre));
    }
    const Vec2 centre{300, 300};
    DropRecorder recorder{"rain_test_drop", clock};
};

TEST_F(RainTest, DropsFallAtTheIntervalAndTheLastOneRemovesTheRain) {
    GVCOWithRainController* object = rain(ValueMap{{"max_effects", Value(5)},
                                                   {"delay", Value(0.5f)},
                                                   {"effect", Value(recorder.record())}});
    ASSERT_NE(object, nullptr);
    // The count is settled on creation, before a single drop has fallen.
    EXPECT_EQ(object->getPendingDrops(), 5);
    run(2.1f);
    ASSERT_EQ(recorder.drops.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Drops are due at frames 1, 31, 61, 91 and 121, give or take one for rounding; 2.1 s is
        // 126 frames.
        EXPECT_NEAR(recorder.drops[i].frame, 1 + 30 * static_cast<int>(i), 1) << "drop " << i;
    }
    EXPECT_TRUE(removed(object));
}

TEST_F(RainTest, RingDropsStartOnTheObjectThenTurnBySeventyDegrees) {
    const float width = 100.0f;
    rain(ValueMap{{"max_effects", Value(8)},
                  {"delay", Value(0.1f)},
                  {"width", Value(static_cast<int>(width))},
                  {"effect", Value(recorder.record())}});
    run(0.9f);
    ASSERT_EQ(recorder.drops.size(), 8u);
    EXPECT_EQ(recorder.drops[0].at, centre);
    // Seven steps of 70 degrees from 0. The last one, 420, wraps round to 60.
    const int angles[] = {0, 70, 140, 210, 280, 350, 60};
    for (size_t i = 1; i < 8; ++i) {
        const Vec2 d = recorder.drops[i].at - centre;
        // x = (w / 2) sin a, y = -(h / 2) cos a with h = 0.7 w.
        double angle = std::atan2(d.x, -d.y / 0.7) * 180.0 / M_PI;
        if (angle < 0) angle += 360.0;
        EXPECT_NEAR(angle, angles[i - 1], 3.0) << "drop " << i;
        const float halfWidth = std::hypot(d.x, d.y / 0.7f);
        // The ring's width is drawn anew between 15 and 15 + 99 = 114, so half of it lies between
        // 7.5 and 57, with one point of slack on each side.
        EXPECT_GE(halfWidth, 15.0f / 2.0f - 1.0f);
        EXPECT_LE(halfWidth, (15.0f + 0.99f * width) / 2.0f + 1.0f);
    }
}

TEST_F(RainTest, CertainRepeatsDoubleTheDrops) {
    GVCOWithRainController* object = rain(ValueMap{{"max_effects", Value(5)},
                                                   {"delay", Value(0.5f)},
                                                   {"chance_repeat", Value(1.0f)},
                                                   {"chance_repeat_delay", Value(0.2f)},
                                                   {"effect", Value(recorder.record())}});
    // With a chance of 1 each of the five drops is certain to repeat, and the repeats are already
    // in the count.
    EXPECT_EQ(object->getPendingDrops(), 10);
    // The last drop falls at 2.0 s and its repeat at 2.2 s. At 2.1 s the rain must still be there,
    // at 2.3 s it is gone.
    run(2.1f);
    EXPECT_FALSE(removed(object)) << "the last repeat is still to fall";
    run(0.2f);
    ASSERT_EQ(recorder.drops.size(), 10u);
    // A repeat comes 0.2 s after its drop and the next drop after 0.5 s, so the two lie side by
    // side in the list, 12 frames apart.
    for (size_t i = 0; i < 10; i += 2) {
        EXPECT_EQ(recorder.drops[i].at, recorder.drops[i + 1].at);
        EXPECT_NEAR(recorder.drops[i + 1].frame - recorder.drops[i].frame, 12, 1);
    }
    EXPECT_TRUE(removed(object));
}

TEST_F(RainTest, DamageMultipliersCompoundAndTheLastOneHolds) {
    ValueMap projectile{{"type", Value("rain_test_no_such_bullet")}, {"damage", Value(10)}};
    GVCOWithRainController* object =
        rain(ValueMap{{"max_effects", Value(5)},
                      {"delay", Value(0.5f)},
                      {"from_sky", Value(true)},
                      {"damage_multiplier", Value(ValueVector{Value(1), Value(2), Value(2)})},
                      {"proyectile", Value(projectile)}});
    // Keeps the rain readable whatever the drops do; the release at the end matches it.
    object->retain();
    const auto damage = [object] {
        // The rain writes the multiplied damage back into its own record, so it can be read there
        // without catching a bullet.
        return object->getData()["proyectile"].asValueMap()["damage"].asInt();
    };
    std::vector<int> carried;
    for (int drop = 0; drop < 4; ++drop) {
        // Half-way between two drops.
        run(drop == 0 ? 0.25f : 0.5f);
        carried.push_back(damage());
    }
    // 10 x 1 = 10, then x 2 = 20, then x 2 = 40. The list is used up at the fourth drop, and the
    // damage stays at 40 instead of doubling again.
    EXPECT_EQ(carried, (std::vector<int>{10, 20, 40, 40}));
    object->release();
}

TEST_F(RainTest, StatsDataDecidesTheCountAndTheProjectileDamage) {
    ValueMap stats{{"max_effects", Value(ValueVector{Value(2), Value(3)})},
                   {"items", Value(ValueMap{{"rock", Value(ValueMap{{"damage_min", Value(7)},
                                                                    {"damage_max", Value(9)}})}})}};
    GVCOWithRainController* object =
        rain(ValueMap{{"max_effects", Value(9)},
                      {"level", Value(2)},
                      {"stats_data", Value(stats)},
                      {"proyectile", Value(ValueMap{{"id", Value("rock")}, {"damage", Value(50)}})}});
    // The second entry of the stats list, for level 2, beats the record's own 9.
    EXPECT_EQ(object->getPendingDrops(), 3);
    const ValueMap& p = object->getData()["proyectile"].asValueMap();
    // The fixed damage of 50 has to go from the record when the stats give a range for "rock";
    // otherwise two answers would stand side by side.
    EXPECT_EQ(p.count("damage"), 0u);
    EXPECT_EQ(p.at("damage_min").asInt(), 7);
    EXPECT_EQ(p.at("damage_max").asInt(), 9);
    // No time has run, so the rain goes before any drop falls.
    object->removeSelf();
}

TEST_F(RainTest, CrowdDropsSkipUnitsNearEarlierDestinations) {
    // The two units are 400 points apart. The first drop takes the one at a; that unit is then
    // within 100 points of an earlier destination, which leaves b for the second.
    const Vec2 a(200, 300);
    const Vec2 b(600, 300);
    enemyAt(a);
    enemyAt(b);
    rain(ValueMap{{"destination_type", Value(2)},
                  {"max_effects", Value(2)},
                  {"delay", Value(0.5f)},
                  {"crowds_target", Value(ValueMap{{"min_targets", Value(1)},
                                                   {"range", Value(50)},
                                                   {"range_between_shoots", Value(100)}})},
                  {"effect", Value(recorder.record())}});
    run(0.6f);
    ASSERT_EQ(recorder.drops.size(), 2u);
    EXPECT_LT(recorder.drops[0].at.distance(a), 1.0f);
    EXPECT_LT(recorder.drops[1].at.distance(b), 1.0f) << "the unit at the first crowd is skipped";
}

// With no crowd to aim at, drops fall on usable road: never in the zones at
// either end of a path, which lie off the screen. A path of 40 nodes with
// the zones' default ten is usable from node 10 to node 30, on any lane.
TEST_F(RainTest, WithoutACrowdDropsFallOnUsablePathNodes) {
    // The stage has no units here, so not even a crowd of one can be found and each drop falls
    // back on the path.
    loadPaths({level_test::pathRecord(40)});
    rain(ValueMap{{"destination_type", Value(2)},
                  {"max_effects", Value(24)},
                  {"delay", Value(0.05f)},
                  {"crowds_target", Value(ValueMap{{"min_targets", Value(1)}, {"range", Value(50)}})},
                  {"effect", Value(recorder.record())}});
    // The last of the 24 drops is due at 23 x 0.05 = 1.15 s, well within this run.
    run(2.0f);
    ASSERT_EQ(recorder.drops.size(), 24u);
    for (const auto& drop : recorder.drops) {
        bool usable = false;
        // Both ends of the range are usable nodes. A drop passes if it is within a point of any of
        // the 21 nodes on any of the three lanes.
        for (int node = 10; node <= 30; ++node) {
            for (int lane = 0; lane < 3; ++lane) {
                usable = usable || drop.at.distance(level_test::nodePoint(lane, node)) < 1.0f;
            }
        }
        EXPECT_TRUE(usable) << "a drop at (" << drop.at.x << ", " << drop.at.y << ")";
    }
}

TEST_F(RainTest, NoDropsLeaveTheRainInPlace) {
    // Removal comes with the last drop, so a rain that has none stays until something else removes
    // it.
    GVCOWithRainController* object =
        rain(ValueMap{{"max_effects", Value(0)}, {"effect", Value(recorder.record())}});
    run(1.0f);
    EXPECT_TRUE(recorder.drops.empty());
    EXPECT_FALSE(removed(object));
}

}  // namespace
