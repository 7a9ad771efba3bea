/*
 * Checks the 2D vector, size, rect and affine transform types with small numbers that can be
 * worked out by hand. Tables of named rows cover the branches, and the name or index streamed into
 * a check tells which row failed. Several tests pin down the limits at which values count as equal
 * or as zero, so a changed tolerance shows up here. The transform tests also fix the order in
 * which two transforms are combined.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// The vector (3, 4) has length 5 and becomes (0.6, 0.8). In float the square of 1e-38 underflows
// to 0, so dividing by a length found that way would give infinity; such a vector has to come back
// as it was.
TEST(Vec2Test, NormalizeScalesToUnitLengthUnlessTooShort) {
    struct Case {
        const char* name;
        Vec2 in;
        Vec2 out;
    } cases[] = {
        {"ordinary", {3, 4}, {0.6f, 0.8f}},
        {"zero stays zero", {0, 0}, {0, 0}},
        {"below 2e-37 is left alone", {1e-38f, 0}, {1e-38f, 0}},
        {"unit length unchanged", {0, -1}, {0, -1}},
    };
    for (const Case& c : cases) {
        Vec2 v = c.in;
        v.normalize();
        EXPECT_FLOAT_EQ(v.x, c.out.x) << c.name;
        EXPECT_FLOAT_EQ(v.y, c.out.y) << c.name;
        // getNormalized must give exactly what normalize does in place, and works on a const
        // vector.
        const Vec2 copy = c.in.getNormalized();
        EXPECT_EQ(copy, v) << c.name;
    }
}

TEST(Vec2Test, LengthDistanceAndDot) {
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(4, 5)), 5);
    EXPECT_FLOAT_EQ(Vec2(2, 3).dot(Vec2(4, -1)), 5);
}

// FLT_EPSILON is about 1.19e-7, so a difference of 1e-7 per axis passes and 2e-7 fails. A
// difference of exactly FLT_EPSILON fails too, which makes the comparison a strict one.
TEST(Vec2Test, EqualsWithinFloatEpsilon) {
    EXPECT_TRUE(Vec2(0, 0).equals(Vec2(1e-7f, -1e-7f)));
    EXPECT_FALSE(Vec2(0, 0).equals(Vec2(2e-7f, 0)));
    EXPECT_FALSE(Vec2(0, 0).equals(Vec2(0, FLT_EPSILON)));
}

// The angle is measured in radians from the first vector to the second, so swapping the two flips
// its sign.
TEST(Vec2Test, AngleIsSignedAndCutToZeroBelowEpsilon) {
    struct Case {
        const char* name;
        Vec2 a, b;
        float angle;
    } cases[] = {
        {"counter-clockwise quarter", {1, 0}, {0, 1}, kHalfPi},
        {"clockwise quarter", {0, 1}, {1, 0}, -kHalfPi},
        {"lengths do not matter", {5, 0}, {0, 0.5f}, kHalfPi},
        {"same vector", {3, 4}, {3, 4}, 0},
        {"half turn", {1, 0}, {-1, 0}, std::numbers::pi_v<float>},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Vec2::angle(c.a, c.b), c.angle) << c.name;
    }
    // 1e-8 radians is below FLT_EPSILON and comes back as exactly 0.
    EXPECT_EQ(Vec2::angle(Vec2(1, 0), Vec2(1, 1e-8f)), 0.0f);
    // This angle is above the cut and has to survive it.
    EXPECT_NE(Vec2::angle(Vec2(1, 0), Vec2(1, 1e-6f)), 0.0f);
}

// Rotation acts on the offset from the centre. For (2, 1) about (1, 1) the offset (1, 0) turns to
// (0, 1), which gives (1, 2).
TEST(Vec2Test, RotateTurnsCounterClockwiseAboutTheCentre) {
    Vec2 p(1, 0);
    p.rotate(Vec2::ZERO, kHalfPi);
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);

    Vec2 q(2, 1);
    q.rotate(Vec2(1, 1), kHalfPi);
    EXPECT_NEAR(q.x, 1, 1e-6f);
    EXPECT_NEAR(q.y, 2, 1e-6f);

    const Vec2 point(3, 1);
    // rotateByAngle returns the turned point and leaves its source as it was, whereas rotate
    // changes the vector itself. Here the offset (2, 0) turns clockwise to (0, -2), giving (1,
    // -1).
    const Vec2 turned = point.rotateByAngle(Vec2(1, 1), -kHalfPi);
    EXPECT_NEAR(turned.x, 1, 1e-6f);
    EXPECT_NEAR(turned.y, -1, 1e-6f);
    EXPECT_EQ(point, Vec2(3, 1));
}

// The lines are treated as endless: s and t are the positions of the crossing as fractions of AB
// and CD. In the row beyond the segments, AB runs from x = 0 to 1 and the other line stands at x =
// 3, so s is 3 and the call still reports a hit.
TEST(Vec2Test, LineIntersection) {
    struct Case {
        const char* name;
        Vec2 A, B, C, D;
        bool hit;
        float s, t;
    } cases[] = {
        {"diagonals cross in the middle", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f},
        {"crossing off-centre", {0, 0}, {4, 0}, {1, -1}, {1, 1}, true, 0.25f, 0.5f},
        {"beyond the segments", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3.0f, 0.5f},
        {"A equals B", {1, 1}, {1, 1}, {0, 2}, {2, 0}, false, 0, 0},
        {"C equals D", {0, 0}, {2, 2}, {3, 3}, {3, 3}, false, 0, 0},
        {"parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, 0, 0},
        {"coincident", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false, 0, 0},
    };
    for (const Case& c : cases) {
        // 42 marks the outputs as unwritten; after a miss both must still hold it.
        float s = 42, t = 42;
        EXPECT_EQ(Vec2::isLineIntersect(c.A, c.B, c.C, c.D, &s, &t), c.hit) << c.name;
        // Both outputs are optional, and leaving them out must not change the result.
        EXPECT_EQ(Vec2::isLineIntersect(c.A, c.B, c.C, c.D, nullptr, nullptr), c.hit) << c.name;
        if (c.hit) {
            EXPECT_FLOAT_EQ(s, c.s) << c.name;
            EXPECT_FLOAT_EQ(t, c.t) << c.name;
            // Walking along each line by its own fraction must lead to the same point.
            const Vec2 onAB = c.A + (c.B - c.A) * s;
            const Vec2 onCD = c.C + (c.D - c.C) * t;
            EXPECT_NEAR(onAB.x, onCD.x, 1e-5f) << c.name;
            EXPECT_NEAR(onAB.y, onCD.y, 1e-5f) << c.name;
        } else {
            EXPECT_EQ(s, 42) << c.name;
            EXPECT_EQ(t, 42) << c.name;
        }
    }
}

// Near 1 neighbouring floats are about 1e-7 apart, so 1 + 1e-8f rounds to 1 and the first check
// compares identical sizes. The pairs around 0 are the ones that test the tolerance itself.
TEST(SizeTest, EqualsWithinFloatEpsilon) {
    EXPECT_TRUE(Size(1, 1).equals(Size(1 + 1e-8f, 1)));
    EXPECT_FALSE(Size(1, 1).equals(Size(1 + 1e-6f, 1)));
    EXPECT_TRUE(Size(0, 0).equals(Size(0, 1e-7f)));
    EXPECT_FALSE(Size(0, 0).equals(Size(0, 2e-7f)));
}

TEST(SizeTest, Arithmetic) {
    EXPECT_EQ((Size(3, 4) + Size(1, 2)).width, 4);
    const Size diff = Size(3, 4) - Size(1, 2);
    EXPECT_TRUE(diff.equals(Size(2, 2)));
    EXPECT_TRUE((Size(3, 4) * 2).equals(Size(6, 8)));
    EXPECT_TRUE((Size(3, 4) / 2).equals(Size(1.5f, 2)));
    EXPECT_TRUE(Size(Vec2(5, 6)).equals(Size(5, 6)));
    EXPECT_TRUE(Size().equals(Size::ZERO));
}

TEST(RectTest, EdgesAndCentre) {
    const Rect r(1, 2, 4, 6);
    EXPECT_EQ(r.getMinX(), 1);
    EXPECT_EQ(r.getMidX(), 3);
    EXPECT_EQ(r.getMaxX(), 5);
    EXPECT_EQ(r.getMinY(), 2);
    EXPECT_EQ(r.getMidY(), 5);
    EXPECT_EQ(r.getMaxY(), 8);
    Rect s;
    s.setRect(1, 2, 4, 6);
    EXPECT_TRUE(s.equals(r));
    EXPECT_TRUE(Rect(Vec2(1, 2), Size(4, 6)).equals(r));
}

TEST(RectTest, ContainsPointIncludesBothEdges) {
    const Rect r(0, 0, 10, 10);
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{10, 10}, true},       {{0, 0}, true},         {{5, 5}, true},
        {{10.0001f, 5}, false}, {{5, -0.0001f}, false}, {{-1, 11}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

// The tolerance is absolute and does not grow with the values. Near 10 the next float is already
// about 9.5e-7 away, so widths of that size are equal only when they are the same float.
TEST(RectTest, EqualsWithinFloatEpsilon) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.equals(Rect(1e-7f, 0, 10, 10)));
    EXPECT_FALSE(r.equals(Rect(2e-7f, 0, 10, 10)));
    EXPECT_FALSE(r.equals(Rect(0, 0, 10.00001f, 10)));
    EXPECT_TRUE(Rect().equals(Rect::ZERO));
}

TEST(AffineTransformTest, ApplyToRectBoundsTheTurnedCorners) {
    // A quarter turn counter-clockwise, then 10 to the right.
    const AffineTransform quarter{0, 1, -1, 0, 10, 0};
    // The transform maps (x, y) to (10 - y, x). Corner (0, 0) goes to (10, 0) and (4, 2) to (8,
    // 4), so the bounds start at (8, 0) and width and height change places.
    const Rect bounds = AffineTransformApplyToRect(Rect(0, 0, 4, 2), quarter);
    EXPECT_TRUE(bounds.equals(Rect(8, 0, 2, 4)));
}

TEST(AffineTransformTest, ConcatAppliesTheFirstTransformFirst) {
    const AffineTransform scale{2, 0, 0, 2, 0, 0};
    const AffineTransform shift{1, 0, 0, 1, 5, 0};
    // A rect of zero size stands for a point. Scaling first takes (1, 1) to (2, 2) and then to (7,
    // 2); shifting first takes it to (6, 1) and then to (12, 2).
    const Rect point(1, 1, 0, 0);
    EXPECT_TRUE(AffineTransformApplyToRect(point, AffineTransformConcat(scale, shift))
                    .equals(Rect(7, 2, 0, 0)));
    EXPECT_TRUE(AffineTransformApplyToRect(point, AffineTransformConcat(shift, scale))
                    .equals(Rect(12, 2, 0, 0)));
}

TEST(AffineTransformTest, InvertUndoesTheTransform) {
    // The determinant is 2 * 3 - 1 * (-1) = 7, so an inverse exists.
    const AffineTransform t{2, 1, -1, 3, 6, 8};
    const AffineTransform both = AffineTransformConcat(t, AffineTransformInvert(t));
    const float expected[] = {1, 0, 0, 1, 0, 0};
    const float got[] = {both.a, both.b, both.c, both.d, both.tx, both.ty};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], expected[i], 1e-6f) << i;
}

TEST(AffineTransformTest, FromMat4TakesThePlanarPart) {
    float m[16];
    // Each element holds its index plus one, so a result names the element it came from: tx = 13
    // was read from m[12].
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i + 1);
    AffineTransform t;
    AffineTransformFromMat4(m, &t);
    EXPECT_EQ(t.a, 1);
    EXPECT_EQ(t.b, 2);
    EXPECT_EQ(t.c, 5);
    EXPECT_EQ(t.d, 6);
    EXPECT_EQ(t.tx, 13);
    EXPECT_EQ(t.ty, 14);
}

}  // namespace
