/*
 * Checks the walkability grid built from map cells: how narrow passages are closed, rectangles
 * filled, surroundings opened, and the result exported to the path finder. Most tests draw a small
 * grid as text, change it through the generator and compare the drawing that comes back. Two row
 * orders meet here: cell lists and the finder count rows from the top, while the generator's own
 * cells count from the bottom, so each crossing flips the row. A cell is 10 points wide and high.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "game/level/AStarGridGenerator.h"
#include "game/level/GVAStar.h"
#include "game/level/GVAStarGrid.h"
#include "game/level/GVAStarNode.h"

namespace {

using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A generator sized to the drawing, rows drawn top to bottom ('.' walkable).
AStarGridGenerator* generatorFrom(const std::vector<std::string>& rows) {
    // Needs at least one row, and rows as long as the first. Rows are numbered from the top, as
    // the drawing is.
    ValueVector cells;
    for (size_t c = 0; c < rows[0].size(); ++c) {
        for (size_t r = 0; r < rows.size(); ++r) {
            cells.emplace_back(ValueMap{{"column", Value(static_cast<int>(c))},
                                        {"row", Value(static_cast<int>(r))},
                                        {"walkable", Value(rows[r][c] == '.')}});
        }
    }
    // Ten points per cell: a drawing of 8 columns and 5 rows makes a map of 80 x 50.
    return AStarGridGenerator::create(cells, Size(10.0f * rows[0].size(), 10.0f * rows.size()));
}

// The inverse of generatorFrom. Cell row 0 is the bottom one, so with 5 rows the first line drawn
// reads row 4.
std::vector<std::string> drawing(const AStarGridGenerator& generator) {
    std::vector<std::string> rows;
    for (int top = 0; top < generator.getRows(); ++top) {
        std::string row;
        for (int c = 0; c < generator.getColumns(); ++c) {
            row += generator.getCell(c, generator.getRows() - 1 - top) ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

class GridGeneratorTest : public testing::Test {
protected:
    // The tests never delete the generators they create; clearing the current pool lets them go
    // between tests.
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

struct NarrowCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

TEST_F(GridGeneratorTest, NarrowPassagesAreClosed) {
    // An open run survives with at least 6 cells across and 3 up. In the last case column 1 starts
    // with 3 open cells and passes, the row pass closes the lone top one, and the 2 left are too
    // few. Columns 2 to 7 keep runs of exactly 6 and stay open.
    const NarrowCase cases[] = {
        {"SixByThreeSurvives",
         {"########", "#......#", "#......#", "#......#", "########"},
         {"########", "#......#", "#......#", "#......#", "########"}},
        {"FiveAcrossIsBlocked",
         {"#######", "#.....#", "#.....#", "#.....#", "#######"},
         {"#######", "#######", "#######", "#######", "#######"}},
        {"TwoUpIsBlocked",
         {"########", "#......#", "#......#", "########"},
         {"########", "########", "########", "########"}},
        {"RunsCountUpToTheEdge", {"......", "......", "......"}, {"......", "......", "......"}},
        {"EdgeRunTooShort", {".....", ".....", "....."}, {"#####", "#####", "#####"}},
        // The row pass cuts the top of column 1; the last column pass then
        // closes what is left of it.
        {"LastColumnPassClosesWhatTheRowPassCut",
         {"#.######", "#.......", "#.......", "##......", "########"},
         {"########", "##......", "##......", "##......", "########"}},
    };
    for (const NarrowCase& c : cases) {
        AStarGridGenerator* generator = generatorFrom(c.before);
        ASSERT_NE(generator, nullptr) << c.name;
        // Confirms that the drawing survives the round trip, so a later difference comes from
        // removeNarrowPassages.
        ASSERT_EQ(drawing(*generator), c.before) << c.name;
        generator->removeNarrowPassages();
        EXPECT_EQ(drawing(*generator), c.after) << c.name;
    }
}

TEST_F(GridGeneratorTest, ExportFlipsRowsForTheFinder) {
    AStarGridGenerator* generator =
        AStarGridGenerator::create(ValueVector{}, Size(70.0f, 50.0f));
    // Blocks all 35 cells: the far corner (69, 49) lies in the last one, column 6 and row 4.
    generator->fillRect(Vec2(0, 0), Size(69, 49), 0);
    generator->fillRect(Vec2(0, 0), Size(15, 5), 1);      // bottom-left 2 x 1
    // The cell holding the far corner is filled too: x from 40 to 60 covers columns 4, 5 and 6.
    generator->fillRect(Vec2(40, 30), Size(20, 15), 1);   // columns 4-6, rows 3-4
    ASSERT_EQ(generator->getCell(0, 0), 1);
    ASSERT_EQ(generator->getCell(0, 4), 0);

    const ValueVector cells = generator->toGridCells();
    ASSERT_EQ(cells.size(), 35u);
    // Cells are listed column by column, so index 4 is the fifth of column 0. Its row 4 is the
    // bottom one for the finder and matches the generator's open cell (0, 0).
    EXPECT_EQ(cells[4].asValueMap().at("row").asInt(), 4);
    EXPECT_TRUE(cells[4].asValueMap().at("walkable").asBool());

    GVAStar* astar = GVAStar::create(cells);
    ASSERT_NE(astar, nullptr);
    const GVAStarGrid* grid = astar->getGrid();
    ASSERT_EQ(grid->getColumns(), 7u);
    ASSERT_EQ(grid->getRows(), 5u);
    for (unsigned c = 0; c < 7; ++c) {
        for (unsigned r = 0; r < 5; ++r) {
            // The finder's row r is the generator's row 4 - r: its top row 0 is compared with row
            // 4.
            EXPECT_EQ(grid->getNode(c, r)->walkable, generator->getCell(c, 4 - r) == 1)
                << c << "," << r;
        }
    }
    // Both agree on where a world point lies.
    EXPECT_TRUE(grid->getNodeAtPosition(5.0f, 5.0f)->walkable);
    // World y grows upwards, so y = 45 is the top row, where column 0 is blocked, and y = 5 is the
    // opened bottom one.
    EXPECT_FALSE(grid->getNodeAtPosition(5.0f, 45.0f)->walkable);
}

TEST_F(GridGeneratorTest, OpenAroundOpensThreeByThreeCells) {
    // A cell's lower corner, its centre and a point close to its right edge. All lie in cell (5,
    // 5), so columns and rows 4 to 6 must open each time.
    const Vec2 points[] = {Vec2(50, 50), Vec2(55, 55), Vec2(59.9f, 50.1f)};
    for (const Vec2& point : points) {
        AStarGridGenerator* generator =
            AStarGridGenerator::create(ValueVector{}, Size(100.0f, 100.0f));
        generator->fillRect(Vec2(0, 0), Size(100, 100), 0);
        generator->openAround(point);
        const int column = static_cast<int>(point.x / 10);
        const int row = static_cast<int>(point.y / 10);
        int open = 0;
        for (int c = 0; c < 10; ++c) {
            for (int r = 0; r < 10; ++r) {
                const bool inside = std::abs(c - column) <= 1 && std::abs(r - row) <= 1;
                EXPECT_EQ(generator->getCell(c, r) == 1, inside) << c << "," << r;
                // Cells hold 0 or 1, so the sum counts the open ones.
                open += generator->getCell(c, r);
            }
        }
        EXPECT_EQ(open, 9) << point.x << "," << point.y;
    }
}

TEST_F(GridGeneratorTest, OutOfMapInputIsClampedOrIgnored) {
    // The map has 3 x 2 cells. Row 0 is the top one, so the first entry blocks the upper middle
    // cell; cells that are not listed stay open.
    ValueVector cells{Value(ValueMap{{"column", Value(1)}, {"row", Value(0)}}),
                      Value(ValueMap{{"column", Value(9)}, {"row", Value(0)}, {"walkable", Value(false)}}),
                      Value(ValueMap{{"column", Value(0)}, {"row", Value(-1)}, {"walkable", Value(false)}})};
    AStarGridGenerator* generator = AStarGridGenerator::create(cells, Size(30.0f, 20.0f));
    ASSERT_NE(generator, nullptr);
    // A cell without "walkable" reads as blocked; cells off the map change nothing.
    EXPECT_EQ(drawing(*generator), (std::vector<std::string>{".#.", "..."}));

    // The rectangle reaches from (-100, -100) to (900, 5), which leaves the whole bottom row and
    // nothing above it.
    generator->fillRect(Vec2(-100, -100), Size(1000, 105), 0);
    EXPECT_EQ(drawing(*generator), (std::vector<std::string>{".#.", "###"}));
    // Ends at x = -50. Moving both of its edges onto the map would wrongly open column 0.
    generator->fillRect(Vec2(-100, 0), Size(50, 50), 1);  // entirely left of the map
    EXPECT_EQ(drawing(*generator), (std::vector<std::string>{".#.", "###"}));

    // A map of 5 x 5 points is smaller than one cell, so the grid has no cells and the calls below
    // have nothing to change.
    AStarGridGenerator* empty = AStarGridGenerator::create(ValueVector{}, Size(5.0f, 5.0f));
    empty->fillRect(Vec2(0, 0), Size(10, 10), 0);
    empty->removeNarrowPassages();
    EXPECT_TRUE(empty->toGridCells().empty());
}

// Coordinates from damaged files (a node at 1e12, a map of 1e12 points, NaN)
// become cells without an undefined cast: far-off points fall outside the
// grid, and the grid of a huge map is cut to the largest one.
TEST_F(GridGeneratorTest, FarOffCoordinatesFallOutsideTheGrid) {
    AStarGridGenerator* small = generatorFrom({"####", "####"});
    // One far coordinate is enough to miss the grid: the second point has a valid column but a row
    // far below the map.
    for (const Vec2& far : {Vec2(-1e12f, 5.0f), Vec2(5.0f, -1e12f), Vec2(-1e12f, 1e12f)}) {
        small->openAround(far);
    }
    EXPECT_EQ(drawing(*small), (std::vector<std::string>{"####", "####"}));
    // Nothing is compared after this call; it only has to return.
    small->openAround(Vec2(std::nanf(""), std::nanf("")));

    AStarGridGenerator* huge = AStarGridGenerator::create({}, Size(1e12f, std::nanf("")));
    ASSERT_NE(huge, nullptr);
    // The width is cut to 4096 columns, while a height that is not a number gives no rows, so this
    // grid holds no cells.
    EXPECT_EQ(huge->getColumns(), 4096);
    EXPECT_EQ(huge->getRows(), 0);
}

}  // namespace
