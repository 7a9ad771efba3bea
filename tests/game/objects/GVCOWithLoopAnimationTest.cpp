/*
 * Checks the fx_loop_floor object: the shape of its range, whom its modifiers reach, the rhythm of
 * its ticks, and its end by duration or by call. The fixture places a floor with defaults that a
 * test can replace, and units around it record each probe modifier they receive. Values may come
 * as a list indexed by level or from stats data, and two tests follow that lookup through to
 * behaviour. Many checks use a tick time of 5 s, so that a short run holds exactly one tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaObjectTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/ValueLookup.h"
#include "game/objects/GVCOWithLoopAnimation.h"

namespace {

using namespace objects_test;

class LoopAnimationTest : public AreaObjectTest {
protected:
    // A floor at (300, 300) that lasts 10 s with `extra` on top.
    GVCOWithLoopAnimation* floor(ValueMap extra = {}) {
        // emplace keeps what the test passed, so a test that sets its own duration replaces the 10
        // s.
        extra.emplace("key", Value("fx_loop_floor"));
        extra.emplace("duration", Value(10.0f));
        extra.emplace("range", Value(100));
        return dynamic_cast<GVCOWithLoopAnimation*>(place(extra, Vec2(300, 300)));
    }
};

TEST_F(LoopAnimationTest, TheRangeIsAnEllipseSeventyPercentAsHighAsWide) {
    // A range of 100 reaches 50 points aside but only 35 up. The unit 49 aside is inside; the one
    // 36 above is outside, though a circle would include it.
    GVUnit* beside = enemyAt(Vec2(349, 300));
    GVUnit* above = enemyAt(Vec2(300, 336));
    ASSERT_NE(floor(ValueMap{{"modifier_tick", probe()}, {"tick_time", Value(1.0f)}}), nullptr);
    run(0.1f);
    EXPECT_EQ(timesApplied(beside), 1);
    EXPECT_EQ(timesApplied(above), 0);
}

TEST_F(LoopAnimationTest, InitModifierReachesOneUnitWithoutLimitTickModifierAll) {
    struct Case {
        const char* key;
        int affected;
    };
    // The record sets no max_units. Under modifier_init that means one unit, under modifier_tick
    // all three.
    for (const Case& c : {Case{"modifier_init", 1}, Case{"modifier_tick", 3}}) {
        applied.clear();
        const std::vector<GVUnit*> units{enemyAt(Vec2(290, 300)), enemyAt(Vec2(300, 300)),
                                         enemyAt(Vec2(310, 300))};
        GVCOWithLoopAnimation* object =
            floor(ValueMap{{c.key, probe()}, {"tick_time", Value(5.0f)}});
        ASSERT_NE(object, nullptr);
        run(0.1f);
        EXPECT_EQ(static_cast<int>(applied.size()), c.affected) << c.key;
        // The floor and its units go before the next case, whose count would otherwise include
        // them.
        object->removeSelf();
        for (GVUnit* unit : units) layer->removeUnit(unit);
    }
}

TEST_F(LoopAnimationTest, WithoutStartAnimationTheFirstTickComesAtOnceThenEveryTickTime) {
    GVUnit* unit = enemyAt(Vec2(300, 300));
    ASSERT_NE(floor(ValueMap{{"modifier_tick", probe()}, {"tick_time", Value(0.5f)}}), nullptr);
    EXPECT_EQ(timesApplied(unit), 0) << "nothing before the first action step";
    // The first tick comes with the first frame, at about 0.017 s, and the next ones 0.5 s apart,
    // at about 0.517 s and 1.017 s. The checks at 0.47, 0.57 and 1.07 s fall between them.
    run(1.0f / 60.0f);
    EXPECT_EQ(timesApplied(unit), 1);
    run(0.45f);
    EXPECT_EQ(timesApplied(unit), 1);
    run(0.1f);
    EXPECT_EQ(timesApplied(unit), 2);
    run(0.5f);
    EXPECT_EQ(timesApplied(unit), 3);
}

TEST_F(LoopAnimationTest, NoTicksWithoutTickModifier) {
    GVUnit* unit = enemyAt(Vec2(300, 300));
    // The probe sits under "modifier", which the ticks do not read. A second would have held about
    // ten ticks of 0.1 s.
    ASSERT_NE(floor(ValueMap{{"tick_time", Value(0.1f)}, {"modifier", probe()}}), nullptr);
    run(1.0f);
    EXPECT_EQ(timesApplied(unit), 0);
}

TEST_F(LoopAnimationTest, FlyingFlagDecidesWhetherFlyingUnitsCount) {
    struct Case {
        const char* name;
        Value flying;
        int expected;
    };
    // Without the key flyers count, the same as with true; only an explicit false leaves them out.
    for (const Case& c : {Case{"absent", Value(), 1}, Case{"false", Value(false), 0},
                          Case{"true", Value(true), 1}}) {
        // The last case's flyer is gone; a new one may come at its address.
        applied.clear();
        GVUnit* flyer = enemyAt(Vec2(300, 300), ValueMap{{"flying", Value(true)}});
        ASSERT_TRUE(flyer->isFlying());
        ValueMap extra{{"modifier_tick", probe()}, {"tick_time", Value(5.0f)}};
        // The absent case must give the object a record with no such key at all, not one with an
        // empty value.
        if (engine::isPresent(c.flying)) extra["flying"] = c.flying;
        GVCOWithLoopAnimation* object = floor(extra);
        run(0.1f);
        EXPECT_EQ(timesApplied(flyer), c.expected) << c.name;
        object->removeSelf();
        layer->removeUnit(flyer);
    }
}

TEST_F(LoopAnimationTest, TheEndRunsOnceAndRemovesTheObjectAfterItsFade) {
    GVCOWithLoopAnimation* object = floor(ValueMap{{"fadeout", Value(0.5f)}});
    run(0.1f);
    engine::ActionManager* actions = director->getActionManager();
    object->goEnd();
    // The second goEnd() must not start another closing sequence, so the number of actions on the
    // object has to stay the same.
    const size_t afterFirst = actions->getNumberOfRunningActionsInTarget(object);
    object->goEnd();
    EXPECT_TRUE(object->hasEnded());
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(object), afterFirst);
    // The fade takes 0.5 s: at 0.4 s the object is still there, at 0.6 s it is gone.
    run(0.4f);
    EXPECT_FALSE(removed(object));
    run(0.2f);
    EXPECT_TRUE(removed(object));
}

TEST_F(LoopAnimationTest, DurationEndsTheLoopAndLevelValuesResolve) {
    // Level 2 picks the second entry of each list: 0.5 s, not 1.0 s, and four units, not one. The
    // checks at 0.45 s and 0.55 s bracket the end.
    GVCOWithLoopAnimation* object = floor(ValueMap{{"duration", Value(ValueVector{Value(1.0f),
                                                                                   Value(0.5f)})},
                                                   {"level", Value(2)},
                                                   {"max_units", Value(ValueVector{Value(1),
                                                                                   Value(4)})}});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getMaxUnits(), 4);
    run(0.45f);
    EXPECT_FALSE(removed(object));
    run(0.1f);
    EXPECT_TRUE(removed(object)) << "level 2 lasts 0.5 s and ends without a fade at once";
}

TEST_F(LoopAnimationTest, StatsDataOverrideDurationAndRangeByObjectName) {
    // 80 points aside is beyond the floor's own range, which reaches 50, but inside the 100 that
    // the stats' range of 200 gives.
    GVUnit* far = enemyAt(Vec2(380, 300));
    ValueMap stats{{"items", Value(ValueMap{{"burning", Value(ValueMap{{"range", Value(200)},
                                                                      {"duration", Value(0.2f)}})}})}};
    // The id names the entry under items whose range and duration replace the floor's own.
    GVCOWithLoopAnimation* object = floor(ValueMap{{"id", Value("burning")},
                                                   {"stats_data", Value(stats)},
                                                   {"modifier_tick", probe()},
                                                   {"tick_time", Value(5.0f)}});
    run(0.1f);
    EXPECT_EQ(timesApplied(far), 1) << "the stats' range 200 reaches 80 points aside";
    // At 0.3 s the stats' 0.2 s are over, while the fixture's 10 s would have kept the floor.
    run(0.2f);
    EXPECT_TRUE(removed(object));
}

}  // namespace
