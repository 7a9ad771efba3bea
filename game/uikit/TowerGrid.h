#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {
class Size;
}

// Where a tower may stand on the current stage: the tile map cut into
// square cells of 10 units, each free or blocked. Two layers make up a
// cell's state: the stage's own blocking (the loaded grid, then props,
// paths and closed gaps, which never reopen) and the towers standing on it,
// tracked apart so that selling or moving one frees only its own footprint.
// Main thread only.
class TowerGrid : public engine::Ref {
public:
    static constexpr int kCellSize = 10;
    // A tower stands on 7 x 3 cells, centred on its cell.
    static constexpr int kFootprintColumns = 7;
    static constexpr int kFootprintRows = 3;

    // `gridData` holds one vector of booleans per column, row 0 first; data
    // that does not match the map's cells exactly leaves the whole map free.
    static TowerGrid* create(const engine::ValueVector& gridData, const engine::Size& mapSize);

    ~TowerGrid() override;

    // The centre of the point's cell when a footprint centred there lies
    // wholly inside the grid on free cells, else (0, 0).
    engine::Vec2 findTowerPosition(const engine::Vec2& point) const;
    // Puts a tower's footprint around the point (occupy) or takes back the
    // one put there before (release). Near the left or bottom edge the
    // footprint shifts inward.
    void setTowerFootprint(const engine::Vec2& point, bool occupy);
    // Blocks the cells under the rectangle for the rest of the stage; the
    // cell holding the far corner is blocked too.
    void blockRect(const engine::Vec2& origin, const engine::Vec2& size);
    // Blocks the cells under the 20 x 20 square centred on the point.
    void blockAround(const engine::Vec2& point);
    // Over the tower footprint around the point: `clear` blocks its cells;
    // otherwise every cell that was free when the grid was made is free
    // again (a holder's place stays buildable under props drawn over it).
    // Towers standing there keep their cells.
    void resetFootprint(const engine::Vec2& point, bool clear);
    // Blocks free stretches too short for a footprint: vertical ones under
    // 3 cells, then horizontal ones under 7, then vertical ones again.
    void closeNarrowGaps();

    int32_t getColumns() const { return columns_; }
    int32_t getRows() const { return rows_; }
    // Free of stage blocking and of towers; false outside the grid.
    bool isCellFree(int32_t column, int32_t row) const;

private:
    // A footprint in cells, ends excluded.
    struct Footprint {
        int32_t x0, y0, x1, y1;
        bool operator==(const Footprint&) const = default;
    };

    TowerGrid() = default;
    bool init(const engine::ValueVector& gridData, const engine::Size& mapSize);

    size_t index(int32_t column, int32_t row) const {
        return static_cast<size_t>(column) * static_cast<size_t>(rows_) + static_cast<size_t>(row);
    }
    bool footprintAround(const engine::Vec2& point, Footprint& footprint) const;
    void closeShortStretches(bool vertical, int32_t minimum);

    // The stage's own state, [column][row] flattened: 1 free, 0 blocked.
    std::vector<uint8_t> stageCells_;
    // The stage's cells as the grid was made; never changed after.
    std::vector<uint8_t> loadedCells_;
    // How many towers stand on each cell.
    std::vector<uint16_t> towerCount_;
    // The footprints placed, so that a release matches one of them.
    std::vector<Footprint> footprints_;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
};
