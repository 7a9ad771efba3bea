/*
 * Decides where a tower can stand from two per-cell arrays, one for the stage's own blocking and
 * one counting towers. init sizes both from the map and keeps a copy of the loaded state, from
 * which resetFootprint can bring cells back. The block functions and closeNarrowGaps write only
 * the stage array, setTowerFootprint only the counts, and findTowerPosition reads both through
 * isCellFree. closeNarrowGaps judges the cells as they are when it runs, so blocking done later
 * can leave new narrow gaps.
 */
#include "game/uikit/TowerGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"

using engine::Value;
using engine::ValueVector;
using engine::Vec2;

namespace {

// A coordinate's cell, truncated toward zero. Coordinates far off the map
// (or not numbers) land well outside any grid instead of overflowing.
int32_t cellOf(float coordinate) {
    // Casting NaN to an integer is undefined, so it is caught before the clamp and the cast.
    if (!std::isfinite(coordinate)) return -1000000;
    // Truncation puts -4 in cell 0 along with 4, while -10 gives cell -1.
    const float cell = coordinate / TowerGrid::kCellSize;
    return static_cast<int32_t>(std::clamp(cell, -1.0e6f, 1.0e6f));
}

// init indexes the data by column and row without further checks, so both the types and the sizes
// have to be settled here.
bool dataMatchesGrid(const ValueVector& data, int32_t columns, int32_t rows) {
    if (data.empty() || data.size() != static_cast<size_t>(columns)) return false;
    for (const Value& column : data) {
        if (column.getType() != Value::Type::VECTOR) return false;
        if (column.asValueVector().size() != static_cast<size_t>(rows)) return false;
    }
    return true;
}

}  // namespace

TowerGrid* TowerGrid::create(const ValueVector& gridData, const engine::Size& mapSize) {
    return engine::initAndAutorelease(
        new TowerGrid(), [&](TowerGrid* grid) { return grid->init(gridData, mapSize); });
}

TowerGrid::~TowerGrid() = default;

bool TowerGrid::init(const ValueVector& gridData, const engine::Size& mapSize) {
    // A partial cell at the far edge is dropped: a width of 1024 gives 102 columns. A negative or
    // non-finite size gives an empty grid.
    columns_ = std::max(cellOf(mapSize.width), 0);
    rows_ = std::max(cellOf(mapSize.height), 0);
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    stageCells_.assign(cells, 1);
    towerCount_.assign(cells, 0);
    if (dataMatchesGrid(gridData, columns_, rows_)) {
        for (int32_t c = 0; c < columns_; ++c) {
            const ValueVector& column = gridData[static_cast<size_t>(c)].asValueVector();
            for (int32_t r = 0; r < rows_; ++r) {
                stageCells_[index(c, r)] = column[static_cast<size_t>(r)].asBool() ? 1 : 0;
            }
        }
    } else if (!gridData.empty()) {
        engine::log("TowerGrid: grid data does not match the map's %d x %d cells, all cells free",
                    columns_, rows_);
    }
    // Has to follow the loading and come before props or paths are blocked, as resetFootprint
    // takes this copy for the original state.
    loadedCells_ = stageCells_;
    return true;
}

bool TowerGrid::isCellFree(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
    const size_t i = index(column, row);
    return stageCells_[i] == 1 && towerCount_[i] == 0;
}

Vec2 TowerGrid::findTowerPosition(const Vec2& point) const {
    const int32_t cx = cellOf(point.x);
    const int32_t cy = cellOf(point.y);
    // The halves round down to 3 columns and 1 row, so cell (10, 5) is the middle of columns 7 to
    // 13 and rows 4 to 6.
    const int32_t x0 = cx - kFootprintColumns / 2;
    const int32_t y0 = cy - kFootprintRows / 2;
    // A span that crosses an edge is refused here, not shifted or cut as in footprintAround. The
    // lowest centre that can be returned is therefore (35, 15), which keeps (0, 0) free to mean
    // "no place".
    if (x0 < 0 || y0 < 0 || x0 + kFootprintColumns > columns_ || y0 + kFootprintRows > rows_) {
        return Vec2();
    }
    for (int32_t c = x0; c < x0 + kFootprintColumns; ++c) {
        for (int32_t r = y0; r < y0 + kFootprintRows; ++r) {
            if (!isCellFree(c, r)) return Vec2();
        }
    }
    return Vec2(static_cast<float>(cx * kCellSize + kCellSize / 2),
                static_cast<float>(cy * kCellSize + kCellSize / 2));
}

