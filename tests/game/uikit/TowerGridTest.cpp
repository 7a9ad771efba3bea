#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "game/uikit/TowerGrid.h"

using engine::Value;
using engine::ValueVector;
using engine::Vec2;

namespace {

// Grid data from rows of text drawn top row first: '.' free, '#' blocked.
ValueVector gridData(const std::vector<std::string>& rowsTopFirst) {
    const size_t rows = rowsTopFirst.size();
    ValueVector columns(rowsTopFirst.front().size(), Value(ValueVector(rows)));
    for (size_t r = 0; r < rows; ++r) {
        const std::string& line = rowsTopFirst[rows - 1 - r];
        for (size_t c = 0; c < line.size(); ++c) {
            columns[c].asValueVector()[r] = Value(line[c] == '.');
        }
    }
    return columns;
}

// The grid drawn the same way.
std::vector<std::string> draw(const TowerGrid& grid) {
    std::vector<std::string> lines;
    for (int r = grid.getRows() - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < grid.getColumns(); ++c) line += grid.isCellFree(c, r) ? '.' : '#';
        lines.push_back(line);
    }
    return lines;
}

engine::Size sizeOf(const std::vector<std::string>& rows) {
    return engine::Size(static_cast<float>(rows.front().size() * 10),
                        static_cast<float>(rows.size() * 10));
}

// A 100 x 60 grid with every cell free; grids made in a test go back with
// the autorelease pool.
class TowerGridTest : public ::testing::Test {
protected:
    void SetUp() override { grid_ = TowerGrid::create({}, engine::Size(1000.0f, 600.0f)); }
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
    TowerGrid* grid_ = nullptr;
};

}  // namespace

