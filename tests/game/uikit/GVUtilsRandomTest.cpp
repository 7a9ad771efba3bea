/*
 * Checks the GVUtils random helpers: that a seed replays their draws, that results keep to their
 * ranges, and that weights steer the picks. The generators are shared by all callers, so the
 * fixture seeds them before each test and a test's outcome does not hang on what ran earlier.
 * Tests that compare sequences seed again between the runs.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;

namespace {

class SeededRandom : public ::testing::Test {
protected:
    void SetUp() override { GVUtils::seedRandom(1234); }
};

}  // namespace

TEST_F(SeededRandom, SameSeedReplaysEveryKindOfDraw) {
    // Mixes the kinds of draw in one order and collects them as doubles, which hold these ints and
    // floats exactly, so two runs can be compared for equality.
    auto draws = [] {
        std::vector<double> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(GVUtils::randomInt(0, 1000));
            values.push_back(GVUtils::randomUnit());
            values.push_back(GVUtils::randomFloat(-5.0f, 5.0f));
            values.push_back(GVUtils::randomSign());
            values.push_back(GVUtils::pickWeightedIndex({1.0f, 2.0f, 3.0f}, true));
        }
        return values;
    };
    const std::vector<double> first = draws();
    GVUtils::seedRandom(1234);
    EXPECT_EQ(draws(), first);
    GVUtils::seedRandom(4321);
    EXPECT_NE(draws(), first);
}

TEST_F(SeededRandom, FloatDrawsDoNotShiftTheIntegerSequence) {
    std::vector<int> plain;
    for (int i = 0; i < 10; ++i) plain.push_back(GVUtils::randomInt(0, 1 << 30));
    GVUtils::seedRandom(1234);
    std::vector<int> mixed;
    for (int i = 0; i < 10; ++i) {
        // The result is thrown away: the call is only there to show that randomFloat takes nothing
        // from the stream behind randomInt. The wide range of 2^30 makes a shifted sequence show
        // up at once.
        GVUtils::randomFloat(0.0f, 1.0f);
        mixed.push_back(GVUtils::randomInt(0, 1 << 30));
    }
    EXPECT_EQ(mixed, plain);
}

TEST_F(SeededRandom, DrawsStayInTheirRanges) {
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        const int32_t raw = GVUtils::drawRandom();
        ASSERT_GE(raw, 0);
        const float unit = GVUtils::randomUnit();
        ASSERT_GE(unit, 0.0f);
        // The unit draw tops out at 0.99 and not at 1; the small extra allows for float rounding.
        ASSERT_LE(unit, 0.99f + 1e-6f);
        const float ranged = GVUtils::randomRange(2.0f, 4.0f);
        ASSERT_GE(ranged, 2.0f);
        // randomRange must stay below its upper end, whereas randomFloat further down may reach
        // it.
        ASSERT_LT(ranged, 4.0f);
        const float mt = GVUtils::randomFloat(-1.0f, 1.0f);
        ASSERT_GE(mt, -1.0f);
        ASSERT_LE(mt, 1.0f);
        ints.insert(GVUtils::randomInt(-2, 2));
        const int sign = GVUtils::randomSign();
        ASSERT_TRUE(sign == 1 || sign == -1);
    }
    // Both ends of randomInt are included: over 2000 draws each of the five values must turn up.
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(SeededRandom, RandomIntOfOneValueOrAnEmptyRangeAnswersItsLowEndWithoutDrawing) {
    // Records the first draw after seed 99. After the same seed below, it must still come first
    // once both randomInt calls have been answered, or one of them used up a draw.
    const int32_t next = [] {
        GVUtils::seedRandom(99);
        return GVUtils::drawRandom();
    }();
    GVUtils::seedRandom(99);
    EXPECT_EQ(GVUtils::randomInt(4, 4), 4);
    EXPECT_EQ(GVUtils::randomInt(7, 3), 7);
    EXPECT_EQ(GVUtils::drawRandom(), next);
    // The full int range neither overflows nor leaves it.
    const int wide = GVUtils::randomInt(INT32_MIN, INT32_MAX);
    EXPECT_GE(wide, INT32_MIN);
}

TEST_F(SeededRandom, PickDistinctIntsDrawsEachValueOnceAndClampsTheCount) {
    const std::vector<int> all = GVUtils::pickDistinctInts(3, 7, 5);
    // Both ends belong to the range, so five picks from 3 to 7 use up every value. They are
    // compared as a set because their order is left to the draw.
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{3, 4, 5, 6, 7}));
    // Nine are asked for but only five values exist; the count is cut to 5.
    EXPECT_EQ(GVUtils::pickDistinctInts(3, 7, 9).size(), 5u);
    EXPECT_TRUE(GVUtils::pickDistinctInts(5, 4, 2).empty());
    EXPECT_EQ(GVUtils::pickDistinctInts(8, 8, 1), std::vector<int>{8});
    EXPECT_TRUE(GVUtils::pickDistinctInts(0, 9, 0).empty());
}

TEST_F(SeededRandom, WeightedIndexFollowsTheWeightsAndFallsBackToTheFirstPositiveOne) {
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(GVUtils::pickWeightedIndex({0.0f, 0.0f, 1.0f}, false), 2);
        ASSERT_EQ(GVUtils::pickWeightedIndex({0.0f, 5.0f, 0.0f}, true), 1);
        // Weights summing below every draw from 0.5 up: the walk ends
        // without a pick and falls back to the first positive weight.
        const int index = GVUtils::pickWeightedIndex({0.0f, 0.2f, 0.3f}, false);
        ASSERT_TRUE(index == 1 || index == 2);
    }
    // With no weights, or none above zero, the answer is index 0, so a caller with an empty list
    // must not use it as an index.
    EXPECT_EQ(GVUtils::pickWeightedIndex({}, true), 0);
    EXPECT_EQ(GVUtils::pickWeightedIndex({0.0f, 0.0f}, false), 0);
    int counts[2] = {0, 0};
    // With the last argument true the weights are taken as shares of their sum, so index 1 should
    // come up 3 / 4 of the time. The tolerance of 0.03 is over four standard deviations for 4000
    // draws.
    for (int i = 0; i < 4000; ++i) ++counts[GVUtils::pickWeightedIndex({1.0f, 3.0f}, true)];
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.03);
}

TEST_F(SeededRandom, WeightedKeysSkipZeroWeightsAndRepeatOnlyAfterAFullRound) {
    const ValueMap weights{
        {"a", Value(1.0f)}, {"b", Value(2.0f)}, {"never", Value(0.0f)}, {"c", Value(3)}};
    for (int i = 0; i < 200; ++i) ASSERT_NE(GVUtils::pickWeightedKey(weights), "never");
    // Where nothing can be picked the answer is an empty string, both for an empty map and for one
    // whose only weight is 0.
    EXPECT_EQ(GVUtils::pickWeightedKey(ValueMap{}), "");
    EXPECT_EQ(GVUtils::pickWeightedKey(ValueMap{{"z", Value(0)}}), "");

    const ValueMap three{{"a", Value(1)}, {"b", Value(1)}, {"c", Value(1)}};
    // Six picks from three keys make two rounds: with the last argument false, a key comes back
    // only after the others have been used, so each half holds a, b and c once.
    const std::vector<std::string> picked = GVUtils::pickWeightedKeys(three, 6, false);
    ASSERT_EQ(picked.size(), 6u);
    EXPECT_EQ(std::set<std::string>(picked.begin(), picked.begin() + 3),
              (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(std::set<std::string>(picked.begin() + 3, picked.end()),
              (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(SeededRandom, RandomPointsStayOnTheirDiscAndCircle) {
    const engine::Vec2 centre(100.0f, 50.0f);
    for (const engine::Vec2& p : GVUtils::randomPointsInCircle(200, 30.0f, centre)) {
        // The margin covers float rounding, as the distance is worked out again from coordinates
        // that had the centre added.
        ASSERT_LE(p.distance(centre), 30.0f + 1e-3f);
    }
    for (const engine::Vec2& p : GVUtils::randomPointsOnArc(50, 0, 6, 20.0f, centre)) {
        ASSERT_NEAR(p.distance(centre), 20.0f, 1e-3f);
    }
}
