#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimatedAreaTestSupport.h"
#include "PathFixtures.h"
#include "game/objects/GVCOSpawnOnPath.h"

namespace objects_test {
namespace {

using level_test::nodePoint;

// A straight path of 100 nodes, 8 units apart, usable from node 2 to 97.
class SpawnOnPathTest : public AnimatedAreaTest {
protected:
    static constexpr int kNode = 50;

    void SetUp() override {
        AnimatedAreaTest::SetUp();
        loadPaths({level_test::pathRecord(100, level_test::zone(0, 0))});
    }

    // A spawner laying `drop` on exact points.
    ValueMap spawner(ValueMap keys) {
        keys["key"] = "spawn_on_path";
        keys["object"] = drop.record();
        keys["without_offset"] = true;
        keys["min_distance_away_path"] = 3;
        return keys;
    }
    // Placed on lane `lane` at node 50.
    GVCommonObject* placeAt(ValueMap keys, int lane = 0) {
        return place(spawner(std::move(keys)), nodePoint(lane, kNode));
    }
    // Lane and node of a drop laid on an exact node point.
    static std::pair<int, int> laneAndNode(const Vec2& at) {
        const int node = static_cast<int>(std::lround(at.x / 8.0f));
        const float dy = at.y - 300.0f;
        return {dy > 5.0f ? 1 : (dy < -5.0f ? 2 : 0), node};
    }
    std::vector<int> lanes() const {
        std::vector<int> out;
        for (const auto& d : drop.drops) out.push_back(laneAndNode(d.at).first);
        return out;
    }
    std::vector<int> nodes() const {
        std::vector<int> out;
        for (const auto& d : drop.drops) out.push_back(laneAndNode(d.at).second);
        return out;
    }

