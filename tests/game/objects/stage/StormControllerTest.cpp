/*
 * Tests the storm controllers with hand-written records, counting time in fixed steps. The base
 * controller is driven through a probe subclass that notes when it asks for a place, while the
 * sand storm and toxic rain controllers are made by key and asked directly for the nodes they
 * choose. Recorders stand in for the objects a storm lays and keep the position of each one. Tests
 * that compare step numbers must advance time with tick, because it moves the shared clock along
 * with the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "WeatherTestSupport.h"
#include "game/objects/stage/COSandStormController.h"
#include "game/objects/stage/COStormController.h"
#include "game/objects/stage/COToxicRainController.h"
#include "game/objects/stage/WeatherSupport.h"

namespace {

using namespace weather_test;
using objects_test::DropRecorder;

// A storm controller whose single objects are asked for at a place that is
// never given; it records the step of each request.
class ProbeStorm : public COStormController {
public:
    ProbeStorm() = default;
    Vec2 getStormObjectPosition() override {
        // Runs once for each object the storm asks for, so the size of the list is the number of
        // requests even though nothing is laid.
        requests.push_back(*clock);
        return Vec2::ZERO;
    }
    std::vector<int> requests;
    const int* clock = nullptr;
};

class StormTest : public WeatherTest {
protected:
    // Builds the probe directly, since no record key leads to it.
    ProbeStorm* makeStorm(ValueMap record) {
        auto* storm = GVCommonObject::createInstance<ProbeStorm>(record, Vec2::ZERO, nullptr,
                                                                 nullptr);
        // The clock must be set before the storm joins the layer: from then on a step may ask for
        // a place, and that reads through this pointer.
        storm->clock = &clock;
        // Held so that tests can go on reading the storm after it has been removed from the layer.
        storm->retain();
        kept.push_back(storm);
        layer->addChild(storm);
        return storm;
    }
    // Fixed steps only, each counted on the clock.
    void tick(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the step, so a request made during a step is recorded under
            // that step's own number.
            ++clock;
            steps(1);
        }
    }
    static constexpr int kSecond = 60;
};

TEST_F(StormTest, TheCalmCountsOnlyInFightsOfWavesThatAllowStorms) {
    // The calm lasts exactly 1 second, as both limits are equal. The entry "x" in the wave list is
    // not a number, and the storm must still start in wave 3 with it there.
    ProbeStorm* storm = makeStorm(ValueMap{{"cooldown_min", Value(1.0f)},
                                       {"cooldown_max", Value(1.0f)},
                                       {"duration", Value(2.0f)},
                                       {"waves_off", Value(ValueVector{Value(2), Value("x")})}});
    buildPhase();
    tick(2 * kSecond);
    EXPECT_NEAR(storm->getCooldownTimer(), 1.0f, 1e-4f) << "no count before the first fight";
    fight(1);
    // Half a second of fight leaves 0.5 of the calm. The build phase and the whole of wave 2 that
    // follow must leave that value alone.
    tick(kSecond / 2);
    EXPECT_NEAR(storm->getCooldownTimer(), 0.5f, 0.02f);
    buildPhase();
    tick(kSecond);
    fight(2);
    tick(kSecond);
    EXPECT_NEAR(storm->getCooldownTimer(), 0.5f, 0.02f) << "wave 2 is storm-free";
    EXPECT_FALSE(storm->isStormActive());
    fight(3);
    // The remaining half second is 30 steps; the 2 extra ones absorb rounding in the timer.
    tick(kSecond / 2 + 2);
    EXPECT_TRUE(storm->isStormActive());
}

TEST_F(StormTest, ARunningStormEndsAtTheFirstStepOfABuildPhaseOrAStormFreeWave) {
    DropRecorder cells("storm_test_cell", clock);
    ValueMap cell = cells.record();
    // Cells of 600 by 600 cover the stage with two columns and one row, which is why two objects
    // are expected.
    cell["size"] = ValueMap{{"width", Value(600.0f)}, {"height", Value(600.0f)}};
    const ValueMap record{{"duration", Value(100.0f)},
                          {"waves_off", Value(ValueVector{Value(2)})},
                          {"storm_objects", Value(ValueVector{Value(cell)})}};
    for (const bool byWave : {false, true}) {
        SCOPED_TRACE(byWave ? "storm-free wave" : "build phase");
        fight(1);
        ProbeStorm* storm = makeStorm(record);
        // The record has no cooldown, so two steps are enough for the storm to start and lay its
        // objects.
        tick(2);
        ASSERT_TRUE(storm->isStormActive());
        ASSERT_EQ(storm->getStormObjects().size(), 2u);
        GVCommonObject* laid = storm->getStormObjects()[0];
        // Held so that its parent can still be read after the storm has dropped it.
        laid->retain();
        byWave ? fight(2) : buildPhase();
        // A single step must end the storm, empty its list and take the laid objects off the
        // layer.
        tick(1);
        EXPECT_FALSE(storm->isStormActive());
        EXPECT_TRUE(storm->getStormObjects().empty());
        EXPECT_EQ(laid->getParent(), nullptr);
        laid->release();
        // The first storm is removed so that it does not run alongside the one made in the second
        // pass.
        storm->removeFromParentAndCleanup(true);
    }
}

// The object timer runs only during storms and carries over: a storm that
// ends 2 s after an object leaves 3 s of the 5 s for the next storm.
TEST_F(StormTest, TheObjectTimerCarriesOverFromOneStormToTheNext) {
    ProbeStorm* storm = makeStorm(ValueMap{{"duration", Value(7.0f)},
                                       {"first_object_cooldown", Value(0.0f)},
                                       {"object_cooldown", Value(5.0f)}});
    tick(1);
    ASSERT_TRUE(storm->isStormActive());
    const int firstStart = clock;
    tick(7 * kSecond);
    ASSERT_FALSE(storm->isStormActive()) << "the first storm is over";
    // In 7 seconds the requests fall at 0 and 5; the next would be due at 10, after the storm's
    // end.
    ASSERT_EQ(storm->requests.size(), 2u);
    EXPECT_EQ(storm->requests[0], firstStart + 1) << "the first object comes at once";
    EXPECT_NEAR(storm->requests[1] - storm->requests[0], 5 * kSecond, 1);
    EXPECT_NEAR(storm->getObjectTimer(), 3.0f, 0.05f);
    tick(1);
    ASSERT_TRUE(storm->isStormActive()) << "no calm with cooldowns of 0";
    const int secondStart = clock;
    // Four seconds take in the request due at 3 but not the one 5 seconds after that, so the total
    // is exactly 3.
    tick(4 * kSecond);
    ASSERT_EQ(storm->requests.size(), 3u);
    EXPECT_NEAR(storm->requests[2] - secondStart, 3 * kSecond, 2);
}

TEST_F(StormTest, TileRecordsCoverTheStageWithOneCopyPerCell) {
    struct Case {
        const char* name;
        float width;
        float height;
        std::vector<Vec2> expected;
    };
    // Copies stand at the cell centres, row by row from the lowest. For 600 by 400 the columns are
    // at 300 and 900 and the rows at 200 and 600, the last ones reaching past the stage edge so
    // that no strip stays bare. A width or height of 0 gives no copies.
    const std::vector<Case> cases = {
        {"a cell larger than the stage", 2000.0f, 1000.0f, {Vec2(1000, 500)}},
        {"counts rounded up", 600.0f, 400.0f,
         {Vec2(300, 200), Vec2(900, 200), Vec2(300, 600), Vec2(900, 600)}},
        {"no width", 0.0f, 100.0f, {}},
        {"no height", 100.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropRecorder cells("storm_test_cell", clock);
        ValueMap cell = cells.record();
        cell["size"] = ValueMap{{"width", Value(c.width)}, {"height", Value(c.height)}};
        // No step follows: the initial objects are laid while the storm is being set up, so the
        // recorder already holds them.
        makeStorm(ValueMap{{"init_objects", Value(ValueVector{Value(cell)})}});
        std::vector<Vec2> at;
        for (const auto& drop : cells.drops) at.push_back(drop.at);
        EXPECT_EQ(at, c.expected);
    }
}

TEST_F(StormTest, ScatteredCopiesStayWithinTheirOffset) {
    DropRecorder cells("storm_test_cell", clock);
    ValueMap cell = cells.record();
    cell["size"] = ValueMap{{"width", Value(100.0f)}, {"height", Value(100.0f)}};
    cell["offset"] = ValueMap{{"x", Value(10)}, {"y", Value(4)}};
    makeStorm(ValueMap{{"init_objects", Value(ValueVector{Value(cell)})}});
    // Cells of 100 points need 11 columns and 6 rows to cover the stage.
    ASSERT_EQ(cells.drops.size(), 11u * 6u);
    bool moved = false;
    for (size_t k = 0; k < cells.drops.size(); ++k) {
        // Rebuilds the cell centre from the running index, with columns counting fastest: k = 13
        // is column 2 of row 1, centred at (250, 150).
        const Vec2 centre(static_cast<float>(k % 11) * 100 + 50, static_cast<float>(k / 11) * 100 + 50);
        const Vec2 d = cells.drops[k].at - centre;
        EXPECT_LE(std::abs(d.x), 10.0f);
        EXPECT_LE(std::abs(d.y), 4.0f);
        moved = moved || d != Vec2::ZERO;
    }
    // Without this, copies laid exactly on their centres would pass the limits above as well.
    EXPECT_TRUE(moved);
}

TEST_F(StormTest, UnitFilterFollowsExclusionsAndInclusions) {
    struct Case {
        const char* name;
        ValueMap lists;
        bool dead;
        bool valid;
    };
    const Value grunt(ValueVector{Value("grunt")});
    const Value other(ValueVector{Value("ogre")});
    // The cases fix the precedence: a dead unit fails even without lists, an include list shuts
    // out those not on it, and an exclusion wins over an inclusion.
    const std::vector<Case> cases = {
        {"no lists", {}, false, true},
        {"dead", {}, true, false},
        {"excluded", {{"excludes_units_targets", grunt}}, false, false},
        {"included", {{"include_units_targets", grunt}}, false, true},
        {"not included", {{"include_units_targets", other}}, false, false},
        {"excluded and included",
         {{"excludes_units_targets", grunt}, {"include_units_targets", grunt}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = enemyAt(Vec2(100, 100), ValueMap{{"health", Value(c.dead ? 0 : 10)}});
        // The lists are matched against the unit's name, so the cases mean something only if the
        // helper made a "grunt".
        ASSERT_EQ(unit->getName(), "grunt");
        EXPECT_EQ(makeStorm(c.lists)->isValidUnitTarget(unit), c.valid);
    }
}

TEST_F(StormTest, StormModifiersReachTheFilteredUnitsAtTheStartAndEveryTick) {
    GVUnit* reached = enemyAt(Vec2(100, 100));
    GVUnit* spared = enemyAt(Vec2(200, 100));
    spared->setName("ogre");
    makeStorm(ValueMap{{"duration", Value(10.0f)},
                   {"modifiers_tick", Value(1.0f)},
                   {"excludes_units_targets", Value(ValueVector{Value("ogre")})},
                   {"modifier_units", probe()}});
    // The storm starts in this first step and applies its modifiers right away, before a full tick
    // interval has passed.
    tick(1);
    EXPECT_EQ(timesApplied(reached), 1);
    // One second is the tick interval and the extra step allows for rounding; the next application
    // would be a second later, so the count is exactly 2.
    tick(kSecond + 1);
    EXPECT_EQ(timesApplied(reached), 2);
    EXPECT_EQ(timesApplied(spared), 0);
}

TEST(BusiestNode, TheDensestGroupOfTheBusiestPathWins) {
    struct Case {
        const char* name;
        std::map<int, std::vector<int>> nodes;
        int path;
        int node;
    };
    // In the first case nodes 30, 31 and 33 form a group of three against 10 and 12, and the
    // answer is the lowest node of the group, 30. The order of the input does not matter. Path -1
    // holds units that are on no path; even four of them lose to a single unit on path 2, and if
    // there are no others the result is -1 for both values.
    const std::vector<Case> cases = {
        {"densest group", {{0, {33, 10, 31, 12, 30}}}, 0, 30},
        {"busiest path", {{0, {5, 6, 7}}, {1, {40, 41, 42, 43}}}, 1, 40},
        {"tie goes to the lower path", {{0, {20}}, {1, {9}}}, 0, 20},
        {"units on no path are left out", {{-1, {1, 2, 3, 4}}, {2, {70}}}, 2, 70},
        {"nobody on a path", {{-1, {1}}}, -1, -1},
        {"nobody", {}, -1, -1},
    };
    for (const Case& c : cases) {
        const weather::BusiestNode found = weather::findBusiestNode(c.nodes);
        EXPECT_EQ(found.path, c.path) << c.name;
        EXPECT_EQ(found.node, c.node) << c.name;
    }
}

TEST_F(StormTest, SandStormTargetsNodesOnEitherSideOfTheGroupWithinTheSafeEnds) {
    auto* storm = dynamic_cast<COSandStormController*>(
        place(ValueMap{{"key", Value("sand_storm_controller")},
                       {"twister_nodes_to_target", Value(20)},
                       {"safe_nodes", Value(5)}},
              Vec2::ZERO));
    ASSERT_NE(storm, nullptr);
    struct Case {
        int busiest;
        int sign;
        int nodes;
        int expected;
    };
    // The target is the busiest node plus or minus 20, kept between 5 and the node count less 5.
    // So 90 + 20 = 110 becomes 95, and 3 - 20 = -17 becomes 5. With 8 nodes the bounds are 5 and
    // 3, and the upper one decides; with 4 nodes it would be -1, so the result is raised to 0.
    const std::vector<Case> cases = {
        {90, 1, 100, 95}, {90, -1, 100, 70}, {3, -1, 100, 5}, {50, 1, 100, 70},
        // Bounds that cross on a short lane still give a node of the lane.
        {2, 1, 8, 3}, {2, -1, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storm->targetNode(c.busiest, c.sign, c.nodes), c.expected)
            << c.busiest << " " << c.sign << " " << c.nodes;
    }
}

TEST_F(StormTest, SandStormSendsItsObjectTowardTheGroupWithTheSideInItsRecord) {
    DropRecorder twisters("storm_test_twister", clock);
    // Away from the path's entry margin, where units are not counted.
    for (int node : {40, 42, 60, 61, 63}) enemyOnNode(node);
    ValueMap record{{"key", Value("sand_storm_controller")},
                    {"twister_nodes_to_target", Value(20)},
                    {"safe_nodes", Value(5)},
                    {"object", Value(twisters.record())}};
    auto* storm = dynamic_cast<COSandStormController*>(place(record, Vec2::ZERO));
    run(1.0f / 60.0f);  // the units come into play
    for (int i = 0; i < 6; ++i) storm->spawnStormObject();
    ASSERT_EQ(twisters.drops.size(), 6u);
    // The group stands around node 60 (the units may have taken a step):
    // the object goes 20 nodes past it on one side or the other.
    std::vector<int> nodes;
    for (const auto& drop : twisters.drops) {
        EXPECT_FLOAT_EQ(drop.at.y, 300.0f);
        // Nodes lie 8 points apart, so a drop at x = 640 is on node 80.
        nodes.push_back(static_cast<int>(std::lround(drop.at.x / 8.0f)));
    }
    const auto [low, high] = std::minmax_element(nodes.begin(), nodes.end());
    // Targets 20 nodes either way from node 60 are 40 and 80, which differ by 40. Had all six
    // objects gone to one side, the difference would be 0.
    ASSERT_EQ(*high - *low, 40) << "both sides of the group";
    EXPECT_NEAR(*low + 20, 60, 2);
    std::vector<int> signs;
    for (int node : nodes) {
        EXPECT_TRUE(node == *low || node == *high);
        signs.push_back(node == *high ? 1 : -1);
    }
    // The side is written into the object's record for each spawn, so afterwards the record holds
    // the side of the last one.
    EXPECT_EQ(storm->getData()["object"].asValueMap()["sign"].asInt(), signs.back());
    EXPECT_NE(std::count(signs.begin(), signs.end(), 1), 0);
    EXPECT_NE(std::count(signs.begin(), signs.end(), -1), 0);
}

TEST_F(StormTest, ToxicRainKeepsItsPlacesApart) {
    auto* storm = dynamic_cast<COToxicRainController*>(
        place(ValueMap{{"key", Value("toxic_rain_controller")}}, Vec2::ZERO));
    ASSERT_NE(storm, nullptr);
    // These calls build on each other, as each place given is remembered for its path. On a lane
    // of 60 nodes the places are kept between 10 and 50, so 4 becomes 10 and 55 becomes 50. Node
    // 15 is free because it is 5 away from 10. On a lane of 12 the limits would be 10 and 2, and
    // the upper one decides.
    EXPECT_EQ(storm->takeNode(0, 4, 60), 10);
    EXPECT_EQ(storm->takeNode(0, 12, 60), -1) << "within 4 nodes of node 10";
    EXPECT_EQ(storm->takeNode(0, 15, 60), 15);
    EXPECT_EQ(storm->takeNode(1, 12, 60), 12) << "each path has its own places";
    EXPECT_EQ(storm->takeNode(2, 55, 60), 50);
    EXPECT_EQ(storm->takeNode(3, 3, 12), 2) << "a short lane still gives one of its nodes";
}

TEST_F(StormTest, WithoutUnitsNoObjectComesButTheTimerRestarts) {
    DropRecorder drops("storm_test_drop", clock);
    auto* storm = dynamic_cast<COToxicRainController*>(
        place(ValueMap{{"key", Value("toxic_rain_controller")},
                       {"duration", Value(10.0f)},
                       {"object_cooldown", Value(2.0f)},
                       {"first_object_cooldown", Value(0.0f)},
                       {"object", Value(drops.record())}},
              Vec2::ZERO));
    // The first step starts the storm, the second finds the object due, places none and sets the
    // timer back to 2 seconds, and the third counts one step off it.
    tick(3);
    EXPECT_TRUE(drops.drops.empty());
    EXPECT_NEAR(storm->getObjectTimer(), 2.0f - 1.0f / 60.0f, 0.01f);
}

}  // namespace
