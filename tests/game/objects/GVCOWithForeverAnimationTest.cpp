/*
 * Checks the fx_repeat_forever object: whom its ticks reach, how long it pauses between cycles,
 * how it blinks, and how many times a cycle plays its loop. The fixture's builder places one with
 * a probe modifier on a one-second tick, and the tests count how often each unit received it.
 * Where the object draws at random, a test either narrows the range to a single value or samples
 * often enough to see the spread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "AnimatedAreaTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/objects/GVCOWithForeverAnimation.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using namespace objects_test;

class ForeverAnimationTest : public AnimatedAreaTest {
protected:
    // A fire at (300, 300), 100 wide, that hands out the probe every
    // second, with `extra` on top.
    GVCOWithForeverAnimation* fire(ValueMap extra) {
        // These are defaults: keys already in `extra` stay as the test set them.
        extra.emplace("key", Value("fx_repeat_forever"));
        extra.emplace("range", Value(100));
        extra.emplace("tick_time", Value(1.0f));
        extra.emplace("modifier_tick", probe());
        // A refused record and an object of another class both come back as null, which the tests
        // assert against.
        return dynamic_cast<GVCOWithForeverAnimation*>(place(extra, Vec2(300, 300)));
    }
};

TEST_F(ForeverAnimationTest, MaxUnitsGivesTheFirstUnitsInRangeEachTick) {
    std::vector<GVUnit*> units;
    // Units stand at x = 280 to 320, all within the 50 points that a width of 100 reaches to
    // either side. So the limit alone decides who is left out.
    for (int i = 0; i < 5; ++i) units.push_back(enemyAt(Vec2(280.0f + 10.0f * i, 300)));
    GVCOWithForeverAnimation* object = fire(ValueMap{{"max_units", Value(2)}});
    ASSERT_NE(object, nullptr);
    // Two ticks fit in, the first a full second after the start. The same two units get both; the
    // limit does not move on to others.
    run(2.1f);
    const std::vector<int> expected{2, 2, 0, 0, 0};
    for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(timesApplied(units[i]), expected[i]) << i;
    EXPECT_FALSE(removed(object)) << "it stays until someone removes it";
}

TEST_F(ForeverAnimationTest, FlyingFalseSkipsFlyers) {
    // Both stand well inside the range, so the flying flag is what separates them.
    GVUnit* flyer = enemyAt(Vec2(300, 300), ValueMap{{"flying", Value(true)}});
    GVUnit* walker = enemyAt(Vec2(310, 300));
    ASSERT_NE(fire(ValueMap{{"flying", Value(false)}}), nullptr);
    run(1.1f);
    EXPECT_EQ(timesApplied(flyer), 0);
    EXPECT_EQ(timesApplied(walker), 1);
}

// The pauses' lower bound is read in whole seconds: 1.5 reads as 1.
TEST_F(ForeverAnimationTest, PausesLastFromTheWholeMinimumToTheMaximum) {
    ValueMap animations = BoomAnimation::animations().asValueMap();
    animations["max_delay"] = 3.0f;
    animations["min_delay"] = 1.5f;
    GVCOWithForeverAnimation* object = fire(ValueMap{{"animations", Value(animations)}});
    ASSERT_NE(object, nullptr);
    float least = 3.0f;
    // Each call draws a new delay. With an even spread over 1 to 3 s a quarter of the draws fall
    // below 1.5, so 300 of them practically never miss that part. A minimum kept at 1.5 would fail
    // the last check.
    for (int i = 0; i < 300; ++i) {
        const float delay = object->getCycleDelay();
        ASSERT_GE(delay, 1.0f);
        ASSERT_LE(delay, 3.0f);
        least = std::min(least, delay);
    }
    EXPECT_LT(least, 1.5f);
}

// Each cycle plays the 0.5 s loop two to four times between 1 s pauses.
// A blink starts from nothing, a skeletal body's own factor included, and
// rises to the one opacity it drew.
TEST_F(ForeverAnimationTest, ABlinkStartsTransparentSkeletonIncluded) {
    // A skeleton without parts or animations is enough: the test needs only a node with an opacity
    // factor.
    GVUtils::registerExoSkeletonData(
        ValueMap{{"parts", Value(ValueVector{})}, {"animations", Value(ValueVector{})}},
        "blink_body");
    // Equal minimum and maximum delays make the timing exact: 0.1 s out, then a 0.2 s rise that
    // ends at 0.3 s, then 0.5 s at full opacity. The check at 0.4 s falls into that last stretch.
    const ValueMap blink{{"out_min_delay", Value(0.1f)}, {"out_max_delay", Value(0.1f)},
                         {"transition", Value(0.2f)},    {"from_fade_in", Value(1.0f)},
                         {"in_min_delay", Value(0.5f)},  {"in_max_delay", Value(0.5f)}};
    GVCOWithForeverAnimation* object = fire(ValueMap{
        {"animations", Value(ValueMap{{"exoskeleton_key", Value("blink_body")}})},
        {"fade_sequence", Value(blink)}});
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->getExoSkeleton(), nullptr);
    // Checked before any time has run, so the object must already be created transparent.
    EXPECT_EQ(object->getOpacity(), 0);
    EXPECT_FLOAT_EQ(object->getExoSkeleton()->getOpacityFactor(), 0.0f);
    run(0.4f);
    EXPECT_FLOAT_EQ(object->getExoSkeleton()->getOpacityFactor(), 1.0f);
}

TEST_F(ForeverAnimationTest, EachCycleLoopsBetweenLoopMinAndLoopMax) {
    ValueMap animations = BoomAnimation::animations().asValueMap();
    // Equal bounds fix the pause at 1 s, long enough to tell from a frame of the loop.
    animations["max_delay"] = 1.0f;
    animations["min_delay"] = 1.0f;
    GVCOWithForeverAnimation* object = fire(ValueMap{
        {"animations", Value(animations)}, {"loop_min", Value(2)}, {"loop_max", Value(4)}});
    ASSERT_NE(object, nullptr);
    const engine::SpriteFrame* first =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("explosion_run_0001.png");
    const engine::SpriteFrame* previous = nullptr;
    int plays = 0;
    int unchanged = 0;
    std::vector<int> perCycle;
    for (int frame = 0; frame < 60 * 24; ++frame) {
        // One frame at a time, so that no change of sprite is missed.
        run(1.0f / 60.0f);
        const engine::SpriteFrame* shown = object->getSpriteFrame();
        // A play is counted when the loop's first frame appears after a different one, not for as
        // long as it stays.
        if (shown == first && previous != first) ++plays;
        // Counts frames without a change. A loop frame lasts about 7 or 8 of them, so 30 in a row
        // mean a pause. The equality test below closes a cycle once per pause, although the count
        // runs on towards 60.
        unchanged = shown == previous ? unchanged + 1 : 0;
        // A frame of the loop lasts 0.125 s; only a pause holds one for 0.5 s.
        if (unchanged == 30 && plays > 0) {
            perCycle.push_back(plays);
            plays = 0;
        }
        previous = shown;
    }
    // The body shows the loop's first frame before its first pause: that
    // is no play.
    ASSERT_GE(perCycle.size(), 5u);
    perCycle.erase(perCycle.begin());
    for (int n : perCycle) {
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 4);
    }
    // More than one distinct count shows that the number of loops is drawn anew for each cycle.
    EXPECT_GT(std::set<int>(perCycle.begin(), perCycle.end()).size(), 1u);
}

}  // namespace
