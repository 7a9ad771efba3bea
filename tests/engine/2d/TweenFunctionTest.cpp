/*
 * Checks the easing curves at their ends and at a few points between, then the default plane. A
 * table runs the shared end checks over the curves, and the separate tests cover what is peculiar
 * to some of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/2d/Plane.h"
#include "engine/2d/TweenFunction.h"

namespace {

using Curve = std::function<float(float)>;

struct CurveCase {
    std::string name;
    Curve curve;
    float atOne;  // where the curve ends
};

// Curves that take a rate are wrapped in lambdas that fix it, so they fit the one-argument Curve
// type.
const CurveCase kCurves[] = {
    {"expoEaseIn", engine::expoEaseIn, 0.999f},
    {"expoEaseOut", engine::expoEaseOut, 1.0f},
    {"backEaseIn", engine::backEaseIn, 1.0f},
    {"backEaseOut", engine::backEaseOut, 1.0f},
    {"quadraticOut", engine::quadraticOut, 1.0f},
    {"quartEaseOut", engine::quartEaseOut, 1.0f},
    {"quintEaseOut", engine::quintEaseOut, 1.0f},
    {"circEaseIn", engine::circEaseIn, 1.0f},
    {"cubicEaseIn", engine::cubicEaseIn, 1.0f},
    {"cubicEaseOut", engine::cubicEaseOut, 1.0f},
    {"cubicEaseInOut", engine::cubicEaseInOut, 1.0f},
    {"easeIn 2", [](float t) { return engine::easeIn(t, 2.0f); }, 1.0f},
    {"easeOut 3", [](float t) { return engine::easeOut(t, 3.0f); }, 1.0f},
    {"easeInOut 2", [](float t) { return engine::easeInOut(t, 2.0f); }, 1.0f},
};

TEST(TweenFunctionTest, EveryCurveStartsAtZeroAndEndsWhereItsFormulaSays) {
    for (const auto& c : kCurves) {
        EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(c.curve(1.0f), c.atOne, 1e-6f) << c.name;
    }
}

TEST(TweenFunctionTest, ExponentialInIsSlightlyNegativeJustAfterZero) {
    // The values fit 2^(10(t - 1)) - 0.001. Near 0 that is 0.000977 - 0.001, about -0.00002, and
    // at 1 it is 0.999, the end listed in the table.
    EXPECT_LT(engine::expoEaseIn(1e-6f), 0.0f);
    EXPECT_GT(engine::expoEaseIn(1e-6f), -0.0001f);
}

TEST(TweenFunctionTest, BackCurvesLeaveTheUnitRange) {
    // 0.42 is near the lowest point of the curve, and 0.58 = 1 - 0.42 is the matching overshoot of
    // the out curve.
    EXPECT_NEAR(engine::backEaseIn(0.42f), -0.1f, 0.01f);
    EXPECT_GT(engine::backEaseOut(0.58f), 1.0f);
}

TEST(TweenFunctionTest, RateCurvesMatchKnownValues) {
    EXPECT_FLOAT_EQ(engine::easeIn(0.5f, 2.0f), 0.25f);
    // Each half is a scaled power curve: 0.5 * (2 * 0.25)^2 = 0.125, and by symmetry 1 - 0.125 =
    // 0.875 at 0.75.
    EXPECT_FLOAT_EQ(engine::easeInOut(0.25f, 2.0f), 0.125f);
    EXPECT_FLOAT_EQ(engine::easeInOut(0.75f, 2.0f), 0.875f);
    EXPECT_FLOAT_EQ(engine::cubicEaseInOut(0.5f), 0.5f);
    for (float rate : {0.5f, 1.0f, 3.0f, 7.0f}) {
        EXPECT_FLOAT_EQ(engine::easeInOut(0.5f, rate), 0.5f) << rate;
    }
    for (float t : {0.1f, 0.4f, 0.9f}) {
        EXPECT_FLOAT_EQ(engine::easeIn(t, 1.0f), t);
        EXPECT_FLOAT_EQ(engine::easeOut(t, 1.0f), t);
    }
}

TEST(PlaneTest, DefaultFacesAlongZThroughTheOrigin) {
    const engine::Plane plane;
    EXPECT_EQ(plane.normal, engine::Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(plane.distance, 0.0f);
}

}  // namespace
