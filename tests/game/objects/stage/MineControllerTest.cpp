/*
 * Lays minefields on a three-lane path and checks their pattern, the nodes left out, and when the
 * controller removes itself. On creation a controller finds the path node near it and places its
 * mines around that node. Each mine points back to its controller, which counts their explosions
 * and leaves after the last one. The helpers use that link to collect a controller's mines and
 * turn their positions into lane and node pairs, which the tests compare with the expected
 * pattern.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "WeatherTestSupport.h"
#include "game/objects/GVCOMine.h"
#include "game/objects/stage/COMineController.h"

namespace {

using namespace weather_test;

// A minefield on the 120-node path: mines are told apart by the lane and
// node they lie next to.
class MineControllerTest : public WeatherTest {
protected:
    using Spot = std::pair<int, int>;  // lane, node

    static ValueMap mineRecord() {
        return ValueMap{{"key", Value("mine")},
                        {"single_frame", Value("mine.png")},
                        {"damage", Value(10)},
                        {"damage_area", Value(60)}};
    }
    COMineController* controller(int node, ValueMap record) {
        record["key"] = "mine_controller";
        // A test may bring its own mine record; otherwise the plain one is used.
        if (!record.count("mine")) record["mine"] = mineRecord();
        return dynamic_cast<COMineController*>(place(record, level_test::nodePoint(0, node)));
    }
    std::vector<GVCOMine*> minesOf(COMineController* owner) const {
        std::vector<GVCOMine*> found;
        for (engine::Node* child : layer->getChildren()) {
            auto* mine = dynamic_cast<GVCOMine*>(child);
            // Several controllers can share the layer, so mines are matched by their caller.
            if (mine != nullptr && mine->caller.get() == owner) found.push_back(mine);
        }
        return found;
    }
    // The lane and node each mine lies next to, the node counted from the
    // path node the controller found; a mine strays at most 2.5 points
    // sideways and 1.5 up or down from its node.
    std::set<Spot> spotsOf(COMineController* owner) const {
        // Counting from the node the controller found keeps the expected spots valid when that
        // node differs a little from the one asked for.
        const int found = owner->getPathPosition().node;
        std::set<Spot> spots;
        for (GVCOMine* mine : minesOf(owner)) {
            const Vec2 at = mine->getPosition();
            // Nodes are 8 points apart, so a stray of up to 2.5 still rounds to the right one: x =
            // 210 gives 26.25 and node 26.
            const int node = static_cast<int>(std::lround(at.x / 8.0f));
            for (int lane = 0; lane < 3; ++lane) {
                const Vec2 offset = at - level_test::nodePoint(lane, node);
                if (std::abs(offset.x) <= 2.5f && std::abs(offset.y) <= 1.5f) {
                    // A set hides two mines on the same spot, which is why the pattern test also
                    // compares the placed count.
                    spots.insert({lane, node - found});
                }
            }
        }
        return spots;
    }
};

TEST_F(MineControllerTest, ThePatternFollowsTheAmount) {
    struct Case {
        const char* name;
        Value amount;
        int between;
        std::set<Spot> expected;
    };
    // With 4 mines and 6 nodes between, a controller on node 20 uses lanes 1 and 2 at node 20 and
    // lane 0 at nodes 26 and 14. For 6 mines and 5 between, 2 is half of 5 rounded down and 7 is 5
    // + 2. The list of amounts gives 4 at level 2, hence the same spots as the second row.
    const Case cases[] = {
        {"3 across", Value(3), 6, {{0, 0}, {1, 0}, {2, 0}}},
        {"4: N+-6 on lane 0", Value(4), 6, {{1, 0}, {2, 0}, {0, 6}, {0, -6}}},
        {"5", Value(5), 4, {{0, 0}, {1, 4}, {2, 4}, {1, -4}, {2, -4}}},
        {"6: h 2, g 7", Value(6), 5, {{1, -2}, {2, -2}, {1, 2}, {2, 2}, {0, 7}, {0, -7}}},
        {"per level, level 2",
         Value(ValueVector{Value(3), Value(4)}),
         6,
         {{1, 0}, {2, 0}, {0, 6}, {0, -6}}},
        {"7 lays nothing", Value(7), 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COMineController* owner =
            controller(20, ValueMap{{"amount", c.amount},
                                    {"nodes_between_objects", Value(c.between)},
                                    {"level", Value(2)}});
        ASSERT_NE(owner, nullptr);
        EXPECT_NEAR(owner->getPathPosition().node, 20, 3);
        EXPECT_EQ(spotsOf(owner), c.expected);
        EXPECT_EQ(owner->getPlacedCount(), static_cast<int>(c.expected.size()));
        // minesOf returns its own list, so taking mines off the layer does not disturb the loop.
        for (GVCOMine* mine : minesOf(owner)) mine->removeFromParent();
    }
}

TEST_F(MineControllerTest, ABlockedNodeOnlyLosesItsOwnMines) {
    // Past node 110 the path runs through its exit's protective zone.
    COMineController* four =
        controller(110, ValueMap{{"amount", Value(4)}, {"nodes_between_objects", Value(6)}});
    const int found = four->getPathPosition().node;
    // The test needs the found node itself to be free and the one 6 further on to be blocked. From
    // 110 that is 116, while 104 on the other side stays usable.
    ASSERT_TRUE(found <= 110 && found + 6 > 110) << found;
    EXPECT_EQ(spotsOf(four), (std::set<Spot>{{1, 0}, {2, 0}, {0, -6}}));

    COMineController* atExit = controller(118, ValueMap{{"amount", Value(3)}});
    ASSERT_GT(atExit->getPathPosition().node, 110);
    EXPECT_EQ(atExit->getPlacedCount(), 0);
    // Nothing placed and nothing exploded are equal counts too; the controller must not take that
    // for its last mine having gone off.
    run(0.5f);
    EXPECT_FALSE(removed(atExit)) << "a controller that laid nothing stays";

    // Placed by hand because the helper puts controllers on a node. This point is 300 points above
    // node 50.
    COMineController* far = dynamic_cast<COMineController*>(place(
        ValueMap{
            {"key", Value("mine_controller")}, {"amount", Value(3)}, {"mine", Value(mineRecord())}},
        Vec2(400, 600)));
    EXPECT_EQ(far->getPlacedCount(), 0) << "no path node within 25 points";
}

TEST_F(MineControllerTest, TheControllerLeavesOnItsLastPlacedMinesReport) {
    const ValueMap stats{{"damage_min", Value(7)}, {"damage_max", Value(9)}};
    // One of the four spots is blocked here, so three mines lie. The controller has to count
    // against those three, or it would wait for a fourth report.
    COMineController* owner = controller(110, ValueMap{{"amount", Value(4)},
                                                       {"nodes_between_objects", Value(6)},
                                                       {"stats_data", Value(stats)}});
    std::vector<GVCOMine*> mines = minesOf(owner);
    ASSERT_EQ(mines.size(), 3u);
    for (GVCOMine* mine : mines) {
        // The range from stats_data replaces the damage of 10 in the mine's own record.
        EXPECT_EQ(mine->getDamageMin(), 7);
        EXPECT_EQ(mine->getDamageMax(), 9);
    }
    mines[0]->detonate();
    mines[1]->detonate();
    // No frame runs between the detonations and the checks, so a mine reports to its controller
    // within the call.
    EXPECT_EQ(owner->getExplodedCount(), 2);
    EXPECT_FALSE(removed(owner));
    mines[2]->detonate();
    EXPECT_TRUE(removed(owner));
}

TEST_F(MineControllerTest, PassingEnemiesSetTheMinesOff) {
    ValueMap mine = mineRecord();
    mine["tick_time"] = 0.1f;
    mine["max_units"] = -1;
    COMineController* owner = controller(30, ValueMap{{"amount", Value(3)}, {"mine", Value(mine)}});
    ASSERT_EQ(owner->getPlacedCount(), 3);
    // The walker starts 5 nodes, or 40 points, before the mines and reaches them on its own.
    GVUnit* walker = enemyOnNode(25);
    // Stops as soon as the controller is gone; 600 frames, or 10 s, keep the loop from running
    // forever if a mine never goes off.
    for (int i = 0; i < 600 && !removed(owner); ++i) run(1.0f / 60.0f);
    EXPECT_TRUE(removed(owner));
    EXPECT_LT(walker->getHealth(), 100);
}

}  // namespace