TEST_F(TowerGridTest, FindsPositionsOnlyWhereAWholeFootprintFits) {
    ASSERT_NE(grid_, nullptr);
    EXPECT_EQ(grid_->getColumns(), 100);
    EXPECT_EQ(grid_->getRows(), 60);
    struct Case {
        Vec2 point;
        Vec2 expected;
    };
    const Case cases[] = {
        {{35, 15}, {35, 15}},      // footprint from cell (0, 0)
        {{38, 17}, {35, 15}},      // any point of the cell gives its centre
        {{25, 15}, {0, 0}},        // starts one column left of the map
        {{35, 5}, {0, 0}},         // starts one row below the map
        {{995, 595}, {0, 0}},      // ends three columns right of the map
        {{965, 585}, {965, 585}},  // ends on the last column and row
        {{-35, 15}, {0, 0}},       // left of the map
    };
    for (const Case& c : cases) {
        const Vec2 found = grid_->findTowerPosition(c.point);
        EXPECT_EQ(found.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(found.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
}

TEST_F(TowerGridTest, DataThatDoesNotFitTheMapFreesEveryCell) {
    const std::vector<std::string> rows = {"#......", "..#....", "......."};
    TowerGrid* loaded = TowerGrid::create(gridData(rows), sizeOf(rows));
    EXPECT_EQ(draw(*loaded), rows);

    ValueVector shortColumn = gridData(rows);
    shortColumn.back().asValueVector().pop_back();
    const std::vector<std::string> allFree(3, ".......");
    EXPECT_EQ(draw(*TowerGrid::create(shortColumn, sizeOf(rows))), allFree);
    EXPECT_EQ(draw(*TowerGrid::create(gridData({"#######"}), sizeOf(rows))), allFree);
    EXPECT_EQ(draw(*TowerGrid::create({Value(1), Value(2)}, engine::Size(20, 10))),
              std::vector<std::string>{".."});
}

TEST_F(TowerGridTest, BlockRectTakesTheCellOfItsFarCornerToo) {
    grid_->blockRect(Vec2(0, 0), Vec2(10, 10));
    int blocked = 0;
    for (int c = 0; c < grid_->getColumns(); ++c) {
        for (int r = 0; r < grid_->getRows(); ++r) blocked += grid_->isCellFree(c, r) ? 0 : 1;
    }
    EXPECT_EQ(blocked, 4);
    for (auto [c, r] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        EXPECT_FALSE(grid_->isCellFree(c, r));

    // Rectangles reaching over the edges are cut to the grid.
    grid_->blockRect(Vec2(-50, -50), Vec2(5000, 5000));
    EXPECT_FALSE(grid_->isCellFree(99, 59));
    EXPECT_FALSE(grid_->isCellFree(0, 0));
}

TEST_F(TowerGridTest, NarrowGapsCloseAndFootprintSizedOnesStay) {
    // Column 0: rows 0-1 free (closed) and rows 5-7 (exactly 3, kept). Top
    // row: a gap of 6 between walls (closed); the row below: exactly 7 (kept).
    // clang-format off
    const std::vector<std::string> rows = {
        ".#......#",
        "#.......#",
        "........#",
        ".........",
        ".........",
        "#........",
        "#........",
        "#........",
        ".........",
        ".........",
    };
    // clang-format on
    TowerGrid* grid = TowerGrid::create(gridData(rows), sizeOf(rows));
    grid->closeNarrowGaps();
    // clang-format off
    const std::vector<std::string> expected = {
        "#########",
        "#.......#",
        "........#",
        ".........",
        ".........",
        "#........",
        "#........",
        "#........",
        "#........",
        "#........",
    };
    // clang-format on
    EXPECT_EQ(draw(*grid), expected);
}

// Free cells after any order of occupying, blocking and releasing: exactly
// the cells that no prop and no remaining tower covers.
TEST_F(TowerGridTest, ReleasingFreesOnlyThatTowersCells) {
    // clang-format off
    const std::vector<std::string> rows = {
        "...........",
        "...#.......",
        "...........",
        "...........",
    };
    // clang-format on
    TowerGrid* grid = TowerGrid::create(gridData(rows), sizeOf(rows));
    const Vec2 first(35, 15);   // columns 0-6, rows 0-2
    const Vec2 second(75, 25);  // columns 4-10, rows 1-3

    grid->setTowerFootprint(first, true);
    grid->blockRect(Vec2(10, 10), Vec2(0, 0));  // a prop under the first tower
    grid->setTowerFootprint(second, true);
    // clang-format off
    EXPECT_EQ(draw(*grid), (std::vector<std::string>{
                               "....#######",
                               "###########",
                               "###########",
                               "#######....",
                           }));
    // clang-format on

    grid->setTowerFootprint(first, false);
    // clang-format off
    EXPECT_EQ(draw(*grid), (std::vector<std::string>{
                               "....#######",
                               "...########",
                               ".#..#######",
                               "...........",
                           }));
    // clang-format on
    EXPECT_EQ(grid->findTowerPosition(first), Vec2(0, 0)) << "the prop still blocks";

    // Releasing again, or where no tower stands, changes nothing.
    grid->setTowerFootprint(first, false);
    grid->setTowerFootprint(Vec2(85, 25), false);
    grid->setTowerFootprint(second, false);
    // clang-format off
    EXPECT_EQ(draw(*grid), (std::vector<std::string>{
                               "...........",
                               "...#.......",
                               ".#.........",
                               "...........",
                           }));
    // clang-format on
}

// A holder's footprint gets back the cells the grid was made with, over
// whatever props blocked since; a cell blocked from the start stays so.
TEST_F(TowerGridTest, ResettingAFootprintRestoresTheLoadedCellsOrClearsThem) {
    // clang-format off
    const std::vector<std::string> rows = {
        "..........",
        "...#......",
        "..........",
        "..........",
        "..........",
    };
    // clang-format on
    TowerGrid* grid = TowerGrid::create(gridData(rows), sizeOf(rows));
    grid->blockRect(Vec2(0, 0), Vec2(99, 49));
    const Vec2 holder(45, 25);  // columns 1-7, rows 1-3
    grid->resetFootprint(holder, false);
    // clang-format off
    EXPECT_EQ(draw(*grid), (std::vector<std::string>{
                               "##########",
                               "#..#....##",
                               "#.......##",
                               "#.......##",
                               "##########",
                           }));
    // clang-format on
    grid->resetFootprint(holder, true);
    EXPECT_EQ(draw(*grid), std::vector<std::string>(5, "##########"));
}

TEST_F(TowerGridTest, GapsClosedAtLoadStayClosedWhenATowerLeaves) {
    // The bottom row is a gap of one row under a wall; a tower put there
    // (a holder does not ask the grid) and sold again leaves it closed.
    // clang-format off
    const std::vector<std::string> rows = {
        "........",
        "........",
        "........",
        "########",
        "........",
    };
    // clang-format on
    TowerGrid* grid = TowerGrid::create(gridData(rows), sizeOf(rows));
    grid->closeNarrowGaps();
    const std::vector<std::string> closed = draw(*grid);
    ASSERT_EQ(closed.back(), "########");

    grid->setTowerFootprint(Vec2(35, 15), true);  // rows 0-2
    grid->setTowerFootprint(Vec2(35, 15), false);
    EXPECT_EQ(draw(*grid), closed);

    EXPECT_EQ(grid->findTowerPosition(Vec2(35, 35)), Vec2(35, 35));
    grid->setTowerFootprint(Vec2(35, 35), true);
    EXPECT_EQ(grid->findTowerPosition(Vec2(35, 35)), Vec2(0, 0));
    // Gaps are judged without towers: one standing does not close the
    // cells beside it for good.
    grid->closeNarrowGaps();
    grid->setTowerFootprint(Vec2(35, 35), false);
    EXPECT_EQ(draw(*grid), closed);
}

TEST_F(TowerGridTest, FootprintsAtTheEdgeShiftInwardAndOverlapsCount) {
    grid_->setTowerFootprint(Vec2(5, 5), true);  // shifted to columns 0-6, rows 0-2
    EXPECT_FALSE(grid_->isCellFree(6, 2));
    EXPECT_TRUE(grid_->isCellFree(7, 0));
    EXPECT_TRUE(grid_->isCellFree(0, 3));

    grid_->setTowerFootprint(Vec2(5, 5), true);
    grid_->setTowerFootprint(Vec2(5, 5), false);
    EXPECT_FALSE(grid_->isCellFree(0, 0)) << "one tower still stands there";
    grid_->setTowerFootprint(Vec2(5, 5), false);
    EXPECT_TRUE(grid_->isCellFree(0, 0));

    grid_->blockAround(Vec2(500, 300));
    for (int c = 49; c <= 51; ++c) {
        for (int r = 29; r <= 31; ++r) EXPECT_FALSE(grid_->isCellFree(c, r));
    }
    EXPECT_TRUE(grid_->isCellFree(48, 30));
    EXPECT_TRUE(grid_->isCellFree(52, 30));
}
