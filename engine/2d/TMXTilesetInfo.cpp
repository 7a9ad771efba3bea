#include "engine/2d/TMXTilesetInfo.h"

#include <cmath>
#include <cstdint>

#include "engine/2d/TMXTypes.h"

namespace engine {

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    // Unsigned arithmetic: a gid below firstGid wraps rather than going
    // negative, as callers filter those out beforehand.
    const uint32_t id = (gid & TMXTileIdMask) - static_cast<uint32_t>(firstGid);
    const float stepX = tileSize.width + static_cast<float>(spacing);
    const float stepY = tileSize.height + static_cast<float>(spacing);
    const float perRow =
        (imageSize.width - static_cast<float>(margin) + static_cast<float>(spacing)) / stepX;
    // No image size yet, a degenerate tile size or a margin wider than the
    // image leave no whole column: every tile then sits in row 0.
    uint32_t columns = 0;
    if (std::isfinite(perRow) && perRow >= 1.0f) {
        columns = perRow >= 4294967295.0f ? UINT32_MAX : static_cast<uint32_t>(perRow);
    }
    const uint32_t column = columns == 0 ? id : id % columns;
    const uint32_t row = columns == 0 ? 0 : id / columns;
    return Rect(static_cast<float>(margin) + static_cast<float>(column) * stepX,
                static_cast<float>(margin) + static_cast<float>(row) * stepY, tileSize.width,
                tileSize.height);
}

}  // namespace engine
