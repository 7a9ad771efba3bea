#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "tests/engine/2d/ActionRecorder.h"

namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::Repeat;
using engine::RepeatForever;
using engine::Sequence;
using engine::Spawn;
using test::ActionFixture;
using test::fakeTarget;
using test::RecordingInstant;
using test::RecordingInterval;
using test::started;
using test::stopped;
using test::updated;

// --- Sequence ---------------------------------------------------------------

using SequenceTest = ActionFixture;

TEST_F(SequenceTest, CallAtTheEndRunsOnceInTheFrameThatReachesTheEnd) {
    int calls = 0;
    auto* seq = Sequence::create(RecordingInterval::create("move", 1.0f, &log),
                                 CallFunc::create([&] { ++calls; }), nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.0f);

    seq->startWithTarget(fakeTarget());
    const std::vector<int> callsAfter = {0, 0, 0, 1, 1};
    const std::vector<bool> doneAfter = {false, false, false, true, true};
    for (size_t frame = 0; frame < callsAfter.size(); ++frame) {
        seq->step(0.4f);  // progress 0, 0.4, 0.8, 1, then 1 again
        EXPECT_EQ(calls, callsAfter[frame]) << "frame " << frame;
        EXPECT_EQ(seq->isDone(), doneAfter[frame]) << "frame " << frame;
    }
}

TEST_F(SequenceTest, TwoZeroLengthActionsBothRunInTheFirstStep) {
    auto* seq = Sequence::create(RecordingInstant::create("a", &log),
                                 RecordingInstant::create("b", &log), nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.0f);
    seq->startWithTarget(fakeTarget());
    seq->step(0.016f);
    test::expectLog(
        log, {started("a"), updated("a", 1.0f), stopped("a"), started("b"), updated("b", 1.0f)});
    EXPECT_TRUE(seq->isDone());
}

TEST_F(SequenceTest, FirstUpdatePastTheSplitRunsTheWholeFirstActionBeforeTheSecond) {
    auto* seq = Sequence::create(RecordingInterval::create("a", 1.0f, &log),
                                 RecordingInterval::create("b", 1.0f, &log), nullptr);
    seq->startWithTarget(fakeTarget());
    seq->update(0.9f);
    test::expectLog(
        log, {started("a"), updated("a", 1.0f), stopped("a"), started("b"), updated("b", 0.8f)});
}

TEST_F(SequenceTest, HandsEachActionItsOwnProgress) {
    auto* seq = Sequence::create(RecordingInterval::create("a", 1.0f, &log),
                                 RecordingInterval::create("b", 3.0f, &log), nullptr);
    seq->startWithTarget(fakeTarget());
    for (float t : {0.0f, 0.125f, 0.5f, 1.0f}) seq->update(t);
    seq->stop();
    test::expectLog(log, {started("a"), updated("a", 0.0f), updated("a", 0.5f), updated("a", 1.0f),
                          stopped("a"), started("b"), updated("b", 1.0f / 3.0f), updated("b", 1.0f),
                          stopped("b")});
}

TEST_F(SequenceTest, GoingBackBeforeTheSplitUndoesTheSecondAction) {
    auto* seq = Sequence::create(RecordingInterval::create("a", 1.0f, &log),
                                 RecordingInterval::create("b", 1.0f, &log), nullptr);
    seq->startWithTarget(fakeTarget());
    seq->update(0.75f);
    log.clear();
    seq->update(0.25f);
    test::expectLog(log, {updated("b", 0.0f), stopped("b"), started("a"), updated("a", 0.5f)});
}

TEST_F(SequenceTest, InstantLastActionRunsOnceWhenTheEndArrivesTwice) {
    auto* seq = Sequence::create(RecordingInterval::create("a", 1.0f, &log),
                                 RecordingInstant::create("i", &log), nullptr);
    seq->startWithTarget(fakeTarget());
    seq->update(1.0f);
    seq->update(1.0f);
    int instantUpdates = 0;
    for (const auto& e : log) instantUpdates += e.who == "i" && e.what == "update";
    EXPECT_EQ(instantUpdates, 1);
}

TEST_F(SequenceTest, ListsFoldFromTheLeftAndStopAtTheFirstNull) {
    auto* a = RecordingInstant::create("a", &log);
    auto* b = RecordingInstant::create("b", &log);
    auto* c = RecordingInstant::create("c", &log);
    auto* ignored = RecordingInstant::create("ignored", &log);

    auto* seq = Sequence::create(a, b, c, nullptr, ignored);
    seq->startWithTarget(fakeTarget());
    seq->step(0.0f);
    test::expectLog(log, {started("a"), updated("a", 1.0f), stopped("a"), started("b"),
                          updated("b", 1.0f), stopped("b"), started("c"), updated("c", 1.0f)});

    const std::vector<FiniteTimeAction*> list = {a, b, c};
    log.clear();
    auto* fromVector = Sequence::create(list);
    fromVector->startWithTarget(fakeTarget());
    fromVector->step(0.0f);
    EXPECT_EQ(log.size(), 8u);
}

