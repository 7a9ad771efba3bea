#pragma once

#include <cstdint>

namespace engine {

// How a tile map lays out its cells.
enum class TMXOrientation : int32_t {
    ORTHO = 0,
    HEX = 1,
    ISO = 2,
    STAGGERED = 3,
};

// On staggered and hexagonal maps: the axis along which every other row or
// column is shifted, and which of them are shifted.
enum class TMXStaggerAxis : int32_t {
    X = 0,
    Y = 1,
};

enum class TMXStaggerIndex : int32_t {
    ODD = 0,
    EVEN = 1,
};

// Bits telling how the gids of a layer's data are stored; they gather over a
// whole file.
enum TMXLayerAttrib : int32_t {
    TMXLayerAttribNone = 1,  // one element per gid
    TMXLayerAttribBase64 = 2,
    TMXLayerAttribGzip = 4,
    TMXLayerAttribZlib = 8,
    TMXLayerAttribCSV = 16,
};

// The element whose children the reader is in, for deciding where
// properties and tile elements belong.
enum class TMXParentElement : int32_t {
    NONE = 0,
    MAP = 1,
    LAYER = 2,
    OBJECTGROUP = 3,
    OBJECT = 4,
    TILE = 5,
};

// A gid keeps three flip bits above the 29-bit tile id. Gid 0 is an empty
// cell.
constexpr uint32_t TMXTileHorizontalFlag = 0x80000000u;
constexpr uint32_t TMXTileVerticalFlag = 0x40000000u;
constexpr uint32_t TMXTileDiagonalFlag = 0x20000000u;
constexpr uint32_t TMXTileIdMask = 0x1fffffffu;

}  // namespace engine
