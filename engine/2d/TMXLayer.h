#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TMXLayerGrid.h"
#include "engine/2d/TMXTypes.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;

// One tile layer of a map: every non-empty cell becomes one textured quad of
// the layer's tileset image, placed by the map's projection, turned and
// mirrored by its gid's flip bits, at a depth fixed or following the rows.
//
// Until sprite batches are part of the engine, the layer keeps the quads it
// lays as tile records in atlas order (`getTileQuads`); drawing them waits
// for the batch node that will hold them.
class TMXLayer : public Node {
public:
    // One laid tile: what the batch's quad for it is made from.
    struct TileQuad {
        uint32_t gid = 0;
        Vec2 cell;
        Rect textureRect;  // in points
        TMXTilePlacement placement;
        uint8_t opacity = 255;
    };

    // A new autoreleased layer, or null when the layer cannot be set up.
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo,
                            TMXMapInfo* mapInfo);

    TMXLayer();
    ~TMXLayer() override;

    // Takes the gids over from `layerInfo` (the caller then clears its
    // ownership). False without a tileset or when its image cannot be
    // loaded.
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo,
                             TMXMapInfo* mapInfo);
    // Lays every non-empty cell; called once after creation.
    void setupTiles();

    // The bottom-left corner of a cell, in points.
    Vec2 getPositionAt(const Vec2& cell) const;

    std::string getDescription() const override;

    // A tile layer takes no children.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    const std::string& getLayerName() const { return layerName_; }
    const Size& getLayerSize() const { return layerSize_; }
    const Size& getMapTileSize() const { return mapTileSize_; }
    TMXOrientation getLayerOrientation() const { return layerOrientation_; }
    TMXTilesetInfo* getTileSet() const { return tileSet_; }
    // The gids, one per cell (null when the layer has none).
    const uint32_t* getTiles() const { return tiles_; }
    const ValueMap& getProperties() const { return properties_; }
    int32_t getVertexZ() const { return vertexZvalue_; }
    bool isUsingAutomaticVertexZ() const { return useAutomaticVertexZ_; }
    float getAlphaFuncValue() const { return alphaFuncValue_; }

    const std::vector<TileQuad>& getTileQuads() const { return tileQuads_; }
    // Entry i is the tile index of the quad at atlas index i.
    const std::vector<int64_t>& getAtlasIndexArray() const { return atlasIndexArray_; }

private:
    Vec2 calculateLayerOffset(const Vec2& offset) const;
    void parseInternalProperties();
    void appendTileForGID(uint32_t gid, const Vec2& cell);
    TMXLayerGrid grid() const;

    std::string layerName_;
    uint8_t opacity_ = 255;
    int32_t vertexZvalue_ = 0;
    bool useAutomaticVertexZ_ = false;
    float alphaFuncValue_ = 0.0f;
    std::vector<int64_t> atlasIndexArray_;
    float contentScaleFactor_ = 1.0f;
    Size layerSize_;
    Size mapTileSize_;
    uint32_t* tiles_ = nullptr;
    size_t tileCount_ = 0;
    TMXTilesetInfo* tileSet_ = nullptr;
    TMXOrientation layerOrientation_ = TMXOrientation::ORTHO;
    TMXStaggerAxis staggerAxis_ = TMXStaggerAxis::Y;
    TMXStaggerIndex staggerIndex_ = TMXStaggerIndex::EVEN;
    int32_t hexSideLength_ = 0;
    ValueMap properties_;
    std::vector<TileQuad> tileQuads_;
    Size imageSize_;  // of the tileset image, in pixels
    // Gids met whose tile lies outside the tileset image; logged once.
    bool reportedGidBeyondTileset_ = false;
};

}  // namespace engine
