/*
 * Builds a byte grid of walkable cells for a map and exports it as a list of cell maps. create
 * sizes the grid and applies the listed cells; fillRect and openAround then shape it in world
 * units. removeNarrowPassages judges the grid as it stands, so shaping done later is not checked
 * by it. Cells are stored by column and then by row from the bottom, while the lists count rows
 * from the top, so rows are flipped on the way in and out.
 */
#include "game/level/AStarGridGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "engine/base/Vec2.h"

namespace {

using engine::Value;
using engine::ValueMap;

constexpr float kCellSize = 10.0f;
// The smallest passage a unit walks through: 6 cells across, 3 cells up.
constexpr int kMinPassageWidth = 6;
constexpr int kMinPassageHeight = 3;

using engine::valueAt;

// A side of the grid holds at most this many cells (a map 40 000 points
// across); a larger map is damaged, and its grid would not fit in memory.
constexpr int kMaxCells = 4096;

// The cell of a coordinate, clamped to one cell past either end of the
// largest grid: far-off coordinates (a node at 1e12) fall outside any grid.
int cellOf(float worldUnits) {
    // Truncation goes towards zero: 37 gives 3, -5 gives 0, and -25 gives -2, which is clamped to
    // -1.
    return std::clamp(engine::truncateSaturating<int>(std::trunc(worldUnits / kCellSize)), -1,
                      kMaxCells + 1);
}

}  // namespace

AStarGridGenerator* AStarGridGenerator::create(const engine::ValueVector& cells,
                                               const engine::Size& mapSize) {
    return engine::initAndAutorelease(new AStarGridGenerator(), [&](AStarGridGenerator* made) {
        return made->init(cells, mapSize);
    });
}

bool AStarGridGenerator::init(const engine::ValueVector& cells, const engine::Size& mapSize) {
    // A partial cell at the far edge is dropped: a width of 1025 gives 102 columns. A negative
    // size gives 0.
    columns_ = std::clamp(cellOf(mapSize.width), 0, kMaxCells);
    rows_ = std::clamp(cellOf(mapSize.height), 0, kMaxCells);
    if (columns_ == kMaxCells || rows_ == kMaxCells) {
        engine::log("Grid generator: a map of %g x %g is larger than the grid's %d x %d cells; "
                    "cut to them",
                    static_cast<double>(mapSize.width), static_cast<double>(mapSize.height),
                    kMaxCells, kMaxCells);
    }
    cells_.assign(columns_, std::vector<uint8_t>(rows_, 1));

    int rejected = 0;
    for (const Value& cellValue : cells) {
        // Bad entries are skipped and counted, so a damaged list yields one log line and a usable
        // grid.
        if (cellValue.getType() != Value::Type::MAP) {
            ++rejected;
            continue;
        }
        const ValueMap& cell = cellValue.asValueMap();
        const int column = valueAt(cell, "column").asInt();
        const int row = valueAt(cell, "row").asInt();
        if (column < 0 || column >= columns_ || row < 0 || row >= rows_) {
            ++rejected;
            continue;
        }
        // With 32 rows, listed row 0 is stored at index 31. A cell listed twice keeps its last
        // value.
        cells_[column][rows_ - 1 - row] = valueAt(cell, "walkable").asBool() ? 1 : 0;
    }
    if (rejected > 0) {
        engine::log("Grid generator: %d cells lie outside the %d x %d map; ignored", rejected,
                    columns_, rows_);
    }
    return true;
}

uint8_t AStarGridGenerator::getCell(int column, int rowFromBottom) const {
    // at() throws for an index outside the grid, negative ones included.
    return cells_.at(column).at(rowFromBottom);
}

void AStarGridGenerator::fillRect(const engine::Vec2& origin, const engine::Size& size,
                                  uint8_t value) {
    // With no cells, clampHigh would return -1 as an index.
    if (columns_ == 0 || rows_ == 0) return;
    const auto clampHigh = [](int cell, int count) { return cell >= count ? count - 1 : cell; };
    const int cLo = clampHigh(std::max(cellOf(origin.x), 0), columns_);
    const int rLo = clampHigh(std::max(cellOf(origin.y), 0), rows_);
    // The high end is not raised to 0, so a rectangle from x = -40 to -20 ends at -1, below its
    // start at 0, and fills nothing.
    const int cHi = clampHigh(cellOf(origin.x + size.width), columns_);
    const int rHi = clampHigh(cellOf(origin.y + size.height), rows_);
    if (cLo > cHi || rLo > rHi) return;
    for (int c = cLo; c <= cHi; ++c) {
        // The + 1 is there because std::fill stops before its end while rHi is included.
        std::fill(cells_[c].begin() + rLo, cells_[c].begin() + rHi + 1, value);
    }
}

void AStarGridGenerator::openAround(const engine::Vec2& point) {
    // Around (55, 55) this spans 45 to 65, which is cells 4 to 6 each way.
    fillRect(engine::Vec2(point.x - 10.0f, point.y - 10.0f), engine::Size(20.0f, 20.0f), 1);
}

void AStarGridGenerator::blockShortColumnRuns(int minimum) {
    for (auto& column : cells_) {
        int runStart = 0;
        // The loop runs one step past the last row, so a run touching the top is closed and
        // measured too. With a minimum of 3, a run over rows 4 and 5 ends at r = 6, has length 2
        // and is blocked.
        for (int r = 0; r <= rows_; ++r) {
            if (r < rows_ && column[r] != 0) continue;
            if (r - runStart < minimum) std::fill(column.begin() + runStart, column.begin() + r, 0);
            runStart = r + 1;
        }
    }
}

void AStarGridGenerator::blockShortRowRuns(int minimum) {
    for (int r = 0; r < rows_; ++r) {
        int runStart = 0;
        // Works like the column version, but a row lies across the column vectors, so its cells
        // are cleared one by one.
        for (int c = 0; c <= columns_; ++c) {
            if (c < columns_ && cells_[c][r] != 0) continue;
            if (c - runStart < minimum) {
                for (int k = runStart; k < c; ++k) cells_[k][r] = 0;
            }
            runStart = c + 1;
        }
    }
}

void AStarGridGenerator::removeNarrowPassages() {
    blockShortColumnRuns(kMinPassageHeight);
    blockShortRowRuns(kMinPassageWidth);
    // The row pass can shorten column runs that were long enough before, so they are checked once
    // more.
    blockShortColumnRuns(kMinPassageHeight);
}

engine::ValueVector AStarGridGenerator::toGridCells() const {
    engine::ValueVector list;
    list.reserve(static_cast<size_t>(columns_) * rows_);
    // The order, column by column with rows rising from 0, is the one GVAStar::init demands.
    for (int c = 0; c < columns_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            ValueMap cell;
            cell["column"] = c;
            cell["row"] = r;
            cell["walkable"] = cells_[c][rows_ - 1 - r] != 0;
            list.emplace_back(std::move(cell));
        }
    }
    return list;
}