// Low edges shift the span and high edges cut it. With 100 columns, a point in column 1 gets
// columns 0 to 6, and one in column 98 gets only 95 to 99. The result is false when nothing is
// left, and `footprint` is then not usable.
bool TowerGrid::footprintAround(const Vec2& point, Footprint& footprint) const {
    footprint.x0 = std::max(cellOf(point.x) - kFootprintColumns / 2, 0);
    footprint.y0 = std::max(cellOf(point.y) - kFootprintRows / 2, 0);
    footprint.x1 = std::min(footprint.x0 + kFootprintColumns, columns_);
    footprint.y1 = std::min(footprint.y0 + kFootprintRows, rows_);
    return footprint.x0 < footprint.x1 && footprint.y0 < footprint.y1;
}

void TowerGrid::setTowerFootprint(const Vec2& point, bool occupy) {
    Footprint footprint{};
    if (!footprintAround(point, footprint)) return;
    if (occupy) {
        footprints_.push_back(footprint);
    } else {
        // The match is on the computed cells, so the point need not be the exact one used for
        // placing. Without a match no count is touched, since lowering a count of 0 would wrap it
        // to 65535 and block the cell.
        const auto placed = std::find(footprints_.begin(), footprints_.end(), footprint);
        if (placed == footprints_.end()) {
            engine::log("TowerGrid: no tower footprint at (%.1f, %.1f) to release", point.x,
                        point.y);
            return;
        }
        footprints_.erase(placed);
    }
    // Counted per tower, not reopened from the loaded grid: that would let selling one of
    // two overlapping towers free the cells the other still stands on.
    for (int32_t c = footprint.x0; c < footprint.x1; ++c) {
        for (int32_t r = footprint.y0; r < footprint.y1; ++r) {
            uint16_t& count = towerCount_[index(c, r)];
            count = occupy ? static_cast<uint16_t>(count + 1) : static_cast<uint16_t>(count - 1);
        }
    }
}

void TowerGrid::blockRect(const Vec2& origin, const Vec2& size) {
    const int32_t loX = std::max(cellOf(origin.x), 0);
    const int32_t loY = std::max(cellOf(origin.y), 0);
    // The upper bounds are inclusive, unlike those of a Footprint: x 25 with width 20 blocks
    // columns 2 to 4. When the cells all lie past an edge, the low bound exceeds the high one and
    // the loops do nothing.
    const int32_t hiX = std::min(cellOf(origin.x + size.x), columns_ - 1);
    const int32_t hiY = std::min(cellOf(origin.y + size.y), rows_ - 1);
    for (int32_t c = loX; c <= hiX; ++c) {
        for (int32_t r = loY; r <= hiY; ++r) stageCells_[index(c, r)] = 0;
    }
}

void TowerGrid::blockAround(const Vec2& point) {
    // For x 50 the square runs from 40 to 60 and blocks columns 4 to 6, because the far corner's
    // cell counts.
    blockRect(Vec2(point.x - 10.0f, point.y - 10.0f), Vec2(20.0f, 20.0f));
}

void TowerGrid::resetFootprint(const Vec2& point, bool clear) {
    Footprint footprint{};
    // The span is shifted and cut exactly as in setTowerFootprint, so both act on the same cells
    // for the same point.
    if (!footprintAround(point, footprint)) return;
    for (int32_t c = footprint.x0; c < footprint.x1; ++c) {
        for (int32_t r = footprint.y0; r < footprint.y1; ++r) {
            const size_t i = index(c, r);
            if (clear) {
                stageCells_[i] = 0;
            } else if (loadedCells_[i] == 1) {
                stageCells_[i] = 1;
            }
        }
    }
}

void TowerGrid::closeNarrowGaps() {
    closeShortStretches(true, kFootprintRows);
    closeShortStretches(false, kFootprintColumns);
    // Closing horizontal gaps can leave new short vertical ones.
    closeShortStretches(true, kFootprintRows);
}

// Gaps are judged on the stage's own cells: a tower's footprint is not a
// wall, so the gaps beside it open again when it goes.
void TowerGrid::closeShortStretches(bool vertical, int32_t minimum) {
    // A line is one column when `vertical` is set and one row otherwise; `step` runs along it.
    const int32_t lines = vertical ? columns_ : rows_;
    const int32_t length = vertical ? rows_ : columns_;
    for (int32_t line = 0; line < lines; ++line) {
        // Returns a reference, so that the same lambda both tests and blocks a cell.
        auto cell = [&](int32_t step) -> uint8_t& {
            return vertical ? stageCells_[index(line, step)] : stageCells_[index(step, line)];
        };
        int32_t start = 0;
        while (start < length) {
            if (cell(start) == 0) {
                ++start;
                continue;
            }
            int32_t end = start;
            while (end < length && cell(end) == 1) ++end;
            if (end - start < minimum) {
                for (int32_t step = start; step < end; ++step) cell(step) = 0;
            }
            start = end;
        }
    }
}
