#pragma once

#include <cstdint>

#include "engine/2d/TMXTypes.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"

namespace engine {

// How a layer dresses its tile sprite for one cell: where it stands, at what
// depth, and how the gid's flip bits turn and mirror it.
struct TMXTilePlacement {
    Vec2 position;  // in points
    float vertexZ = 0.0f;
    Vec2 anchor;
    float rotation = 0.0f;  // degrees, clockwise
    bool flippedX = false;
    bool flippedY = false;
};

// The cell geometry of one tile layer under the map's projection: where each
// cell and the layer itself lie, how large the layer is, the order in which
// the layer lays its cells into its atlas, and the automatic depth of a cell.
// Lengths come in pixels and answers in points (pixels divided by the content
// scale factor) unless said otherwise. A cell is (column, row), row 0 at the
// top.
struct TMXLayerGrid {
    Size layerSize;    // in tiles
    Size mapTileSize;  // in pixels
    TMXOrientation orientation = TMXOrientation::ORTHO;
    TMXStaggerAxis staggerAxis = TMXStaggerAxis::Y;
    TMXStaggerIndex staggerIndex = TMXStaggerIndex::EVEN;
    int32_t hexSideLength = 0;
    Vec2 tileOffset;  // the tileset's, in pixels; used on hexagonal maps
    float contentScaleFactor = 1.0f;

    // The bottom-left corner of a cell.
    Vec2 positionAt(const Vec2& cell) const;
    // The layer's shift in pixels for an offset given in tiles.
    Vec2 layerOffset(const Vec2& offsetInTiles) const;
    Size contentSize() const;

    // The column a row visits at its step `step` (0 <= step < width):
    // hexagonal maps staggered along X lay one parity of columns first.
    int64_t columnAtStep(int64_t step) const;
    // The place of a cell among the layer's tiles, in the order they are laid.
    int64_t tileIndex(const Vec2& cell) const;
    // The depth of a cell when depths follow the rows.
    int32_t automaticVertexZ(const Vec2& cell) const;
    // The dressing of a tile of `tileSize` points for the gid at `cell`: its
    // depth is automatic or `fixedVertexZ`.
    TMXTilePlacement placeTile(const Vec2& cell, uint32_t gid, const Size& tileSize,
                               bool automaticZ, int32_t fixedVertexZ) const;

private:
    Vec2 positionForHexAt(const Vec2& cell) const;
};

}  // namespace engine