TEST_F(SequenceTest, SingleActionIsPaddedWithAZeroLengthAction) {
    auto* one = Sequence::create(RecordingInterval::create("a", 2.0f, &log), nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_FLOAT_EQ(one->getDuration(), 2.0f);
    one->startWithTarget(fakeTarget());
    one->update(1.0f);
    one->stop();
    test::expectLog(log, {started("a"), updated("a", 1.0f), stopped("a")});

    auto* fromVector = Sequence::create(std::vector<FiniteTimeAction*>{DelayTime::create(0.5f)});
    ASSERT_NE(fromVector, nullptr);
    EXPECT_FLOAT_EQ(fromVector->getDuration(), 0.5f);
}

TEST_F(SequenceTest, RefusesMissingActionsAndTargets) {
    test::LogCapture capture;
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_TRUE(capture.lines().empty());

    EXPECT_EQ(Sequence::createWithTwoActions(DelayTime::create(1.0f), nullptr), nullptr);
    EXPECT_TRUE(capture.contains("Sequence::initWithTwoActions error: action is nullptr!!"));

    capture.lines().clear();
    const std::vector<FiniteTimeAction*> withNull = {DelayTime::create(1.0f), nullptr,
                                                     DelayTime::create(1.0f)};
    EXPECT_EQ(Sequence::create(withNull), nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);  // each pairing that touches the null

    auto* seq = Sequence::create(RecordingInterval::create("a", 1.0f, &log), nullptr);
    seq->startWithTarget(nullptr);
    EXPECT_TRUE(capture.contains("Sequence::startWithTarget error: target is nullptr!"));
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, ReverseSwapsTheOrderAndReversesEachAction) {
    auto* seq = Sequence::create(RecordingInterval::create("a", 1.0f, &log),
                                 RecordingInterval::create("b", 1.0f, &log), nullptr);
    auto* back = seq->reverse();
    ASSERT_NE(back, nullptr);
    back->startWithTarget(fakeTarget());
    back->update(0.25f);
    back->update(0.75f);
    test::expectLog(log, {started("b'"), updated("b'", 0.5f), updated("b'", 1.0f), stopped("b'"),
                          started("a'"), updated("a'", 0.5f)});

    auto* copy = seq->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, seq);
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.0f);
}

// --- Spawn ------------------------------------------------------------------

using SpawnTest = ActionFixture;

TEST_F(SpawnTest, ShorterActionFinishesEarlyAndIdlesUntilTheEnd) {
    auto* spawn = Spawn::create(RecordingInterval::create("short", 1.0f, &log),
                                RecordingInterval::create("long", 3.0f, &log), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
    spawn->startWithTarget(fakeTarget());
    for (float t : {0.2f, 0.5f, 1.0f}) spawn->update(t);
    // "short" runs first in its padding sequence, so it starts on the first
    // update and is finished once a third of the spawn has passed.
    test::expectLog(log, {started("long"), started("short"), updated("short", 0.6f),
                          updated("long", 0.2f), updated("short", 1.0f), stopped("short"),
                          updated("long", 0.5f), updated("long", 1.0f)});
}

TEST_F(SpawnTest, ListsFoldAndASingleActionIsPadded) {
    auto* spawn = Spawn::create(RecordingInterval::create("a", 1.0f, &log),
                                RecordingInterval::create("b", 2.0f, &log),
                                RecordingInterval::create("c", 4.0f, &log), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 4.0f);

    auto* single = Spawn::create(RecordingInterval::create("d", 1.5f, &log), nullptr);
    ASSERT_NE(single, nullptr);
    EXPECT_FLOAT_EQ(single->getDuration(), 1.5f);

    test::LogCapture capture;
    EXPECT_EQ(Spawn::create(nullptr), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(nullptr, DelayTime::create(1.0f)), nullptr);
    EXPECT_TRUE(capture.contains("Spawn::initWithTwoActions error: action is nullptr!"));
}

TEST_F(SpawnTest, ReverseReversesBothBranchesWithTheirPadding) {
    auto* spawn = Spawn::create(RecordingInterval::create("short", 1.0f, &log),
                                RecordingInterval::create("long", 2.0f, &log), nullptr);
    auto* back = spawn->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 2.0f);
    back->startWithTarget(fakeTarget());
    back->update(0.25f);  // the padding delay now comes first
    back->update(0.75f);
    test::expectLog(log, {started("long'"), updated("long'", 0.25f), started("short'"),
                          updated("short'", 0.5f), updated("long'", 0.75f)});
}

// --- Repeat -----------------------------------------------------------------

using RepeatTest = ActionFixture;

// Progress handed to the repeat, and what the inner action receives in return.
// The inner action always gets its own phase: (t - start of the running
// repetition) / share of one repetition.
struct RepeatCase {
    std::string name;
    std::vector<float> progress;
    test::ActionLog innerEvents;
    bool done;
};

