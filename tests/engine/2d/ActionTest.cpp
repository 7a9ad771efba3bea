/*
 * Pins how actions turn step deltas into progress and when they report being done, using test
 * actions that record each value handed to update. The parameterised suite feeds a table of deltas
 * through startWithTarget and step, then compares the recorded values. The single tests cover
 * restarting, the two target pointers, instant actions and the description text. Actions come from
 * create and are freed when the autorelease pool is drained, so each test ends with a drain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace {

using test::FnInterval;

// The three vectors run in parallel: entry i of progress and done belongs to deltas[i], and done
// is indexed without a length check.
struct StepCase {
    std::string name;
    float duration;
    std::vector<float> deltas;
    std::vector<float> progress;  // handed to update, one per step
    std::vector<bool> done;       // after each step
};

// The first step only starts the clock, so four deltas of 0.4 give elapsed times 0, 0.4, 0.8 and
// 1.2, the last clamped to 1.
const StepCase kStepCases[] = {
    {"ZeroDurationEndsInTheFirstStep", 0.0f, {0.5f}, {1.0f}, {true}},
    {"OneSecondInStepsOfFourTenths",
     1.0f,
     {0.4f, 0.4f, 0.4f, 0.4f},
     {0.0f, 0.4f, 0.8f, 1.0f},
     {false, false, false, true}},
    {"FirstStepDiscardsItsDelta",
     1.0f,
     {5.0f, 0.5f, 0.5f},
     {0.0f, 0.5f, 1.0f},
     {false, false, true}},
    {"OvershootIsClampedToOne", 1.0f, {0.0f, 3.0f}, {0.0f, 1.0f}, {false, true}},
    {"NegativeTimeIsClampedToZero", 1.0f, {0.1f, -0.5f}, {0.0f, 0.0f}, {false, false}},
};

class IntervalStepRule : public ::testing::TestWithParam<StepCase> {
protected:
    void TearDown() override { test::drainAutoreleasePool(); }
};

TEST_P(IntervalStepRule, TurnsTimeIntoProgress) {
    const StepCase& c = GetParam();
    FnInterval* action = FnInterval::create(c.duration);
    action->startWithTarget(nullptr);
    for (size_t i = 0; i < c.deltas.size(); ++i) {
        action->step(c.deltas[i]);
        EXPECT_EQ(action->isDone(), c.done[i]) << "after step " << i;
    }
    // Stops the test on a length mismatch, because the loop below indexes both vectors.
    ASSERT_EQ(action->updates.size(), c.progress.size());
    for (size_t i = 0; i < c.progress.size(); ++i) {
        EXPECT_FLOAT_EQ(action->updates[i], c.progress[i]) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntervalStepRule, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return info.param.name; });

TEST(ActionTest, StartingAgainRunsFromTheBeginning) {
    FnInterval* action = FnInterval::create(1.0f);
    action->startWithTarget(nullptr);
    action->step(0.0f);
    action->step(2.0f);
    ASSERT_TRUE(action->isDone());

    action->startWithTarget(nullptr);
    EXPECT_FALSE(action->isDone());
    EXPECT_FLOAT_EQ(action->getElapsed(), 0.0f);
    action->step(0.7f);
    EXPECT_FLOAT_EQ(action->updates.back(), 0.0f);  // the first step starts the clock again
    test::drainAutoreleasePool();
}

TEST(ActionTest, StopForgetsTheTargetButKeepsTheOriginal) {
    FnInterval* action = FnInterval::create(1.0f);
    // Created with new and not autoreleased, so the test owns the single reference and must
    // release it.
    auto* target = new test::ProbeNode();
    action->startWithTarget(target);
    EXPECT_EQ(action->getTarget(), target);
    action->stop();
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getOriginalTarget(), target);
    EXPECT_EQ(target->getReferenceCount(), 1u);  // never retained
    target->release();
    test::drainAutoreleasePool();
}

TEST(ActionTest, InstantActionAppliesItsEndInTheFirstStep) {
    test::CountingInstant* action = test::CountingInstant::create();
    action->startWithTarget(nullptr);
    EXPECT_FALSE(action->isDone());
    // The large delta has no influence: one update with 1.0 is expected.
    action->step(123.0f);
    EXPECT_EQ(action->updates, std::vector<float>{1.0f});
    EXPECT_TRUE(action->isDone());
    action->startWithTarget(nullptr);
    EXPECT_FALSE(action->isDone());
    test::drainAutoreleasePool();
}

TEST(ActionTest, DescriptionNamesTheTag) {
    FnInterval* action = FnInterval::create(1.0f);
    EXPECT_EQ(action->getTag(), engine::Action::INVALID_TAG);
    action->setTag(7);
    EXPECT_EQ(action->getDescription(), "<Action | Tag = 7");
    test::drainAutoreleasePool();
}

}  // namespace
