/*
 * Exercises the grid path finder on small drawn maps: routes, terrain masks, cached connectivity,
 * snapping to allowed cells and the checks on the cell list. A drawing becomes a cell list, the
 * finder builds its grid from it, and the fixture turns cells into world points for each search
 * and the nodes found back into cells. Grid rows count from the top while world y grows upwards.
 * Found paths run from the goal back to the start, which they leave out. Changes to walkability
 * take effect on routes once the connectivity cache is cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "game/uikit/GVRetainedList.h"
#include "game/level/GVAStar.h"
#include "game/level/GVAStarGrid.h"
#include "game/level/GVAStarNode.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Grid cells from rows drawn top to bottom: '.' open ground, '#' blocked,
// a digit an explicit terrain type.
ValueVector cellsFrom(const std::vector<std::string>& rows) {
    // Cells go column by column, rows from the top. The finder refuses a list whose columns or
    // rows are out of place, so the order of the loops matters.
    ValueVector cells;
    for (size_t c = 0; c < rows[0].size(); ++c) {
        for (size_t r = 0; r < rows.size(); ++r) {
            const char mark = rows[r][c];
            ValueMap cell{{"column", Value(static_cast<int>(c))},
                          {"row", Value(static_cast<int>(r))},
                          {"walkable", Value(mark != '#')}};
            // A digit also sends "walkable" as true, yet the terrain type decides: a '4' cell
            // becomes a node that is not walkable.
            if (mark >= '0' && mark <= '9') cell["terrainType"] = mark - '0';
            cells.emplace_back(std::move(cell));
        }
    }
    return cells;
}

using Cell = std::pair<int, int>;

class AStarTest : public testing::Test {
protected:
    // The held nodes are released before the pool lets go of the finders and their grids.
    void TearDown() override {
        held_.clear();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    GVAStar* finder(const std::vector<std::string>& rows) {
        GVAStar* made = GVAStar::create(cellsFrom(rows));
        // Not an ASSERT, which returns without a value and so cannot stand in a function that
        // returns one.
        EXPECT_NE(made, nullptr);
        // centre() and route() rely on this height, so they fit the grid made last.
        height_ = 10.0f * rows.size();
        return made;
    }
    // The world point at the centre of a cell of the drawn grid.
    Vec2 centre(int column, int row) const {
        // Turns the row upside down: on a map 30 points high, cell (1, 0) has its centre at (15,
        // 25).
        return Vec2(column * 10.0f + 5.0f, height_ - (row * 10.0f + 5.0f));
    }
    // Returns the cells in the finder's order, goal first. The list is empty when there is no
    // path.
    std::vector<Cell> route(GVAStar* astar, int mask, Cell from, Cell to) {
        const Vec2 a = centre(from.first, from.second);
        const Vec2 b = centre(to.first, to.second);
        const GVRetainedList<GVAStarNode> nodes = astar->findPath(mask, a.x, a.y, b.x, b.y);
        std::vector<Cell> cells;
        for (GVAStarNode* node : nodes) {
            // Keeps the nodes after the local list is gone, so tests can look at their references
            // and positions. Later routes of the same test are added behind.
            held_.push_back(node);
            cells.emplace_back(static_cast<int>(node->column), static_cast<int>(node->row));
        }
        return cells;
    }

    GVRetainedList<GVAStarNode> held_;
    float height_ = 0.0f;
};

TEST_F(AStarTest, CorridorPathRunsFromTheGoalBackToTheStartsNeighbour) {
    GVAStar* astar = finder({"#######", "#.....#", "#######"});
    EXPECT_EQ(route(astar, 1, {1, 1}, {4, 1}), (std::vector<Cell>{{4, 1}, {3, 1}, {2, 1}}));
    // Start and goal on one cell leave nothing to walk, so the path is empty.
    EXPECT_TRUE(route(astar, 1, {2, 1}, {2, 1}).empty());
    // A node of a found path carries the grid's reference and its holder's,
    // none left over from the search.
    ASSERT_FALSE(held_.empty());
    // Node (0, 0) is blocked and on no path, so its count is the baseline; the one extra reference
    // is held_'s.
    EXPECT_EQ(held_.front()->getReferenceCount(),
              astar->getGrid()->getNode(0, 0)->getReferenceCount() + 1);
    EXPECT_EQ(astar->getGrid()->getStartNode(), nullptr);
    EXPECT_EQ(astar->getGrid()->getGoalNode(), nullptr);
}

TEST_F(AStarTest, DiagonalStepPassesBetweenCornerTouchingBlocks) {
    GVAStar* astar = finder({".#", "#."});
    // Both cells beside the diagonal are blocked, yet it is taken as a single step.
    EXPECT_EQ(route(astar, 1, {0, 0}, {1, 1}), (std::vector<Cell>{{1, 1}}));
}

TEST_F(AStarTest, RoutesAroundAWall) {
    GVAStar* astar = finder({".....", ".###.", "....."});
    const auto path = route(astar, 1, {0, 1}, {4, 1});
    // Going from column 0 to column 4 takes at least four steps, and passing above or below the
    // wall costs the same. The side is therefore left open and only the length is fixed.
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.front(), (Cell{4, 1}));
    // Starts at 1 because the goal itself lies on row 1; the other nodes must keep off the wall's
    // row.
    for (size_t i = 1; i < path.size(); ++i) EXPECT_NE(path[i].second, 1) << path[i].first;
}

TEST_F(AStarTest, GoalOnAForbiddenCellGivesNoPath) {
    GVAStar* astar = finder({"...", ".#.", "..."});
    // A blocked goal is not replaced by a neighbour, although all eight cells around it are open.
    EXPECT_TRUE(route(astar, 1, {0, 0}, {1, 1}).empty());
}

TEST_F(AStarTest, CutOffRegionIsRefusedUntilTheCacheIsCleared) {
    GVAStar* astar = finder({"..#..", "..#.."});
    EXPECT_TRUE(route(astar, 1, {0, 0}, {4, 1}).empty());
    // Refused from the labels alone: no node was reached by a search.
    for (unsigned c = 0; c < 5; ++c) {
        // A search would have set parents on the nodes it reached.
        for (unsigned r = 0; r < 2; ++r) EXPECT_EQ(astar->getGrid()->getNode(c, r)->parent, nullptr);
    }

    // Size and centre are in cells, not points: 1 x 2 around (2.5, 1) covers column 2, rows 0 and
    // 1, which is the whole wall.
    astar->setAreaWalkable(engine::Size(1, 2), true, 2.5f, 1.0f);
    EXPECT_TRUE(astar->getGrid()->getNode(2, 0)->walkable);
    EXPECT_EQ(astar->getGrid()->getNode(2, 1)->terrain, 1);
    // The wall is already open, but the cached labels still keep the two sides apart.
    EXPECT_TRUE(route(astar, 1, {0, 0}, {4, 1}).empty());
    astar->clearConnectivityCache();
    const auto path = route(astar, 1, {0, 0}, {4, 1});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), (Cell{4, 1}));

    // Blocking again splits the region once more.
    astar->setAreaWalkable(engine::Size(1, 2), false, 2.5f, 1.0f);
    // Needed after blocking too, so that the labels are worked out from the cells as they are now.
    astar->clearConnectivityCache();
    EXPECT_TRUE(route(astar, 1, {0, 0}, {4, 1}).empty());
}

TEST_F(AStarTest, TerrainMasksDecideWhereAUnitMayGo) {
    GVAStar* astar = finder({"..4"});
    const GVAStarNode* special = astar->getGrid()->getNode(2, 0);
    EXPECT_FALSE(special->walkable);
    EXPECT_EQ(special->terrain, 4);
    // The mask is a set of terrain bits: 5 is 4 + 1, so it admits the special cell and the open
    // ground leading to it, while mask 1 admits only the latter.
    EXPECT_EQ(route(astar, 5, {0, 0}, {2, 0}), (std::vector<Cell>{{2, 0}, {1, 0}}));
    EXPECT_TRUE(route(astar, 1, {0, 0}, {2, 0}).empty());

    auto* layer = GVLayerArmies::create();
    layer->setAStar(astar);
    const Vec2 point = centre(2, 0);
    EXPECT_TRUE(layer->isTerrainAt(4, point.x, point.y));
    // 3 is 1 + 2 and shares no bit with terrain 4.
    EXPECT_FALSE(layer->isTerrainAt(3, point.x, point.y));
}

TEST_F(AStarTest, StartOnABlockedCellSnapsToTheNearestAllowedOne) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Cell expected;
    };
    // Distances are measured from the centre of cell (2, 2). In the first case (1, 2) is 10 points
    // away and (3, 1) about 14; in the second both open cells are 10 away. In the third the inner
    // ring is closed, and the expected cell is the leftmost open one on the outer ring's top edge.
    const Case cases[] = {
        // A side cell strictly nearer than the top-edge cell wins.
        {"SideNearerThanCorner", {"#####", "###.#", "#.###", "#####", "#####"}, {1, 2}},
        // At equal distance the top edge, scanned first, keeps its cell.
        {"TopEdgeKeepsTies", {"#####", "##.##", "#.###", "#####", "#####"}, {2, 1}},
        // The smallest ring holding an allowed cell is used.
        {"SecondRing", {"....#", "#####", "#####", "#####", "#####"}, {0, 0}},
    };
    for (const Case& c : cases) {
        GVAStar* astar = finder(c.rows);
        const Vec2 point = centre(2, 2);
        const GVAStarNode* node = astar->getGrid()->getNearestAllowedNode(1, point.x, point.y);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ((Cell{static_cast<int>(node->column), static_cast<int>(node->row)}), c.expected)
            << c.name;
    }
    GVAStar* closed = finder({"###", "###"});
    // With no allowed cell in any ring the answer is null, and a route on such a grid is empty.
    EXPECT_EQ(closed->getGrid()->getNearestAllowedNode(1, 15.0f, 5.0f), nullptr);
    EXPECT_TRUE(route(closed, 1, {0, 0}, {2, 1}).empty());
}

TEST_F(AStarTest, WaypointsUseTheMapsOwnHeight) {
    std::vector<std::string> rows(70, "....");
    GVAStar* astar = finder(rows);
    EXPECT_EQ(astar->getGrid()->getRows(), 70u);
    const auto nodes = route(astar, 1, {0, 60}, {3, 0});
    ASSERT_FALSE(nodes.empty());
    const GVAStarNode* goal = held_.front();
    // 70 rows make the map 700 points high, so the centre of row 0 is at 695. A fixed map height
    // would give another value.
    EXPECT_EQ(goal->getPosition().y, 695.0f);
    EXPECT_EQ(goal->getPosition().x, 35.0f);
    // Points above or beside the map are clamped to its border cells.
    const GVAStarNode* corner = astar->getGrid()->getNodeAtPosition(-50.0f, 900.0f);
    EXPECT_EQ(corner, astar->getGrid()->getNode(0, 0));
}

TEST_F(AStarTest, InvalidCellListsAreRefused) {
    struct Case {
        const char* name;
        std::function<void(ValueVector&)> spoil;
    };
    // The list built from two rows of two holds column 0 at indices 0 and 1 and column 1 at 2 and
    // 3. The last case moves both cells of column 1, so each column is complete and only the gap
    // is wrong.
    const Case cases[] = {
        {"a cell without walkable", [](ValueVector& cells) { cells[2].asValueMap().erase("walkable"); }},
        {"a short column", [](ValueVector& cells) { cells.pop_back(); }},
        // Rows 0 and 9 in a column of two would index the search tables past their end.
        {"a row out of place", [](ValueVector& cells) { cells[1].asValueMap()["row"] = 9; }},
        {"a negative row", [](ValueVector& cells) { cells[0].asValueMap()["row"] = -1; }},
        {"a column skipped", [](ValueVector& cells) {
             cells[2].asValueMap()["column"] = 5;
             cells[3].asValueMap()["column"] = 5;
         }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one spoiled entry does not carry over to the next.
        ValueVector cells = cellsFrom({"..", ".."});
        c.spoil(cells);
        EXPECT_EQ(GVAStar::create(cells), nullptr) << c.name;
    }

    // An empty list is valid, unlike a malformed one. Searches and position lookups then find
    // nothing, but asking for a node by index throws.
    GVAStar* empty = GVAStar::create(ValueVector{});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->findPath(1, 0, 0, 10, 10).empty());
    EXPECT_EQ(empty->getGrid()->getNodeAtPosition(5, 5), nullptr);
    EXPECT_THROW(empty->getGrid()->getNode(0, 0), std::out_of_range);
}

}  // namespace