const RepeatCase kRepeatCases[] = {
    {"PhaseWithinTheFirstRepetition",
     {0.0f, 0.2f},
     {updated("a", 0.0f), updated("a", 0.6f)},
     false},
    {"LongFrameCompletesTwoRepetitionsAndKeepsThePhase",
     {0.2f, 0.9f, 0.95f},
     {updated("a", 0.6f), updated("a", 1.0f), stopped("a"), started("a"), updated("a", 1.0f),
      stopped("a"), started("a"), updated("a", 0.9f - (1.0f - 1.0f / 3.0f)), updated("a", 0.85f)},
     false},
    {"EndFinishesTheLastRepetitionAndStopsIt",
     {0.9f, 1.0f},
     {updated("a", 1.0f), stopped("a"), started("a"), updated("a", 1.0f), stopped("a"),
      started("a"), updated("a", 0.9f - (1.0f - 1.0f / 3.0f)), updated("a", 1.0f), stopped("a"),
      started("a"),
      stopped("a")},
     true},
};

class RepeatUpdates : public ::testing::TestWithParam<RepeatCase> {
protected:
    void TearDown() override { test::drainPool(); }
};

TEST_P(RepeatUpdates, HandTheInnerActionTheRepeatsProgress) {
    const RepeatCase& c = GetParam();
    test::ActionLog log;
    auto* repeat = Repeat::create(RecordingInterval::create("a", 0.5f, &log), 3);
    repeat->startWithTarget(fakeTarget());
    log.clear();
    for (float t : c.progress) repeat->update(t);
    test::expectLog(log, c.innerEvents);
    EXPECT_EQ(repeat->isDone(), c.done);
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatUpdates, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(RepeatTest, ThreeTimesHalfASecondLastsOneAndAHalfSeconds) {
    auto* repeat = Repeat::create(RecordingInterval::create("a", 0.5f, &log), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    repeat->startWithTarget(fakeTarget());
    int steps = 0;
    repeat->step(0.25f);  // the first step only starts the clock
    while (!repeat->isDone() && steps < 100) {
        repeat->step(0.25f);
        ++steps;
    }
    EXPECT_EQ(steps, 6);  // 6 x 0.25 s
    int ends = 0;
    for (const auto& e : log) ends += e.what == "update" && e.t == 1.0f;
    EXPECT_EQ(ends, 3);
}

TEST_F(RepeatTest, ZeroLengthInnerActionRunsEveryRepetitionInTheFirstStep) {
    auto* repeat = Repeat::create(RecordingInstant::create("i", &log), 3);
    repeat->startWithTarget(fakeTarget());
    repeat->step(0.016f);
    EXPECT_TRUE(repeat->isDone());
    int runs = 0;
    for (const auto& e : log) runs += e.what == "update";
    EXPECT_EQ(runs, 3);
}

TEST_F(RepeatTest, NullActionGivesNull) {
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    auto* repeat = Repeat::create(RecordingInterval::create("a", 1.0f, &log), 2);
    auto* back = repeat->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 2.0f);
}

// --- RepeatForever ----------------------------------------------------------

using RepeatForeverTest = ActionFixture;

struct OvershootCase {
    float dt;
    float elapsedAfter;
};

TEST_F(RepeatForeverTest, FoldsAnOvershootIntoTheNextCycle) {
    for (const OvershootCase& c : {OvershootCase{1.25f, 0.25f}, OvershootCase{3.5f, 0.5f}}) {
        auto* inner = RecordingInterval::create("a", 1.0f, &log);
        auto* forever = RepeatForever::create(inner);
        forever->startWithTarget(fakeTarget());
        forever->step(0.0f);
        log.clear();
        forever->step(c.dt);
        EXPECT_FLOAT_EQ(inner->getElapsed(), c.elapsedAfter) << c.dt;
        EXPECT_FALSE(forever->isDone());
        test::expectLog(log, {updated("a", 1.0f), started("a"), updated("a", 0.0f),
                              updated("a", c.elapsedAfter)});
    }
}

TEST_F(RepeatForeverTest, RemovingItLeavesTheInnerActionAsItWas) {
    auto* forever = RepeatForever::create(RecordingInterval::create("a", 1.0f, &log));
    forever->startWithTarget(fakeTarget());
    forever->step(0.0f);
    forever->stop();
    test::expectLog(log, {started("a"), updated("a", 0.0f)});

    test::LogCapture capture;
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_TRUE(capture.contains("RepeatForever::initWithAction error:action is nullptr!"));
}

// --- DelayTime --------------------------------------------------------------

TEST(DelayTimeTest, WaitsItsDurationAndReversesIntoItself) {
    auto* delay = DelayTime::create(0.5f);
    delay->startWithTarget(fakeTarget());
    delay->step(0.0f);
    delay->step(0.3f);
    EXPECT_FALSE(delay->isDone());
    delay->step(0.3f);
    EXPECT_TRUE(delay->isDone());
    EXPECT_FLOAT_EQ(delay->reverse()->getDuration(), 0.5f);
    test::drainPool();
}

}  // namespace
