/*
 * Checks where and when the anomalies controller drops its objects. The controller waits out a
 * cooldown, gathers the enemies that count, and picks for each path a node ahead of its crowd,
 * within limits on spacing and number. The fixture adds two lanes and hands the controller a
 * recorder as the object to drop, so a test reads the results from the recorded places. Some tests
 * call the picking, spawning or filtering step directly, others let the clock reach the cooldown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeatherTestSupport.h"
#include "game/objects/stage/COAnomaliesController.h"

namespace {

using namespace weather_test;

// Path 0 of 120 nodes along y = 300, path 1 of 40 nodes 200 points above it,
// path 2 of 4 nodes 400 points above; anomalies are recorded drops.
class AnomaliesTest : public WeatherTest {
protected:
    static constexpr float kPath1Dy = 200.0f;
    static constexpr float kPath2Dy = 400.0f;

    void SetUp() override {
        WeatherTest::SetUp();
        // The two records become paths 1 and 2 in this order, and the tests address them by those
        // numbers.
        loadPaths({level_test::pathRecord(40, {}, 0.0f, kPath1Dy),
                   level_test::pathRecord(4, {}, 0.0f, kPath2Dy)});
    }

    // Equal cooldown limits of 1 s make the first cycle predictable. They are filled in when the
    // caller gives none, while key and object are set regardless.
    COAnomaliesController* controller(ValueMap record) {
        record["key"] = "anomalies_controller";
        record["object"] = drops.record();
        if (!record.count("cooldown_min")) record["cooldown_min"] = 1.0f;
        if (!record.count("cooldown_max")) record["cooldown_max"] = 1.0f;
        return dynamic_cast<COAnomaliesController*>(place(record, Vec2(500, 500)));
    }
    // An enemy of a path that stands on the node before `node`, too slow to
    // leave it: from its first step on it reports `node`, the one it heads for.
    GVUnit* enemyOn(int path, int node, float dy, ValueMap record = {}) {
        record["speed"] = 0.0f;
        GVUnit* unit = enemyOnNode(node - 1, std::move(record));
        // The unit is created on path 0, so both its place and its path position have to be moved
        // to the wanted lane. For node 30 both point to node 29.
        unit->setPosition(level_test::nodePoint(0, node - 1) + Vec2(0.0f, dy));
        unit->setPathPosition(gvDataPath{path, 0, node - 1});
        return unit;
    }
    static Vec2 node(int index, float dy = 0.0f) {
        return level_test::nodePoint(0, index) + Vec2(0.0f, dy);
    }

    objects_test::DropRecorder drops{"anomaly_probe", clock};
};

TEST_F(AnomaliesTest, TheChosenNodeLiesAheadOfTheCrowdAndClearOfTheLaneEnds) {
    struct Case {
        const char* name;
        int path;
        std::vector<int> nodes;
        int nodesToTarget;
        int safe;
        Vec2 expected;
    };
    // The step counts from the rearmost node of the crowd: 10 + 6 = 16, and the lone enemy at 30
    // does not shift it. On path 1, 32 + 6 = 38 is pulled back to 40 - 5 = 35. In the last row 0 +
    // 0 is raised to 3.
    const Case cases[] = {
        {"crowd 10-14 moved 6 on", 0, {10, 12, 14, 30}, 6, 4, node(16)},
        {"kept 5 from the end of 40", 1, {32}, 6, 5, node(35, kPath1Dy)},
        {"kept 3 from the start", 0, {0}, 0, 3, node(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COAnomaliesController* object = controller(ValueMap{
            {"anomalie_nodes_to_target", Value(c.nodesToTarget)}, {"safe_nodes", Value(c.safe)}});
        Vec2 at;
        ASSERT_TRUE(object->pickNodePosition(c.path, c.nodes, at));
        EXPECT_EQ(at, c.expected);
    }
}

TEST_F(AnomaliesTest, ALaneShorterThanItsSafeNodesIsSkipped) {
    // Keeping 5 nodes from both ends of a 4-node path leaves no node to choose.
    COAnomaliesController* object = controller(ValueMap{{"safe_nodes", Value(5)}});
    Vec2 at;
    EXPECT_FALSE(object->pickNodePosition(2, {1}, at));

    // Both lanes hold an enemy, so the single drop at node 50 shows that a lane without a usable
    // node does not stop the cycle for the others.
    enemyOn(2, 1, kPath2Dy);
    enemyOn(0, 50, 0.0f);
    run(1.1f);
    ASSERT_EQ(drops.drops.size(), 1u);
    EXPECT_EQ(drops.drops[0].at, node(50));
}

TEST_F(AnomaliesTest, ACycleDropsOneObjectPerPathAheadOfEachCrowd) {
    // With 5 nodes ahead, the crowd at 20, 22 and 24 gives node 20 + 5 = 25, and the single enemy
    // on path 1 gives 10 + 5 = 15.
    for (int n : {20, 22, 24}) enemyOn(0, n, 0.0f);
    enemyOn(1, 10, kPath1Dy);
    controller(ValueMap{{"anomalie_nodes_to_target", Value(5)}, {"safe_nodes", Value(2)}});
    run(0.9f);
    EXPECT_TRUE(drops.drops.empty()) << "the cooldown has not run out";
    run(0.2f);
    ASSERT_EQ(drops.drops.size(), 2u);
    EXPECT_EQ(drops.drops[0].at, node(25));
    EXPECT_EQ(drops.drops[1].at, node(15, kPath1Dy));
    // This brings the clock to 2.1 s, just past the second cycle. The recorder keeps adding up, so
    // two more drops make 4.
    run(1.0f);
    EXPECT_EQ(drops.drops.size(), 4u) << "the timer is armed again";
}

TEST_F(AnomaliesTest, SpacingAndTheCapLimitACycle) {
    struct Case {
        const char* name;
        ValueMap extra;
        std::vector<Vec2> expected;
    };
    // Both lanes offer node 30, 200 points apart. A spacing of 250 refuses the second spot, and so
    // does a cap of 1; path 0 is served first in both cases.
    const Case cases[] = {
        {"too close: the lower path wins",
         ValueMap{{"distance_between_objects", Value(250.0f)}},
         {node(30)}},
        {"max_spawns 1", ValueMap{{"max_spawns", Value(1)}}, {node(30)}},
        {"no cap", ValueMap{}, {node(30), node(30, kPath1Dy)}},
    };
    enemyOn(0, 30, 0.0f);
    enemyOn(1, 30, kPath1Dy);
    // One frame lets the enemies take the step after which they report node 30.
    run(1.0f / 60.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the rows, so drops from the row before must go first.
        drops.drops.clear();
        ValueMap record = c.extra;
        COAnomaliesController* object = controller(record);
        // Called directly, so the cooldown plays no part in this test.
        object->spawnAnomalies();
        std::vector<Vec2> seen;
        for (const auto& drop : drops.drops) seen.push_back(drop.at);
        EXPECT_EQ(seen, c.expected);
        object->removeFromParent();
    }
}

TEST_F(AnomaliesTest, OnlyOrdinaryLivingWalkersOfTheListedTypesCount) {
    COAnomaliesController* object = controller(ValueMap{});
    struct Case {
        const char* name;
        ValueMap unit;
        bool counts;
    };
    // Each refused row differs from the ordinary walker in one field, so that field alone explains
    // the result.
    const Case cases[] = {
        {"ordinary", ValueMap{}, true},
        {"boss", ValueMap{{"is_boss", Value(true)}}, false},
        {"warlord", ValueMap{{"is_warlord", Value(true)}}, false},
        {"flying", ValueMap{{"flying", Value(true)}}, false},
        {"dead", ValueMap{{"health", Value(0)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(object->canTargetUnit(enemyOn(0, 40, 0.0f, c.unit)), c.counts);
    }

    GVUnit* grunt = enemyOn(0, 40, 0.0f);
    // The type is read from the unit itself, which keeps the lists below right whatever
    // enemyOnNode creates.
    const std::string type = grunt->getData()["type"].asString();
    ASSERT_FALSE(type.empty());
    const ValueVector own{Value(type)};
    const ValueVector other{Value("other")};
    EXPECT_FALSE(
        controller(ValueMap{{"include_units_targets", Value(other)}})->canTargetUnit(grunt));
    EXPECT_TRUE(controller(ValueMap{{"include_units_targets", Value(own)}})->canTargetUnit(grunt));
    EXPECT_FALSE(controller(ValueMap{{"include_units_targets", Value(own)},
                                     {"excludes_units_targets", Value(own)}})
                     ->canTargetUnit(grunt))
        << "a type in both lists is left out";
    const ValueMap fills{{"marked", Value(true)}};
    COAnomaliesController* marked = controller(ValueMap{{"custom_fills", Value(fills)}});
    EXPECT_FALSE(marked->canTargetUnit(grunt));
    // The same unit is refused before this state value is set and accepted after it; a true in
    // custom_fills is met by a stored 1.
    grunt->setStateValue("marked", 1);
    EXPECT_TRUE(marked->canTargetUnit(grunt));
}

TEST_F(AnomaliesTest, TheCooldownOnlyRunsDuringFights) {
    // With a target standing ready, only the phase can hold the drop back.
    enemyOn(0, 30, 0.0f);
    buildPhase();
    COAnomaliesController* object = controller(ValueMap{});
    run(3.0f);
    // Three times the cooldown has passed and the timer still shows its full second, so it was not
    // counting at all.
    EXPECT_FLOAT_EQ(object->getSpawnTimer(), 1.0f);
    EXPECT_TRUE(drops.drops.empty());
    fight(2);
    run(1.1f);
    EXPECT_EQ(drops.drops.size(), 1u);
}

}  // namespace
