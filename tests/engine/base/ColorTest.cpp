/*
 * Checks conversions between byte and float colours and the inequality between the two kinds.
 * Going to bytes truncates and wraps, going to floats divides by 255, so a round trip can change a
 * value. Comparisons of mixed types therefore depend on which side is converted.
 */
#include <gtest/gtest.h>

#include "engine/base/Color.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;

TEST(ColorTest, FloatToByteTruncatesAndKeepsTheLowEightBits) {
    struct Case {
        const char* name;
        Color4F in;
        Color4B out;
    } cases[] = {
        {"orange", {1, 0.5f, 0, 1}, {255, 127, 0, 255}},
        {"gray 0.65 is not 166", {0.65f, 0.65f, 0.65f, 1}, {165, 165, 165, 255}},
        {"just below one step", {0.0039f, 0.999f, 0.2f, 0}, {0, 254, 51, 0}},
        {"out of range wraps", {1.5f, -0.5f, 2, 0}, {126, 129, 254, 0}},
    };
    // Each channel is multiplied by 255, cut to an integer and reduced to eight bits: 0.65 gives
    // 165.75 and so 165, 1.5 gives 382 and so 126, -0.5 gives -127 and so 129.
    for (const Case& c : cases) {
        const Color4B b(c.in);
        EXPECT_EQ(b.r, c.out.r) << c.name;
        EXPECT_EQ(b.g, c.out.g) << c.name;
        EXPECT_EQ(b.b, c.out.b) << c.name;
        EXPECT_EQ(b.a, c.out.a) << c.name;
        EXPECT_EQ(Color3B(c.in), Color3B(c.out.r, c.out.g, c.out.b)) << c.name;
    }
}

TEST(ColorTest, ByteToFloatDividesBy255) {
    const Color4F f(Color4B(255, 0, 51, 102));
    EXPECT_EQ(f.r, 1.0f);
    EXPECT_EQ(f.g, 0.0f);
    // 51/255 and 102/255 have no exact float, so these two allow rounding; 0 and 1 are compared
    // exactly.
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_FLOAT_EQ(f.a, 0.4f);

    const Color4F withAlpha(Color3B(255, 0, 0), 0.25f);
    EXPECT_EQ(withAlpha.r, 1.0f);
    EXPECT_EQ(withAlpha.a, 0.25f);

    const Color4B fromThree(Color3B(1, 2, 3), 4);
    EXPECT_FALSE(fromThree != Color4B(1, 2, 3, 4));
    EXPECT_EQ(Color3B(fromThree), Color3B(1, 2, 3));
}

TEST(ColorTest, MixedInequalityDependsOnTheSide) {
    // Byte side: the float is truncated to a byte, so 0.5 matches 127.
    EXPECT_FALSE(Color4B::ORANGE != Color4F::ORANGE);
    // Float side: 127/255 is not 0.5.
    EXPECT_TRUE(Color4F::ORANGE != Color4B::ORANGE);
    // The gray constants differ in both directions (0.65 truncates to 165).
    EXPECT_TRUE(Color4B::GRAY != Color4F::GRAY);
    EXPECT_TRUE(Color4F::GRAY != Color4B::GRAY);
    EXPECT_FALSE(Color4B::WHITE != Color4F::WHITE);
    EXPECT_FALSE(Color4F::WHITE != Color4B::WHITE);
}

TEST(ColorTest, DefaultsAndOpaqueBlack) {
    EXPECT_EQ(Color3B(), Color3B::BLACK);
    // A default colour with four channels has alpha 0, while the BLACK constants are opaque.
    EXPECT_FALSE(Color4B() != Color4B(0, 0, 0, 0));
    EXPECT_EQ(Color4F().a, 0.0f);
    EXPECT_EQ(Color4B::BLACK.a, 255);
    EXPECT_EQ(Color4F::BLACK.a, 1.0f);
}

}  // namespace
