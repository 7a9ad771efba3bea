#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {

// One tile layer as read from a map file.
//
// `tiles` is either null or holds exactly tmxCellCount(layerSize) gids, row
// by row from the top, flip bits kept; the reader pads short data with empty
// cells and drops the excess, so users may index it up to that count.
class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo() = default;
    ~TMXLayerInfo() override;

    ValueMap& getProperties() { return properties; }
    void setProperties(const ValueMap& values) { properties = values; }

    // Frees the current gids when they are owned, then takes `gids` (from
    // the C allocator, or null) as owned.
    void replaceTiles(uint32_t* gids);

    ValueMap properties;
    std::string name;
    Size layerSize;  // in tiles
    uint32_t* tiles = nullptr;
    bool visible = false;
    uint8_t opacity = 0;
    // Cleared when a layer node takes `tiles` over.
    bool ownTiles = true;
    Vec2 offset;  // in tiles
};

// The number of cells of a layer of `layerSize` tiles, width times height
// truncated. Zero when a dimension is negative or not a number, and when the
// product is beyond what a layer may hold (logged), so that a hostile file
// cannot ask for an enormous array.
size_t tmxCellCount(const Size& layerSize);

}  // namespace engine
