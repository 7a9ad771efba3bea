#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

// One tileset: an image cut into tiles, whose ids start at `firstGid`.
class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;

    // The pixel rectangle of the gid's tile in the tileset image; flip bits
    // are ignored. Tiles are numbered row by row from the top left.
    Rect getRectForGID(uint32_t gid) const;

    std::string name;
    int32_t firstGid = 0;
    Size tileSize;  // in pixels
    int32_t spacing = 0;
    int32_t margin = 0;
    Vec2 tileOffset;
    // The image path as resolved against the map file.
    std::string sourceImage;
    // Zero until a layer loads the image and records its pixel size.
    Size imageSize;
    // The image source exactly as written in the file.
    std::string originSourceImage;
};

}  // namespace engine
