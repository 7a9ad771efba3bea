/*
 * Feeds hand-built wave data to GVWaveList and checks what comes back through its callbacks. The
 * functions spawn, subwave and wave nest into the layout that parse reads, Recorder logs the
 * callbacks, and the tests launch waves and advance the list in fixed steps. Intervals in the data
 * count 30 to the second while a step is about 1/60 s, so an interval of n takes about 2n steps.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/level/GVWaveList.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Slightly more than 1/60, so 60 steps come to just over one second, nominally 1.00002 s.
constexpr float kStep = 0.016667f;

// The interval separates the units of this entry, while next is the gap before the following entry
// of the same subwave starts.
ValueMap spawn(const std::string& enemy, int count, int interval, int next = 0, int lane = 0) {
    return ValueMap{{"enemy", Value(enemy)},
                    {"cant", Value(count)},
                    {"interval", Value(interval)},
                    {"interval_next_spawn", Value(next)},
                    {"fixed_sub_path", Value(lane)}};
}

ValueMap subwave(std::vector<ValueMap> spawns, int delay = 0, int path = 0) {
    ValueVector list(spawns.begin(), spawns.end());
    return ValueMap{{"spawns", Value(list)}, {"interval", Value(delay)}, {"path_index", Value(path)}};
}

ValueMap wave(std::vector<ValueMap> subwaves, int interval = 0, int gold = 0, int oil = 0) {
    ValueVector list(subwaves.begin(), subwaves.end());
    return ValueMap{{"subwaves", Value(list)},
                    {"interval", Value(interval)},
                    {"gold", Value(gold)},
                    {"oil", Value(oil)}};
}

// A wave list whose units, payments and announcements are recorded; the
// test decides whether enemies are alive.
struct Recorder {
    GVWaveList list;
    std::vector<GVWaveSpawnOrder> spawned;
    std::vector<std::pair<int, int>> paid;
    std::vector<float> flags;
    int finished = 0;
    int launched = 0;
    bool enemiesAlive = false;
    // The announcement's steps in the order they ran.
    std::vector<std::string> announcement;

    // The callbacks go in before parse because parsing an empty list already reports the end of
    // the waves. They capture this, so a Recorder must stay where it was built and not be copied
    // or moved.
    explicit Recorder(std::vector<ValueMap> waves) {
        list.setSpawnCallback([this](const GVWaveSpawnOrder& order) { spawned.push_back(order); });
        list.setPayCallback([this](int gold, int oil) {
            paid.emplace_back(gold, oil);
            announcement.push_back("pay");
        });
        list.setShowFlagCallback([this](float duration) {
            flags.push_back(duration);
            announcement.push_back("flags");
        });
        list.setPreWaveCallback([this] { announcement.push_back("build phase"); });
        list.setWavesFinishedCallback([this] { ++finished; });
        list.setLaunchWaveCallback([this] { ++launched; });
        list.setEnemiesAliveQuery([this] { return enemiesAlive; });
        list.parse(ValueVector(waves.begin(), waves.end()));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) list.update(kStep);
    }
    int count() const { return static_cast<int>(spawned.size()); }
};

TEST(WaveListTest, EntriesSpawnOnTheirIntervalsAndSubwavesAfterTheirDelay) {
    struct Case {
        const char* name;
        ValueMap subwave;
        // Units spawned after each number of steps since the launch (the
        // launch itself is step 0).
        std::vector<std::pair<int, int>> expected;
    };
    // Without a delay the first unit comes with the launch itself. At interval 30 the second is
    // due after about 60 steps, hence 1 unit at step 59 and 2 at step 61. A delay of 90 is about
    // 180 steps, so nothing has come at 178 and one unit has at 181.
    const Case cases[] = {
        {"five at once", subwave({spawn("grunt", 5, 0)}), {{0, 5}, {1, 5}}},
        {"one a second", subwave({spawn("grunt", 3, 30)}), {{0, 1}, {59, 1}, {61, 2}, {122, 3}}},
        {"after 3 s", subwave({spawn("grunt", 1, 0)}, 90), {{0, 0}, {178, 0}, {181, 1}}},
        {"gap of 2 s", subwave({spawn("grunt", 1, 0, 60), spawn("brute", 1, 0)}),
         {{0, 1}, {100, 1}, {125, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder({wave({c.subwave})});
        recorder.list.launchNextWave();
        int done = 0;
        for (const auto& [step, units] : c.expected) {
            recorder.steps(step - done);
            done = step;
            EXPECT_EQ(recorder.count(), units) << "after " << step << " steps";
        }
    }
}

TEST(WaveListTest, AnEntryWithoutUnitsIsDoneAtOnceAndItsGapStillCounts) {
    struct Case {
        int count;
        int gap;
        int stepsToSpawn;  // steps after the launch until the grunts come
    };
    // The launch uses up the empty entry, and the grunts follow on the next step, hence 1. A gap
    // of 30 adds 60 steps, which makes 61.
    for (const Case& c : {Case{0, 0, 1}, Case{-3, 0, 1}, Case{0, 30, 61}}) {
        SCOPED_TRACE(testing::Message() << c.count << " ghosts, gap " << c.gap);
        Recorder recorder({wave({subwave({spawn("ghost", c.count, 0, c.gap), spawn("grunt", 2, 0)})})});
        // This is asked before the launch, while the wave is still the next one. An entry with a
        // count of zero or less gets no key at all.
        EXPECT_EQ(recorder.list.getNextWaveUnitCounts(0),
                  (std::map<std::string, int>{{"grunt", 2}}));
        recorder.list.launchNextWave();
        recorder.steps(c.stepsToSpawn - 1);
        EXPECT_EQ(recorder.count(), 0);
        recorder.steps(1);
        ASSERT_EQ(recorder.count(), 2);
        EXPECT_EQ(recorder.spawned[0].unitType, "grunt");
        EXPECT_EQ(recorder.finished, 1);
    }
}

TEST(WaveListTest, AnEmptyListHasSpawnedEverythingAndLaunchesNothing) {
    Recorder recorder({});
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_TRUE(recorder.list.isLastWaveDone());
    // With no wave to launch, this must neither count as a launch nor report the end a second
    // time.
    recorder.list.launchNextWave();
    recorder.steps(5);
    EXPECT_EQ(recorder.launched, 0);
    EXPECT_EQ(recorder.finished, 1);
}

TEST(WaveListTest, TheNextWaveIsAnnouncedAndPaidOnlyOnceTheEnemiesAreDead) {
    Recorder recorder({wave({subwave({spawn("grunt", 2, 0)})}),
                       wave({subwave({spawn("grunt", 1, 0)})}, 60, 40, 7),
                       wave({subwave({spawn("brute", 1, 0)})}, 90, 50, 9)});
    recorder.enemiesAlive = true;
    recorder.list.launchNextWave();
    // The countdown already belongs to the coming wave, whose interval of 60 gives 2 s.
    EXPECT_FLOAT_EQ(recorder.list.getCountdownDuration(), 2.0f);
    recorder.steps(100);
    EXPECT_TRUE(recorder.paid.empty());
    EXPECT_TRUE(recorder.flags.empty());

    recorder.enemiesAlive = false;
    // Wave 1 has spawned in full, so living enemies were all that held wave 2 back; one step
    // announces it and pays its own 40 gold and 7 oil.
    recorder.steps(1);
    ASSERT_EQ(recorder.paid.size(), 1u);
    EXPECT_EQ(recorder.paid[0], std::make_pair(40, 7));
    ASSERT_EQ(recorder.flags.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.flags[0], 2.0f);
    // The build phase starts once the wave is announced and paid for.
    EXPECT_EQ(recorder.announcement,
              (std::vector<std::string>{"flags", "pay", "build phase"}));
    // The countdown of 2 s launches wave 2 by itself.
    recorder.steps(119);
    EXPECT_EQ(recorder.list.getCurrentWave(), 0);
    // The 119 steps fall just short of 2 s and these two pass it. Waves count from 0 here, so wave
    // 2 is number 1.
    recorder.steps(2);
    EXPECT_EQ(recorder.list.getCurrentWave(), 1);
    EXPECT_EQ(recorder.count(), 3);
}

TEST(WaveListTest, CallingAWaveEarlyLeavesThePreviousWaveUnspawned) {
    Recorder recorder({wave({subwave({spawn("grunt", 4, 30)}), subwave({spawn("bat", 1, 0)}, 90)}),
                       wave({subwave({spawn("brute", 1, 0)})})});
    recorder.enemiesAlive = true;
    recorder.list.launchNextWave();
    recorder.steps(10);
    ASSERT_EQ(recorder.count(), 1);
    recorder.list.launchNextWave();
    EXPECT_EQ(recorder.count(), 2);
    // 300 steps are 5 s, long enough for the other grunts, due at 1, 2 and 3 s, and for the bat,
    // due at 3 s, to show up if they were still pending.
    recorder.steps(300);
    // Neither the grunts still to come nor the delayed bat ever spawn.
    ASSERT_EQ(recorder.count(), 2);
    EXPECT_EQ(recorder.spawned[0].unitType, "grunt");
    EXPECT_EQ(recorder.spawned[1].unitType, "brute");
    EXPECT_EQ(recorder.finished, 1);
}

TEST(WaveListTest, TheLastWaveReportsTheEndExactlyOnce) {
    Recorder recorder({wave({subwave({spawn("grunt", 1, 0)})}),
                       wave({subwave({spawn("grunt", 2, 30)})})});
    recorder.list.launchNextWave();
    recorder.list.launchNextWave();
    // The second grunt is due about 60 steps after the launch, so the last wave is unfinished at
    // step 30 and finished at step 70.
    recorder.steps(30);
    EXPECT_EQ(recorder.finished, 0);
    recorder.steps(40);
    EXPECT_EQ(recorder.finished, 1);
    recorder.list.launchNextWave();
    recorder.steps(100);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(recorder.launched, 2);
}

TEST(WaveListTest, OrdersCarryThePathTheLaneAndTheNode) {
    ValueMap entry = spawn("grunt", 30, 0);
    entry.erase("fixed_sub_path");
    entry["node"] = 4;
    // Without fixed_sub_path the lane of each unit is drawn at random. The seed makes the draws
    // repeatable, and 30 units give all three lanes the chance to turn up.
    GVUtils::seedRandom(11);
    Recorder recorder({wave({subwave({entry}, 0, 2)})});
    recorder.list.launchNextWave();
    ASSERT_EQ(recorder.count(), 30);
    bool lanes[3] = {false, false, false};
    for (const GVWaveSpawnOrder& order : recorder.spawned) {
        // The path sits in the low 32 bits and the lane above them: path 2 on lane 1 is 4294967296
        // + 2 = 4294967298.
        EXPECT_EQ(order.pathAndLane & 0xffffffff, 2);
        const int64_t lane = order.pathAndLane >> 32;
        ASSERT_GE(lane, 0);
        ASSERT_LE(lane, 2);
        lanes[lane] = true;
        EXPECT_EQ(order.node, 4);
    }
    EXPECT_TRUE(lanes[0] && lanes[1] && lanes[2]);
}

TEST(WaveListTest, NextWaveUnitCountsAddUpThePathsSubwaves) {
    Recorder recorder({wave({subwave({spawn("grunt", 3, 0), spawn("brute", 1, 0)}),
                             subwave({spawn("grunt", 2, 0)}), subwave({spawn("bat", 4, 0)}, 0, 1)})});
    // Path 0 adds up its two subwaves, 3 + 2 grunts and 1 brute, and leaves out the bats of path
    // 1. Path 2 has no subwave, so its map is empty.
    const auto counts = recorder.list.getNextWaveUnitCounts(0);
    EXPECT_EQ(counts, (std::map<std::string, int>{{"brute", 1}, {"grunt", 5}}));
    EXPECT_TRUE(recorder.list.getNextWaveUnitCounts(2).empty());
}

}  // namespace
