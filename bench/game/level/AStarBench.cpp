// One path search across a 216 x 120 grid (a map of 2160 x 1200 units, twice
// the stage's screen) with a row of staggered walls to weave through: the
// start is at the left edge, the goal at the right. The finder is built once;
// every iteration runs a full search and hands the nodes back.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"
#include "game/level/GVAStar.h"
#include "game/level/GVAStarNode.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

constexpr int kColumns = 216;
constexpr int kRows = 120;

// Vertical walls every 24 columns, open alternately at the top and at the
// bottom, plus scattered 3 x 3 rocks.
bool blocked(int column, int row) {
    if (column % 24 == 12) {
        const bool openAtTop = (column / 24) % 2 == 0;
        return openAtTop ? row >= 12 : row < kRows - 12;
    }
    return column % 7 < 3 && row % 9 < 3 && (column * 31 + row * 17) % 5 == 0;
}

ValueVector gridCells() {
    ValueVector cells;
    cells.reserve(kColumns * kRows);
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            cells.emplace_back(ValueMap{{"column", Value(c)},
                                        {"row", Value(r)},
                                        {"walkable", Value(!blocked(c, r))}});
        }
    }
    return cells;
}

void BM_FindPathAcrossObstacles(benchmark::State& state) {
    GVAStar* astar = GVAStar::create(gridCells());
    astar->retain();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    size_t length = 0;
    for (auto _ : state) {
        const GVRetainedList<GVAStarNode> path = astar->findPath(1, 5.0f, 600.0f, 2155.0f, 600.0f);
        length = path.size();
        benchmark::DoNotOptimize(path.items().data());
    }
    state.counters["path_nodes"] = static_cast<double>(length);
    astar->release();
}
BENCHMARK(BM_FindPathAcrossObstacles)->Unit(benchmark::kMillisecond);

}  // namespace