    DropRecorder drop{"spawn_on_path_drop", clock};
};

// Row 0 lies on the lane of the place found; the later rows follow the
// spawn type's rule, which starts from the middle lane.
TEST_F(SpawnOnPathTest, RowsTakeTheirLanesBySpawnType) {
    struct Case {
        int type;
        std::vector<int> lanes;  // rows 1 to 4
    };
    for (const Case& c : {Case{1, {1, 0, 2, 0}}, Case{2, {1, 2, 0, 1}}, Case{3, {0, 0, 0, 0}},
                          Case{0, {2, 1, 0, 2}}, Case{7, {2, 1, 0, 2}}}) {
        for (const int start : {0, 1, 2}) {
            SCOPED_TRACE("type " + std::to_string(c.type) + ", lane " + std::to_string(start));
            drop.drops.clear();
            placeAt({{"spawn_type", Value(c.type)},
                     {"max_objects", Value(5)},
                     {"nodes_between_objects", Value(2)},
                     {"path_direction", Value(1)}},
                    start);
            run(0.1f);
            std::vector<int> expected = {start};
            expected.insert(expected.end(), c.lanes.begin(), c.lanes.end());
            EXPECT_EQ(lanes(), expected);
            EXPECT_EQ(nodes(), (std::vector<int>{50, 52, 54, 56, 58}));
        }
    }
}

// Both ways: each later row lays two objects at once, the forward one
// first, "delay_between_objects" after the one before.
TEST_F(SpawnOnPathTest, BothWaysLaysEachRowOnBothSidesForwardFirst) {
    placeAt({{"max_objects", Value(3)},
             {"nodes_between_objects", Value(2)},
             {"delay_between_objects", Value(0.5f)}});
    run(1.2f);
    ASSERT_EQ(drop.drops.size(), 5u);
    EXPECT_EQ(nodes(), (std::vector<int>{50, 52, 48, 54, 46}));
    const std::vector<int> seconds = {0, 30, 30, 60, 60};  // frames after the first
    for (size_t i = 0; i < seconds.size(); ++i) {
        EXPECT_NEAR(drop.drops[i].frame - drop.drops[0].frame, seconds[i], 2) << i;
    }
}

TEST_F(SpawnOnPathTest, StartOffsetIsTurnedForBackwardRows) {
    placeAt({{"max_objects", Value(2)},
             {"nodes_between_objects", Value(2)},
             {"start_nodes_offset", Value(-3)},
             {"path_direction", Value(2)}});
    run(0.1f);
    EXPECT_EQ(nodes(), (std::vector<int>{kNode + 3, kNode - (3 + 2)}));
}

// Rows stop where nodes are blocked: the path's last usable node is 97.
TEST_F(SpawnOnPathTest, RowsEndAtBlockedNodes) {
    GVCommonObject* spawner = placeAt({{"max_objects", Value(9)},
                                       {"nodes_between_objects", Value(20)},
                                       {"path_direction", Value(1)},
                                       {"delay_to_remove", Value(1.0f)}});
    run(0.1f);
    EXPECT_EQ(nodes(), (std::vector<int>{50, 70, 90}));
    // Removal is timed from the three rows laid, not the nine asked for.
    run(0.85f);
    EXPECT_FALSE(removed(spawner));
    run(0.15f);
    EXPECT_TRUE(removed(spawner));
}

// The row count is the level's entry of a list, the stats entry's or the
// record's own.
TEST_F(SpawnOnPathTest, RowCountComesFromTheLevelsEntry) {
    const Value byLevel(ValueVector{Value(2), Value(4)});
    struct Case {
        const char* name;
        ValueMap keys;
    };
    for (const Case& c :
         {Case{"stats entry",
               {{"max_objects", Value(1)},
                {"stats_data", Value(ValueMap{{"spike_row", Value(ValueMap{{"max_objects", byLevel}})}})}}},
          Case{"own list", {{"max_objects", byLevel}}}}) {
        SCOPED_TRACE(c.name);
        drop.drops.clear();
        ValueMap keys = c.keys;
        keys["id"] = "spike_row";
        keys["level"] = 2;
        keys["nodes_between_objects"] = 2;
        keys["path_direction"] = 1;
        placeAt(keys);
        run(0.1f);
        EXPECT_EQ(drop.drops.size(), 4u);
    }
}

// When it is removed, with nothing laid: 0.5 s without its own animation,
// the run's length and 0.5 s with it; a spawner that finds no path place
// lays nothing and stays.
TEST_F(SpawnOnPathTest, ASpawnerThatLaysNothingLeavesAfterItsWait) {
    struct Case {
        const char* name;
        ValueMap keys;
        float wait;
    };
    const std::vector<Case> cases = {
        {"no rows", {{"max_objects", Value(0)}}, 0.5f},
        {"no rows, with its run",
         {{"max_objects", Value(0)}, {"animations", BoomAnimation::animations()}},
         0.5f + 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop.drops.clear();
        GVCommonObject* object = place(spawner(c.keys), nodePoint(0, kNode));
        ASSERT_NE(object, nullptr);
        run(c.wait - 0.1f);
        EXPECT_FALSE(removed(object));
        run(0.2f);
        EXPECT_TRUE(removed(object));
        EXPECT_TRUE(drop.drops.empty());
    }
    // No fall-back to the nearest node examined.
    GVCommonObject* stray = place(spawner({{"max_objects", Value(3)},
                                           {"delay_to_remove", Value(0.2f)},
                                           {"max_distance_away_path", Value(0)}}),
                                  Vec2(400, 700));
    ASSERT_NE(stray, nullptr);
    run(1.0f);
    EXPECT_FALSE(removed(stray)) << "no path place: no removal is scheduled";
    EXPECT_TRUE(drop.drops.empty());
}

// Without "without_offset" the later rows are jittered: by whole numbers
// within "random_offset", or by up to 8 on each axis by default.
TEST_F(SpawnOnPathTest, LaterRowsAreJitteredUnlessExact) {
    struct Case {
        const char* name;
        ValueMap keys;
        float most;
        bool whole;
    };
    const ValueMap range{{"x", Value(ValueMap{{"min", Value(0)}, {"max", Value(10)}})},
                         {"y", Value(ValueMap{{"min", Value(0)}, {"max", Value(0)}})}};
    for (const Case& c : {Case{"default", {}, 8.0f, false},
                          Case{"random_offset", {{"random_offset", Value(range)}}, 9.0f, true}}) {
        SCOPED_TRACE(c.name);
        drop.drops.clear();
        ValueMap keys = spawner(c.keys);
        keys.erase("without_offset");
        keys["max_objects"] = 20;
        keys["nodes_between_objects"] = 2;
        keys["path_direction"] = 1;
        keys["spawn_type"] = 3;
        place(keys, nodePoint(0, 20));
        run(0.1f);
        ASSERT_EQ(drop.drops.size(), 20u);
        EXPECT_EQ(drop.drops[0].at, nodePoint(0, 20)) << "row 0 is exact";
        bool moved = false;
        for (size_t i = 1; i < drop.drops.size(); ++i) {
            const Vec2 off = drop.drops[i].at - nodePoint(0, 20 + 2 * static_cast<int>(i));
            EXPECT_GE(off.x, 0.0f);
            EXPECT_LE(off.x, c.most);
            if (c.whole) {
                EXPECT_EQ(off.x, std::trunc(off.x));
                EXPECT_EQ(off.y, 0.0f);
            }
            moved = moved || off.x != 0.0f;
        }
        EXPECT_TRUE(moved);
    }
}

// Each point receives every map of an "object" list.
TEST_F(SpawnOnPathTest, AListOfObjectsIsLaidWholeAtEachPoint) {
    DropRecorder other{"spawn_on_path_other", clock};
    ValueMap keys = spawner({{"max_objects", Value(2)},
                             {"nodes_between_objects", Value(2)},
                             {"path_direction", Value(1)}});
    keys["object"] = ValueVector{Value(drop.record()), Value(other.record())};
    place(keys, nodePoint(0, kNode));
    run(0.1f);
    ASSERT_EQ(drop.drops.size(), 2u);
    ASSERT_EQ(other.drops.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(drop.drops[i].at, other.drops[i].at);
}

}  // namespace
}  // namespace objects_test
