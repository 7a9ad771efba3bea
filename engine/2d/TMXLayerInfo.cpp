/*
 * Holds the gid array's ownership rules and the cell count that sizes it.
 */
#include "engine/2d/TMXLayerInfo.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {

// 16 Mi cells (64 MiB of gids) is far beyond any stage and still a sane
// allocation.
constexpr double kMaxCells = 16.0 * 1024 * 1024;

}  // namespace

TMXLayerInfo::~TMXLayerInfo() {
    if (ownTiles) std::free(tiles);
}

void TMXLayerInfo::replaceTiles(uint32_t* gids) {
    // Frees before taking over, so `gids` must not be the owned array already held.
    if (ownTiles) std::free(tiles);
    tiles = gids;
    ownTiles = true;
}

size_t tmxCellCount(const Size& layerSize) {
    const double cells =
        static_cast<double>(layerSize.width) * static_cast<double>(layerSize.height);
    // The comparisons are negated so that NaN, which fails every comparison, is rejected as well;
    // the last test catches infinite products.
    if (!(layerSize.width >= 0.0f) || !(layerSize.height >= 0.0f) || !std::isfinite(cells)) {
        return 0;
    }
    if (cells > kMaxCells) {
        log("TMX: a layer of %g x %g tiles is too large", static_cast<double>(layerSize.width),
            static_cast<double>(layerSize.height));
        return 0;
    }
    return static_cast<size_t>(cells);
}

}  // namespace engine
