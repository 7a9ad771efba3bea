#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {
class Size;
class Vec2;
}  // namespace engine

// A walkable/blocked byte grid over the stage (10 by 10 cells, row 0 at the
// bottom) for levels whose files list no path-finding grid: shaped from the
// level's objects and paths, then exported as grid cells (row 0 at the top)
// for the path finder.
class AStarGridGenerator : public engine::Ref {
public:
    // A grid covering a map of mapSize world units, every cell walkable
    // unless the listed cells ("column", "row" from the top, "walkable")
    // say otherwise.
    static AStarGridGenerator* create(const engine::ValueVector& cells,
                                      const engine::Size& mapSize);

    virtual bool init(const engine::ValueVector& cells, const engine::Size& mapSize);

    // Sets every cell under the rectangle (world units, y up, both edges
    // included) to value.
    void fillRect(const engine::Vec2& origin, const engine::Size& size, uint8_t value);
    // Opens the 20 by 20 square centred on the point.
    void openAround(const engine::Vec2& point);
    // Blocks walkable runs too small for a passage 6 cells across and 3 up:
    // columns, then rows, then columns again.
    void removeNarrowPassages();
    engine::ValueVector toGridCells() const;

    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }
    // The byte at [column][row from the bottom]: 1 walkable, 0 blocked.
    uint8_t getCell(int column, int rowFromBottom) const;

protected:
    AStarGridGenerator() = default;

private:
    void blockShortColumnRuns(int minimum);
    void blockShortRowRuns(int minimum);

    std::vector<std::vector<uint8_t>> cells_;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
};
