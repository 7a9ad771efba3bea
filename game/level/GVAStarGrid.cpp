/*
 * Keeps the path finder's cells as columns of retained nodes and turns world points into cells.
 * init takes only columns of equal height and stamps the resulting map height on each node, which
 * the nodes need to work out their centres. The two coordinate conversions clamp into the grid,
 * and both point lookups build on them after ruling out an empty grid.
 */
#include "game/level/GVAStarGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/level/GVAStarNode.h"

namespace {

constexpr float kCellSize = 10.0f;

// True when the node has no terrain bit outside mask: terrain 1 passes mask 3, but terrain 3 fails
// mask 1 because bit 2 is left over. Terrain 0 passes for every mask.
bool liesWithin(const GVAStarNode* node, int mask) { return (node->terrain & ~mask) == 0; }

}  // namespace

GVAStarGrid* GVAStarGrid::create(const Columns& columns) {
    return engine::initAndAutorelease(new GVAStarGrid(),
                                      [&](GVAStarGrid* grid) { return grid->init(columns); });
}

GVAStarGrid::~GVAStarGrid() = default;

// A column of the wrong height makes this return before any member changes, so a grid that was
// already filled keeps its old cells. The node pointers must not be null, as the height is written
// through them.
bool GVAStarGrid::init(const Columns& columns) {
    const size_t rows = columns.empty() ? 0 : columns.front().size();
    for (const auto& column : columns) {
        if (column.size() != rows) {
            engine::log("Path-finding grid: a column has %zu cells, the first has %zu",
                        column.size(), rows);
            return false;
        }
    }
    // The new cells are held before the old ones are given back.
    std::vector<GVRetainedList<GVAStarNode>> held;
    held.reserve(columns.size());
    for (const auto& column : columns) held.emplace_back(column);
    nodes_ = std::move(held);
    columns_ = columns.size();
    rows_ = rows;
    const float height = static_cast<float>(rows_) * kCellSize;
    for (const auto& column : nodes_) {
        for (GVAStarNode* node : column) node->mapHeight = height;
    }
    return true;
}

GVAStarNode* GVAStarGrid::getNode(unsigned column, unsigned row) const {
    return nodes_.at(column).items().at(row);
}

// Column for x in 10-unit cells: x = 25 gives 2, and points left of the map give 0. With no
// columns the upper clamp yields -1, so callers check isEmpty first.
int GVAStarGrid::getColumnForX(float x) const {
    int column = engine::truncateSaturating<int>(x / kCellSize);
    if (column < 0) column = 0;
    if (column >= static_cast<int>(columns_)) column = static_cast<int>(columns_) - 1;
    return column;
}

int GVAStarGrid::getRowForY(float y) const {
    // Rows count down from the top while y grows upwards. With 60 rows, y = 595 gives 60 - 59.5 =
    // 0.5, so row 0; y = 0 gives 60, which is clamped to 59.
    int row = engine::truncateSaturating<int>(static_cast<float>(rows_) - y / kCellSize);
    if (row < 0) row = 0;
    if (row >= static_cast<int>(rows_)) row = static_cast<int>(rows_) - 1;
    return row;
}

GVAStarNode* GVAStarGrid::getNodeAtPosition(float x, float y) const {
    if (isEmpty()) return nullptr;
    return getNode(getColumnForX(x), getRowForY(y));
}

GVAStarNode* GVAStarGrid::getNearestAllowedNode(int mask, float x, float y) const {
    if (isEmpty()) return nullptr;
    const int c0 = getColumnForX(x);
    const int r0 = getRowForY(y);
    GVAStarNode* centre = getNode(c0, r0);
    if (liesWithin(centre, mask)) return centre;

    const int columns = static_cast<int>(columns_);
    const int rows = static_cast<int>(rows_);
    const engine::Vec2 point(x, y);
    for (int m = 1;; ++m) {
        // The search gives up only once the ring has passed all four sides of the grid; until then
        // a ring may still reach cells on the far side.
        if (c0 - m < 0 && c0 + m > columns && r0 - m < 0 && r0 + m > rows) return nullptr;
        // Clamping keeps getNode from throwing when the ring sticks out of the grid. Edge cells
        // that lie further in than the ring are then looked at again, but a smaller ring has
        // already refused them.
        const int cLo = std::max(c0 - m, 0);
        const int cHi = std::min(c0 + m, columns - 1);
        const int rLo = std::max(r0 - m, 0);
        const int rHi = std::min(r0 + m, rows - 1);

        GVAStarNode* candidate = nullptr;
        for (int c = cLo; c <= cHi && candidate == nullptr; ++c) {
            if (liesWithin(getNode(c, rLo), mask)) {
                candidate = getNode(c, rLo);
            } else if (liesWithin(getNode(c, rHi), mask)) {
                candidate = getNode(c, rHi);
            }
        }
        // A side cell wins only when strictly nearer than the top or bottom one.
        for (int r = rLo; r <= rHi; ++r) {
            for (const int c : {cLo, cHi}) {
                GVAStarNode* node = getNode(c, r);
                if (!liesWithin(node, mask)) continue;
                if (candidate == nullptr || node->getPosition().distance(point) <
                                                candidate->getPosition().distance(point)) {
                    return node;
                }
            }
        }
        if (candidate != nullptr) return candidate;
    }
}
