/*
 * Computes, for each map projection, where cells lie, how large the layer is, and the order and
 * depth of its tiles. The methods are const and read only the struct's fields, so those must be
 * filled in first. Rows count downwards while positions grow upwards, so the formulas turn the row
 * around. placeTile joins position, depth and flip bits into one placement; columnAtStep and
 * tileIndex describe the same order from two sides and must change together.
 */
#include "engine/2d/TMXLayerGrid.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Whole part of a coordinate, saturated, so that absurd values cannot
// overflow a conversion.
int64_t whole(double value) {
    // NaN compares false with both bounds below, so without this test it would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(value);
}

// Rows and columns count as odd when their whole number is odd and positive.
bool isOdd(float coordinate) {
    return whole(coordinate) % 2 == 1;
}

}  // namespace

Vec2 TMXLayerGrid::positionAt(const Vec2& cell) const {
    const float tw = mapTileSize.width;
    const float th = mapTileSize.height;
    const float w = layerSize.width;
    const float h = layerSize.height;
    Vec2 pixels;
    switch (orientation) {
        case TMXOrientation::ORTHO:
            // With 8 rows of 32 pixel tiles, cell (2, 0) gives (64, 224) pixels, or (32, 112)
            // points at a scale factor of 2.
            pixels = Vec2(cell.x * tw, (h - cell.y - 1) * th);
            break;
        case TMXOrientation::ISO:
            // A step right or down the map moves half a tile sideways and half a tile down. On a 4
            // x 4 map of 64 x 32 tiles, cell (0, 0) lands at (96, 96) and cell (3, 3) at (96, 0).
            pixels =
                Vec2(tw / 2 * (w + cell.x - cell.y - 1), th / 2 * (h * 2 - cell.x - cell.y - 2));
            break;
        case TMXOrientation::STAGGERED:
            // Rows stand only half a tile height apart, and odd rows move half a tile to the right
            // to fill the gaps.
            pixels = Vec2(cell.x * tw + (isOdd(cell.y) ? tw / 2 : 0.0f), (h - cell.y - 1) * th / 2);
            break;
        case TMXOrientation::HEX:
            pixels = positionForHexAt(cell);
            break;
    }
    return Vec2(pixels.x / contentScaleFactor, pixels.y / contentScaleFactor);
}

Vec2 TMXLayerGrid::positionForHexAt(const Vec2& cell) const {
    const float tw = mapTileSize.width;
    const float th = mapTileSize.height;
    const float h = layerSize.height;
    const float hs = static_cast<float>(hexSideLength);
    if (staggerAxis == TMXStaggerAxis::Y) {
        float shift = 0.0f;
        // Only odd rows move, by half a tile: to the left for EVEN, to the right for ODD.
        if (isOdd(cell.y)) shift = staggerIndex == TMXStaggerIndex::EVEN ? -tw / 2 : tw / 2;
        // The row pitch is (th + hs) / 2, so a height of 32 with a side of 16 puts rows 24 pixels
        // apart.
        return Vec2(tileOffset.x + cell.x * tw + shift,
                    (h - cell.y - 1) * (th - (th - hs) / 2) - tileOffset.y);
    }
    if (staggerAxis == TMXStaggerAxis::X) {
        float shift = 0.0f;
        if (isOdd(cell.x)) shift = staggerIndex == TMXStaggerIndex::ODD ? -th / 2 : th / 2;
        return Vec2(tileOffset.x + cell.x * (tw - (tw - hs) / 2),
                    (h - cell.y - 1) * th + shift - tileOffset.y);
    }
    return Vec2::ZERO;
}

Vec2 TMXLayerGrid::layerOffset(const Vec2& offset) const {
    const float tw = mapTileSize.width;
    const float th = mapTileSize.height;
    const float hs = static_cast<float>(hexSideLength);
    switch (orientation) {
        case TMXOrientation::ORTHO:
            return Vec2(offset.x * tw, -offset.y * th);
        case TMXOrientation::ISO:
            return Vec2(tw / 2 * (offset.x - offset.y), th / 2 * (-offset.x - offset.y));
        case TMXOrientation::STAGGERED: {
            // The absolute value makes negative odd offsets shift too: -3 is treated like 3,
            // whereas isOdd would reject it.
            const float shift = whole(std::fabs(offset.y)) % 2 == 1 ? tw / 2 : 0.0f;
            return Vec2(offset.x * tw + shift, -offset.y * th / 2);
        }
        case TMXOrientation::HEX:
            if (staggerAxis == TMXStaggerAxis::Y) {
                // Added whatever the offset is, even zero: it makes up for the half tile by which
                // positionForHexAt moves odd rows left, so that they do not start at a negative x.
                const float shift = staggerIndex == TMXStaggerIndex::EVEN
                                        ? static_cast<float>(whole(tw / 2))
                                        : 0.0f;
                // The bracket uses the tile width, as layers have always been
                // placed.
                return Vec2(offset.x * tw + shift, -offset.y * (th - (tw - hs) / 2));
            }
            if (staggerAxis == TMXStaggerAxis::X) {
                const float shift =
                    staggerIndex == TMXStaggerIndex::ODD ? static_cast<float>(whole(th / 2)) : 0.0f;
                return Vec2(offset.x * (tw - (tw - hs) / 2), -offset.y * th + shift);
            }
            return Vec2::ZERO;
    }
    return Vec2::ZERO;
}

