#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/2d/ActionEase.h"
#include "tests/engine/2d/ActionRecorder.h"

namespace {

using engine::ActionEase;
using engine::ActionInterval;
using test::ActionFixture;
using test::fakeTarget;
using test::RecordingInterval;

using Wrap = std::function<ActionEase*(ActionInterval*)>;

// What the wrapper hands its inner action at progress t.
float handed(const Wrap& wrap, float t) {
    test::ActionLog log;
    ActionEase* ease = wrap(RecordingInterval::create("inner", 1.0f, &log));
    ease->startWithTarget(fakeTarget());
    log.clear();
    ease->update(t);
    return log.at(0).t;
}

struct ValueCase {
    std::string name;
    Wrap wrap;
    float t;
    float expected;
};

const ValueCase kValues[] = {
    {"EaseInRate2AtHalf", [](auto* a) { return engine::EaseIn::create(a, 2.0f); }, 0.5f, 0.25f},
    {"EaseInOutRate2AtQuarter", [](auto* a) { return engine::EaseInOut::create(a, 2.0f); }, 0.25f,
     0.125f},
    {"EaseInOutRate2AtThreeQuarters", [](auto* a) { return engine::EaseInOut::create(a, 2.0f); },
     0.75f, 0.875f},
    {"EaseOutRate2AtQuarter", [](auto* a) { return engine::EaseOut::create(a, 2.0f); }, 0.25f,
     0.5f},
    {"CubicInOutAtHalf", [](auto* a) { return engine::EaseCubicActionInOut::create(a); }, 0.5f,
     0.5f},
    {"BackInDipsBelowZero", [](auto* a) { return engine::EaseBackIn::create(a); }, 0.42f, -0.1f},
    {"ExponentialInEndsShortOfOne", [](auto* a) { return engine::EaseExponentialIn::create(a); },
     1.0f, 0.999f},
};

class EaseValues : public ::testing::TestWithParam<ValueCase> {
protected:
    void TearDown() override { test::drainPool(); }
};

TEST_P(EaseValues, HandTheCurveToTheInnerAction) {
    const ValueCase& c = GetParam();
    EXPECT_NEAR(handed(c.wrap, c.t), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EaseValues, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return info.param.name; });

// Every wrapper: its ends, and what its reverse is.
struct CurveCase {
    std::string name;
    Wrap wrap;
    float atOne;  // ExponentialIn ends at 0.999
    const std::type_info& reverseType;
};

const CurveCase kCurves[] = {
    {"EaseIn", [](auto* a) { return engine::EaseIn::create(a, 3.0f); }, 1.0f,
     typeid(engine::EaseIn)},
    {"EaseOut", [](auto* a) { return engine::EaseOut::create(a, 3.0f); }, 1.0f,
     typeid(engine::EaseOut)},
    {"EaseInOut", [](auto* a) { return engine::EaseInOut::create(a, 3.0f); }, 1.0f,
     typeid(engine::EaseInOut)},
    {"ExponentialIn", [](auto* a) { return engine::EaseExponentialIn::create(a); }, 0.999f,
     typeid(engine::EaseExponentialOut)},
    {"ExponentialOut", [](auto* a) { return engine::EaseExponentialOut::create(a); }, 1.0f,
     typeid(engine::EaseExponentialIn)},
    {"BackIn", [](auto* a) { return engine::EaseBackIn::create(a); }, 1.0f,
     typeid(engine::EaseBackOut)},
    {"BackOut", [](auto* a) { return engine::EaseBackOut::create(a); }, 1.0f,
     typeid(engine::EaseBackIn)},
    {"QuadraticOut", [](auto* a) { return engine::EaseQuadraticActionOut::create(a); }, 1.0f,
     typeid(engine::EaseQuadraticActionOut)},
    {"QuarticOut", [](auto* a) { return engine::EaseQuarticActionOut::create(a); }, 1.0f,
     typeid(engine::EaseQuarticActionOut)},
    {"CircleIn", [](auto* a) { return engine::EaseCircleActionIn::create(a); }, 1.0f,
     typeid(engine::EaseCircleActionIn)},
    {"CubicIn", [](auto* a) { return engine::EaseCubicActionIn::create(a); }, 1.0f,
     typeid(engine::EaseCubicActionIn)},
    {"CubicOut", [](auto* a) { return engine::EaseCubicActionOut::create(a); }, 1.0f,
     typeid(engine::EaseCubicActionOut)},
    {"CubicInOut", [](auto* a) { return engine::EaseCubicActionInOut::create(a); }, 1.0f,
     typeid(engine::EaseCubicActionInOut)},
};

class EaseCurves : public ::testing::TestWithParam<CurveCase> {
protected:
    void TearDown() override { test::drainPool(); }
};

TEST_P(EaseCurves, MeetTheirEnds) {
    const CurveCase& c = GetParam();
    EXPECT_FLOAT_EQ(handed(c.wrap, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(handed(c.wrap, 1.0f), c.atOne);
}

TEST_P(EaseCurves, ReverseAndCloneWrapTheInnerActionsReverseAndClone) {
    const CurveCase& c = GetParam();
    test::ActionLog log;
    ActionEase* ease = c.wrap(RecordingInterval::create("inner", 2.0f, &log));
    EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);

    ActionEase* reversed = ease->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(typeid(*reversed), c.reverseType);
    reversed->startWithTarget(fakeTarget());
    EXPECT_EQ(log.back().who, "inner'");

    ActionEase* copy = ease->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(*ease));
    EXPECT_NE(copy->getInnerAction(), ease->getInnerAction());

    EXPECT_EQ(c.wrap(nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, EaseCurves, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return info.param.name; });

using EaseTest = ActionFixture;

TEST_F(EaseTest, RateEasingsReverseWithTheRateInverted) {
    // EaseIn of 2 reversed is EaseIn of 0.5 (an ease-out shape), not an EaseOut.
    auto inverted = [](ActionInterval* a) { return engine::EaseIn::create(a, 2.0f)->reverse(); };
    EXPECT_FLOAT_EQ(handed(inverted, 0.25f), 0.5f);
    auto inOut = [](ActionInterval* a) { return engine::EaseInOut::create(a, 0.5f)->reverse(); };
    EXPECT_FLOAT_EQ(handed(inOut, 0.25f), 0.125f);
}

TEST_F(EaseTest, ItsOwnClockDrivesTheCurveAndTheInnerStepIsNeverCalled) {
    auto* inner = RecordingInterval::create("inner", 1.0f, &log);
    auto* ease = engine::EaseIn::create(inner, 2.0f);
    ease->startWithTarget(fakeTarget());
    for (float dt : {0.0f, 0.5f, 0.5f}) ease->step(dt);
    EXPECT_TRUE(ease->isDone());
    EXPECT_FLOAT_EQ(inner->getElapsed(), 0.0f);
    ease->stop();
    test::expectLog(
        log, {test::started("inner"), test::updated("inner", 0.0f), test::updated("inner", 0.25f),
              test::updated("inner", 1.0f), test::stopped("inner")});
}

TEST_F(EaseTest, StartingOnNoTargetIsLoggedAndStartsNothing) {
    auto* ease = engine::EaseBackOut::create(RecordingInterval::create("inner", 1.0f, &log));
    test::LogCapture capture;
    ease->startWithTarget(nullptr);
    EXPECT_TRUE(
        capture.contains("ActionEase::startWithTarget error: target or _inner is nullptr!"));
    EXPECT_TRUE(log.empty());
}

}  // namespace
