/*
 * Drives a Scheduler by hand, with update called once per simulated frame, and compares what its
 * callbacks recorded with exact expectations. An update runs the per-frame callbacks first, then
 * the timers, then the functions posted for the main thread. A timer's first update only starts
 * it, which is why many tests begin with an update of zero. The remaining tests change the
 * schedule from inside callbacks, pause targets, scale time, and post functions from several
 * threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"

namespace {

using engine::kRepeatForever;
using engine::Scheduler;

struct Firing {
    int frame;
    float dt;
    // The deltas come out of float sums and differences, so they are compared with a tolerance;
    // the frame number must match exactly.
    bool operator==(const Firing& other) const {
        return frame == other.frame && std::abs(dt - other.dt) < 1e-5f;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a mismatch, instead of
// dumping raw bytes.
void PrintTo(const Firing& f, std::ostream* os) {
    *os << "{frame " << f.frame << ", dt " << f.dt << "}";
}

// One row of the timer table. The frames are the deltas passed to successive updates, and an
// expected firing names the zero-based index of the update it happens in. The repeat count is the
// number of firings after the first, so 0 fires once and 2 fires three times.
struct TimerCase {
    const char* name;
    float interval;
    uint32_t repeat;
    float delay;
    std::vector<float> frames;  // the first update only starts the timer
    std::vector<Firing> expected;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class SchedulerTimerTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerTimerTest, FiresAtTheExpectedFramesWithTheExpectedDeltas) {
    const TimerCase& c = GetParam();
    Scheduler scheduler;
    int target = 0;
    int frame = 0;
    std::vector<Firing> fired;
    // The timer's callback holds `alive`; the count drops when the timer is deleted.
    auto alive = std::make_shared<int>(0);
    scheduler.schedule(
        [&, alive](float dt) {
            fired.push_back({frame, dt});
        },
        &target, c.interval, c.repeat, c.delay, false, "timer");
    // The loop advances the same variable the callback captured by reference, so a firing is
    // recorded with the index of the running update.
    for (frame = 0; frame < static_cast<int>(c.frames.size()); ++frame) {
        scheduler.update(c.frames[frame]);
    }
    EXPECT_EQ(fired, c.expected);
    const bool finite = c.repeat != kRepeatForever;
    // Two owners are this local pointer and the copy in the callback. When the last firing of a
    // finite timer deletes it, only the local one remains.
    EXPECT_EQ(alive.use_count(), finite ? 1 : 2) << "a finished timer is deleted, a live one kept";
}

// In LongFrameFiresOncePerInterval the 3.5 update fires three times and keeps 0.5; 0.4 more makes
// 0.9, which is too little, and 0.2 more makes 1.1, which fires in frame 3. In
// DelayThenIntervalsInOneLongFrame 2.2 covers the delay of 1.0 and two intervals of 0.5, leaving
// 0.2. A delayed first firing reports the delay as its delta, later ones the interval. With
// interval zero there is one firing per frame, carrying the whole frame time.
INSTANTIATE_TEST_SUITE_P(Timers, SchedulerTimerTest,
                         ::testing::Values(
                             // Elapsed goes 0.4, 0.8, 1.2: fires in the 4th update and keeps 0.2,
                             // so 0.75 more is not enough but 0.1 after that is.
                             TimerCase{"OneSecondWithShortFrames",
                                       1.0f,
                                       kRepeatForever,
                                       0.0f,
                                       {0.4f, 0.4f, 0.4f, 0.4f, 0.75f, 0.1f},
                                       {{3, 1.0f}, {5, 1.0f}}},
                             TimerCase{"LongFrameFiresOncePerInterval",
                                       1.0f,
                                       kRepeatForever,
                                       0.0f,
                                       {0.0f, 3.5f, 0.4f, 0.2f},
                                       {{1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {3, 1.0f}}},
                             TimerCase{"DelayWithRepeatZeroFiresOnceWithTheDelay",
                                       1.0f,
                                       0,
                                       2.0f,
                                       {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 5.0f},
                                       {{2, 2.0f}}},
                             TimerCase{"RepeatTwoFiresThreeTimes",
                                       1.0f,
                                       2,
                                       0.0f,
                                       {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                                       {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}}},
                             TimerCase{"IntervalZeroFiresEveryFrameWithTheWholeTime",
                                       0.0f,
                                       kRepeatForever,
                                       0.0f,
                                       {0.3f, 0.25f, 0.5f},
                                       {{1, 0.25f}, {2, 0.5f}}},
                             TimerCase{"DelayThenIntervalsInOneLongFrame",
                                       0.5f,
                                       kRepeatForever,
                                       1.0f,
                                       {0.0f, 2.2f},
                                       {{1, 1.0f}, {1, 0.5f}, {1, 0.5f}}},
                             TimerCase{"RepeatCountsTheDelayedFiring",
                                       1.0f,
                                       1,
                                       0.5f,
                                       {0.0f, 0.5f, 1.0f, 1.0f},
                                       {{1, 0.5f}, {2, 1.0f}}}),
                         [](const auto& info) { return info.param.name; });

TEST(SchedulerTest, RepeatForeverIsOneBelowTheLargestCount) {
    // A repeat count stands for one firing more than its value, and adding one to this value still
    // fits in 32 bits.
    EXPECT_EQ(kRepeatForever, 0xFFFFFFFEu);
}

TEST(SchedulerTest, SchedulingTheSameKeyAgainReArmsTheTimer) {
    Scheduler scheduler;
    int target = 0;
    int fired = 0;
    auto callback = [&](float) { ++fired; };
    scheduler.schedule(callback, &target, 1.0f, false, "k");
    scheduler.update(0.0f);
    scheduler.update(0.9f);
    // The same target and key name the existing timer, so its 0.9 is thrown away. Had it been
    // kept, the next 0.5 would have reached 1.4 and fired. Instead that update starts the timer
    // again, 0.9 is not enough, and 0.2 more makes 1.1.
    scheduler.schedule(callback, &target, 1.0f, false, "k");
    scheduler.update(0.5f);  // starts again: this frame does not count
    scheduler.update(0.9f);
    EXPECT_EQ(fired, 0);
    scheduler.update(0.2f);
    EXPECT_EQ(fired, 1) << "one timer, not two";
}

TEST(SchedulerTest, AnotherKeyAddsASecondTimerThatRunsAfterTheFirst) {
    Scheduler scheduler;
    int target = 0;
    std::string order;
    scheduler.schedule([&](float) { order += "a"; }, &target, 0.0f, false, "a");
    scheduler.schedule([&](float) { order += "b"; }, &target, 0.0f, false, "b");
    // Starts both timers without firing; the second update fires them once, in the order they were
    // added.
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(order, "ab");
}

TEST(SchedulerTest, PerFrameCallbacksRunByPriorityThenArrival) {
    Scheduler scheduler;
    int targets[8] = {};
    std::string order;
    // Uses a separate target per callback, because a target has a single per-frame entry and a
    // second call for it would not add another.
    auto add = [&](int i, int priority, const char* name) {
        scheduler.schedulePerFrame([&order, name](float) { order += std::string(name) + " "; },
                                   &targets[i], priority, false);
    };
    add(0, 10, "10");
    add(1, 0, "0a");
    add(2, -1, "-1");
    add(3, 3, "3a");
    add(4, -5, "-5");
    add(5, 0, "0b");
    add(6, 3, "3b");
    // Arrives last yet must run first. Ordering priorities by subtraction would overflow on this
    // value.
    add(7, INT_MIN, "min");
    scheduler.update(0.016f);
    EXPECT_EQ(order, "min -5 -1 0a 0b 3a 3b 10 ");
}

TEST(SchedulerTest, ReschedulingPerFrameKeepsOrMovesTheEntry) {
    Scheduler scheduler;
    int a = 0, b = 0;
    std::string order;
    auto named = [&order](const char* name) { return [&order, name](float) { order += name; }; };
    scheduler.schedulePerFrame(named("a"), &a, 1, true);
    scheduler.schedulePerFrame(named("b"), &b, 2, false);
    // The whole call is ignored, including the callback and the paused flag it passes.
    scheduler.schedulePerFrame(named("A"), &a, 1, false);  // same priority: nothing changes
    scheduler.update(0.1f);
    EXPECT_EQ(order, "b") << "still paused, still the old callback";

    // A changed priority replaces the entry, so this time the new callback and the unpaused state
    // take effect as well.
    scheduler.schedulePerFrame(named("A"), &a, 5, false);  // new priority: moves after b
    order.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(order, "bA");
}

TEST(SchedulerTest, ScheduleUpdateCallsTheTargetsUpdate) {
    struct Target {
        float total = 0;
        void update(float dt) { total += dt; }
    } target;
    Scheduler scheduler;
    scheduler.scheduleUpdate(&target, 0, false);
    // A per-frame callback has no starting update, so this 0.25 already counts and the total after
    // the next call is 0.75.
    scheduler.update(0.25f);
    scheduler.update(0.5f);
    EXPECT_FLOAT_EQ(target.total, 0.75f);
    scheduler.unscheduleUpdate(&target);
    scheduler.update(1.0f);
    EXPECT_FLOAT_EQ(target.total, 0.75f);
}

TEST(SchedulerTest, TimerUnschedulingItselfFinishesItsTurnAndTheNextTimerStillRuns) {
    Scheduler scheduler;
    int target = 0;
    std::vector<std::string> log;
    const std::string name = "self";
    // The callback owns a copy of the string, so deleting the timer during its own call would
    // destroy the string before it is logged. Removal has to take effect at once for later frames
    // but leave the running callback intact.
    scheduler.schedule(
        [&, name](float) {
            scheduler.unschedule("self", &target);
            // The capture must still be alive here: the timer outlives its call.
            log.push_back(name);
        },
        &target, 0.0f, false, "self");
    scheduler.schedule([&](float) { log.push_back("next"); }, &target, 0.0f, false, "next");
    scheduler.update(0.0f);
    scheduler.update(1.0f);
    // Shows that the removed timer stays silent while its neighbour goes on firing.
    scheduler.update(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "next", "next"}));
}

TEST(SchedulerTest, TimerRemovingALaterTimerOfItsTargetStopsItThisFrame) {
    Scheduler scheduler;
    int target = 0;
    std::string log;
    scheduler.schedule(
        [&](float) {
            log += "a";
            // Removes an element from the list of timers being walked. The walk must neither run
            // "b" nor step over "c", which moves into its place.
            scheduler.unschedule("b", &target);
        },
        &target, 0.0f, false, "a");
    scheduler.schedule([&](float) { log += "b"; }, &target, 0.0f, false, "b");
    scheduler.schedule([&](float) { log += "c"; }, &target, 0.0f, false, "c");
    scheduler.update(0.0f);
    scheduler.update(1.0f);
    EXPECT_EQ(log, "ac");
}

TEST(SchedulerTest, TimerRemovingAllOfItsTargetEndsItsTurnSafely) {
    Scheduler scheduler;
    int target = 0, other = 0;
    std::string log;
    scheduler.schedule(
        [&](float) {
            log += "a";
            // Removes the target's entry while its timers are being run, including the one making
            // this call. The walk must stop for this target, so "b" never fires, and still go on
            // to the other target in this frame and the next.
            scheduler.unscheduleAllForTarget(&target);
        },
        &target, 0.0f, false, "a");
    scheduler.schedule([&](float) { log += "b"; }, &target, 0.0f, false, "b");
    scheduler.schedule([&](float) { log += "o"; }, &other, 0.0f, false, "o");
    scheduler.update(0.0f);
    scheduler.update(1.0f);
    scheduler.update(1.0f);
    EXPECT_EQ(log, "aoo");
}

TEST(SchedulerTest, CallbackRemovingAnEntryThatHasNotRunYetSkipsIt) {
    Scheduler scheduler;
    int a = 0, b = 0, c = 0;
    std::string log;
    scheduler.schedulePerFrame(
        [&](float) {
            log += "a";
            // The entry after the running one disappears before its turn. In the second update the
            // same call finds nothing to remove and has no effect.
            scheduler.unscheduleUpdate(&b);
        },
        &a, 0, false);
    scheduler.schedulePerFrame([&](float) { log += "b"; }, &b, 0, false);
    scheduler.schedulePerFrame(
        [&](float) {
            log += "c";
            // Removes the entry that is running, so the second update logs only "a".
            scheduler.unscheduleUpdate(&c);
        },
        &c, 0, false);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(log, "aca");
}

TEST(SchedulerTest, TimeScaleScalesEveryDelta) {
    Scheduler scheduler;
    int a = 0, b = 0;
    std::vector<float> seen;
    scheduler.schedulePerFrame([&](float dt) { seen.push_back(dt); }, &a, 0, false);
    scheduler.schedule([&](float dt) { seen.push_back(dt); }, &b, 0.0f, false, "t");
    scheduler.setTimeScale(0.5f);
    scheduler.update(0.2f);
    scheduler.update(0.2f);
    // Three values: the per-frame callback runs in both updates, the timer only in the second
    // since the first starts it. Halving a float is exact, so comparing without a tolerance works
    // here.
    EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.1f, 0.1f}));
}

TEST(SchedulerTest, PausedTargetsNeitherRunNorGatherTime) {
    Scheduler scheduler;
    int target = 0;
    int updates = 0, fired = 0;
    scheduler.schedulePerFrame([&](float) { ++updates; }, &target, 0, false);
    scheduler.schedule([&](float) { ++fired; }, &target, 1.0f, false, "t");
    scheduler.update(0.0f);
    scheduler.pauseTarget(&target);
    // If this time were gathered, the timer would stand at 5.0 and fire as soon as it was resumed.
    // As it is, the 0.5 after resuming is all it has of its 1.0 interval.
    scheduler.update(5.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&target);
    scheduler.update(0.5f);
    EXPECT_EQ(fired, 0) << "the paused frame added no time";
    EXPECT_EQ(updates, 2);
}

TEST(SchedulerTest, TimersOfANewTargetStartPausedWhenAsked) {
    Scheduler scheduler;
    int target = 0;
    int fired = 0;
    // The paused flag belongs to the target's entry, which this first call creates. It is not kept
    // per timer, so the flag of the second call does not wake the target.
    scheduler.schedule([&](float) { ++fired; }, &target, 0.0f, true, "a");
    scheduler.schedule([&](float) { ++fired; }, &target, 0.0f, false, "b");  // entry stays paused
    scheduler.update(0.0f);
    scheduler.update(1.0f);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&target);
    // Only starts the two timers; the next update fires both once. Had the paused updates started
    // them, the count would end at 4.
    scheduler.update(1.0f);
    scheduler.update(1.0f);
    EXPECT_EQ(fired, 2);
}

TEST(SchedulerTest, UnscheduleAllWithMinPriorityKeepsLowerPriorities) {
    struct Case {
        int minPriority;
        std::string survivors;
    };
    // The minimum is inclusive: -5 removes the callback at -5 and leaves only the one at INT_MIN.
    // Timers have no priority and are removed whatever the minimum, so "t" is missing even for 6,
    // where the per-frame callbacks all survive.
    for (const Case& c : {Case{INT_MIN, ""}, Case{-5, "m"}, Case{-1, "mn"}, Case{0, "mn"},
                          Case{1, "mnz"}, Case{6, "mnzp"}}) {
        Scheduler scheduler;
        int m = 0, n = 0, z = 0, p = 0, t = 0;
        std::string log;
        scheduler.schedulePerFrame([&](float) { log += "m"; }, &m, INT_MIN, false);
        scheduler.schedulePerFrame([&](float) { log += "n"; }, &n, -5, false);
        scheduler.schedulePerFrame([&](float) { log += "z"; }, &z, 0, false);
        scheduler.schedulePerFrame([&](float) { log += "p"; }, &p, 5, false);
        scheduler.schedule([&](float) { log += "t"; }, &t, 0.0f, false, "t");
        // Starts the timer, so that it would fire in the update after the removal if it were still
        // there. The per-frame output of this update is cleared away.
        scheduler.update(0.0f);
        log.clear();
        scheduler.unscheduleAllWithMinPriority(c.minPriority);
        scheduler.update(1.0f);
        EXPECT_EQ(log, c.survivors) << "minimum " << c.minPriority;
    }
}

class Ticker : public engine::Ref {
public:
    void tick(float dt) { ticks.push_back(dt); }
    void tock(float) { ++tocks; }
    std::vector<float> ticks;
    int tocks = 0;
};

TEST(SchedulerTest, SelectorTimersMatchBySelector) {
    Scheduler scheduler;
    auto* ticker = new Ticker();
    // Converts a pointer to a Ticker method into the scheduler's selector type, which belongs to
    // the base class. Calling it is valid only on an object that really is a Ticker, so selector
    // and target must be passed as a matching pair.
    const auto tick = static_cast<engine::SEL_SCHEDULE>(&Ticker::tick);
    const auto tock = static_cast<engine::SEL_SCHEDULE>(&Ticker::tock);
    scheduler.schedule(tick, ticker, 1.0f, false);
    scheduler.schedule(tock, ticker, 0.0f, false);
    scheduler.update(0.0f);
    // The next update only starts this timer again, and the one after it holds two intervals of
    // 0.5. The other selector's timer is untouched and fires in the three updates that follow.
    scheduler.schedule(tick, ticker, 0.5f, false);  // re-arms: starts over with the new interval
    scheduler.update(1.0f);
    scheduler.update(1.0f);
    EXPECT_EQ(ticker->ticks, (std::vector<float>{0.5f, 0.5f}));
    scheduler.unschedule(tick, ticker);
    scheduler.update(1.0f);
    EXPECT_EQ(ticker->ticks.size(), 2u);
    EXPECT_EQ(ticker->tocks, 3);
    EXPECT_EQ(ticker->getReferenceCount(), 1u) << "targets are not retained";
    ticker->release();
}

TEST(SchedulerTest, PostedFunctionsRunAfterTimersAndRepostsWaitAFrame) {
    Scheduler scheduler;
    int target = 0;
    std::vector<std::string> log;
    scheduler.performFunctionInMainThread([&] {
        log.push_back("posted");
        // Posted while the queue is being run, so it must go into the next batch; running it at
        // once would let a function that keeps reposting itself hold up the frame forever.
        scheduler.performFunctionInMainThread([&] { log.push_back("reposted"); });
    });
    scheduler.schedule([&](float) { log.push_back("timer"); }, &target, 0.0f, false, "t");
    scheduler.schedulePerFrame([&](float) { log.push_back("update"); }, &target, 0, false);
    scheduler.update(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "posted"}));
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "posted", "update", "timer", "reposted"}));
}

// Several threads post while the main thread runs frames. Every function runs
// exactly once, on the main thread, inside an update and after its timers, in
// the order each thread posted; a function posted from a posted function
// always runs in the following update.
TEST(SchedulerTest, FunctionsPostedFromManyThreadsRunOnTheMainThreadInOrder) {
    constexpr int kThreads = 6;
    constexpr int kPerThread = 300;
    Scheduler scheduler;
    int target = 0;
    // This and the other plain variables need no lock, because they are touched only by the main
    // thread and by the posted functions, which run there too. The workers themselves only post
    // and count themselves in.
    int frame = 0;
    bool timerRanThisFrame = false;
    bool insideUpdate = false;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> received(kThreads);
    int misplaced = 0;
    int repostsRun = 0;
    int repostsEarly = 0;

    // Per-frame callbacks precede timers, so the flag is cleared at the start of an update and set
    // again by the timer. A posted function that sees it true therefore ran after this frame's
    // timers.
    scheduler.schedulePerFrame([&](float) { timerRanThisFrame = false; }, &target, 0, false);
    scheduler.schedule([&](float) { timerRanThisFrame = true; }, &target, 0.0f, false, "t");
    // Without this, functions taken in the first counted frame would find the flag false and be
    // counted as misplaced.
    scheduler.update(0.0f);  // starts the timer, before anything is posted

    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            started.fetch_add(1);
            for (int i = 0; i < kPerThread; ++i) {
                // The thread and sequence numbers are copied, as the function runs after the loop
                // has moved on and perhaps after the thread has ended.
                scheduler.performFunctionInMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread || !insideUpdate ||
                        !timerRanThisFrame) {
                        ++misplaced;
                    }
                    received[t].push_back(i);
                    if (i % 50 == 0) {
                        const int postedIn = frame;
                        scheduler.performFunctionInMainThread([&, postedIn] {
                            ++repostsRun;
                            // The frame number goes up once per runFrame, after the update, so a
                            // repost run in the following update sees exactly one more. Running in
                            // the same update or later than the next is counted.
                            if (frame != postedIn + 1) ++repostsEarly;
                        });
                    }
                });
            }
        });
    }
    auto runFrame = [&] {
        insideUpdate = true;
        scheduler.update(0.016f);
        insideUpdate = false;
        ++frame;
    };
    while (started.load() < kThreads) runFrame();
    // Keeps updating while the workers may still be posting, so that posts can arrive in the
    // middle of an update.
    for (int i = 0; i < 50; ++i) runFrame();
    // Joining first ensures that nothing more is posted by the workers during the last two frames.
    for (auto& thread : threads) thread.join();
    runFrame();  // everything posted before now runs in this frame
    runFrame();  // and the last reposts in this one

    std::vector<int> expected(kPerThread);
    for (int i = 0; i < kPerThread; ++i) expected[i] = i;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(received[t], expected) << "thread " << t;
    EXPECT_EQ(misplaced, 0);
    // Indices 0, 50, 100, 150, 200 and 250 repost, so 6 threads give 36.
    EXPECT_EQ(repostsRun, kThreads * kPerThread / 50);
    EXPECT_EQ(repostsEarly, 0);
}

TEST(SchedulerTest, FunctionsPostedBeforeAnUpdateAllRunInIt) {
    Scheduler scheduler;
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) scheduler.performFunctionInMainThread([&] { ++ran; });
        });
    }
    for (auto& thread : threads) thread.join();
    // Posting only stores a function; nothing runs on the posting thread, even after it has
    // finished.
    EXPECT_EQ(ran.load(), 0);
    // A single update empties the queue of 4 times 100 functions, even with a delta of zero.
    scheduler.update(0.0f);
    EXPECT_EQ(ran.load(), 400);
}

TEST(SchedulerTest, DestroyingTheSchedulerDropsItsTimersAndCallbacks) {
    auto alive = std::make_shared<int>(0);
    {
        Scheduler scheduler;
        int target = 0;
        scheduler.schedule([alive](float) {}, &target, 1.0f, false, "t");
        scheduler.schedulePerFrame([alive](float) {}, &target, 0, false);
        scheduler.performFunctionInMainThread([alive] {});
        // The local pointer and one copy each in the timer, the per-frame entry and the posted
        // function.
        EXPECT_EQ(alive.use_count(), 4);
    }
    // The block's target is declared after the scheduler and so dies before it, which means the
    // scheduler's destructor runs when the target no longer exists.
    EXPECT_EQ(alive.use_count(), 1);
}

}  // namespace