Size TMXLayerGrid::contentSize() const {
    const float tw = mapTileSize.width;
    const float th = mapTileSize.height;
    const float w = layerSize.width;
    const float h = layerSize.height;
    const float hs = static_cast<float>(hexSideLength);
    Size pixels(w * tw, h * th);
    if (orientation == TMXOrientation::ISO) {
        // This equals (w + h) / 2: a 4 x 2 layer gives 2 + 1 = 3, so it is three tiles wide and
        // three tiles high.
        const float k = std::fmin(w, h) + std::fabs(w - h) * 0.5f;
        pixels = Size(tw * k, th * k);
    } else if (orientation == TMXOrientation::HEX && staggerAxis == TMXStaggerAxis::Y) {
        // Each pair of rows adds th + hs, and an odd last row adds a full th. Five rows with th 32
        // and hs 16 give 48 * 2 + 32 = 128. The extra half column makes room for the shifted rows.
        pixels = Size((w + 0.5f) * tw, (th + hs) * static_cast<float>(whole(h * 0.5f)) +
                                           th * static_cast<float>(whole(h) % 2));
    } else if (orientation == TMXOrientation::HEX && staggerAxis == TMXStaggerAxis::X) {
        pixels = Size(
            (tw + hs) * static_cast<float>(whole(w * 0.5f)) + tw * static_cast<float>(whole(w) % 2),
            (h + 0.5f) * th);
    }
    return Size(pixels.width / contentScaleFactor, pixels.height / contentScaleFactor);
}

int64_t TMXLayerGrid::columnAtStep(int64_t step) const {
    if (orientation != TMXOrientation::HEX || staggerAxis != TMXStaggerAxis::X) return step;
    const float half = layerSize.width * 0.5f;
    if (staggerIndex == TMXStaggerIndex::EVEN) {
        // Odd columns first.
        const int64_t odd = whole(half);
        // With a width of 5 there are 2 odd columns, so steps 0 to 4 visit columns 1, 3, 0, 2, 4.
        return step < odd ? 2 * step + 1 : 2 * (step - odd);
    }
    // Even columns first.
    if (static_cast<float>(step) < half) return 2 * step;
    // With a width of 5, steps 0 to 2 have taken columns 0, 2, 4, and steps 3 and 4 give columns 1
    // and 3.
    return whole(2.0 * (static_cast<double>(step) - std::ceil(half)) + 1.0);
}

int64_t TMXLayerGrid::tileIndex(const Vec2& cell) const {
    const double w = layerSize.width;
    if (orientation != TMXOrientation::HEX || staggerAxis != TMXStaggerAxis::X) {
        return whole(cell.x + cell.y * w);
    }
    // The result is the row's first index plus the step at which columnAtStep yields this column.
    // Halving leaves .5 on odd columns, which the final truncation drops. For EVEN and a width of
    // 5, cell (2, 1) gives 5 + 1 + 2 = 8, which is step 3 of row 1.
    double index = cell.y * w + cell.x / 2.0;
    const bool oddColumn = isOdd(cell.x);
    if (staggerIndex == TMXStaggerIndex::EVEN && !oddColumn) index += std::floor(w / 2);
    if (staggerIndex == TMXStaggerIndex::ODD && oddColumn) index += std::ceil(w / 2);
    return whole(index);
}

int32_t TMXLayerGrid::automaticVertexZ(const Vec2& cell) const {
    const double w = layerSize.width;
    const double h = layerSize.height;
    double depth = 0.0;
    switch (orientation) {
        case TMXOrientation::ISO:
            depth = -(static_cast<double>(whole(w + h)) - (cell.x + cell.y));
            break;
        case TMXOrientation::ORTHO:
        case TMXOrientation::STAGGERED:
        case TMXOrientation::HEX:
            // Depth rises down the map: with 10 rows, row 0 gets -10 and row 9 gets -1.
            depth = -(h - cell.y);
            break;
        default:
            return 0;
    }
    const int64_t z = whole(depth);
    // Clamped before narrowing, because a depth outside 32 bits would otherwise change its value
    // in the cast.
    return static_cast<int32_t>(z < INT32_MIN ? INT32_MIN : (z > INT32_MAX ? INT32_MAX : z));
}

TMXTilePlacement TMXLayerGrid::placeTile(const Vec2& cell, uint32_t gid, const Size& tileSize,
                                         bool automaticZ, int32_t fixedVertexZ) const {
    TMXTilePlacement placement;
    placement.position = positionAt(cell);
    placement.vertexZ = static_cast<float>(automaticZ ? automaticVertexZ(cell) : fixedVertexZ);
    if (gid & TMXTileDiagonalFlag) {
        // Turned about its centre, so the anchor moves there; the swap of
        // width and height keeps a non-square tile inside its cell.
        placement.anchor = Vec2(0.5f, 0.5f);
        // A 32 x 16 tile covers 16 x 32 once turned, so its centre lies (8, 16) from the cell's
        // corner.
        placement.position = positionAt(cell) + Vec2(tileSize.height / 2, tileSize.width / 2);
        // The diagonal bit alone matches none of the three tests and takes the last branch, a turn
        // of 270 degrees with a mirror in x.
        const uint32_t flips = gid & (TMXTileHorizontalFlag | TMXTileVerticalFlag);
        if (flips == TMXTileVerticalFlag) {
            placement.rotation = 270.0f;
        } else if (flips == TMXTileHorizontalFlag) {
            placement.rotation = 90.0f;
        } else if (flips == (TMXTileHorizontalFlag | TMXTileVerticalFlag)) {
            placement.rotation = 90.0f;
            placement.flippedX = true;
        } else {
            placement.rotation = 270.0f;
            placement.flippedX = true;
        }
    } else {
        placement.flippedX = (gid & TMXTileHorizontalFlag) != 0;
        placement.flippedY = (gid & TMXTileVerticalFlag) != 0;
    }
    return placement;
}

}  // namespace engine
