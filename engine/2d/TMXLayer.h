#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/TMXLayerGrid.h"
#include "engine/2d/TMXTypes.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

class Sprite;
class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;

// One tile layer of a map: a sprite batch over the layer's tileset image in
// which every non-empty cell is one quad, placed by the map's projection,
// turned and mirrored by its gid's flip bits, at a depth fixed or following
// the rows.
//
// There is no node per tile: one sprite is dressed for each cell in turn and
// only its quad is copied into the batch's atlas.
class TMXLayer : public SpriteBatchNode {
public:
    // A new autoreleased layer, or null when the layer cannot be set up.
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo,
                            TMXMapInfo* mapInfo);

    TMXLayer();
    ~TMXLayer() override;

    // Takes the gids over from `layerInfo` (the caller then clears its
    // ownership). False without a tileset, or when its image cannot be
    // loaded as a texture.
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo,
                             TMXMapInfo* mapInfo);
    // Lays every non-empty cell; called once after creation.
    void setupTiles();

    // The bottom-left corner of a cell, in points.
    Vec2 getPositionAt(const Vec2& cell) const;

    std::string getDescription() const override;

    // A tile layer takes no children.
    using SpriteBatchNode::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    // Takes a tile sprite of this layer out: its cell becomes empty and its
    // quad leaves the atlas. Anything else is left alone.
    void removeChild(Node* child, bool cleanup = true) override;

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

    // The sprite every tile's quad was made through; it stands for the tile
    // laid last. Null before the first tile.
    Sprite* getReusedTile() const { return reusedTile_; }
    // Entry i is the tile index of the quad at atlas index i.
    const std::vector<int64_t>& getAtlasIndexArray() const { return atlasIndexArray_; }

private:
    Vec2 calculateLayerOffset(const Vec2& offset) const;
    void parseInternalProperties();
    // Switches the batch to the program that discards texels whose alpha is
    // at or below `threshold`.
    void useAlphaTestProgram(float threshold);
    Sprite* appendTileForGID(uint32_t gid, const Vec2& cell);
    void setupTileSprite(Sprite* sprite, const Vec2& cell, uint32_t gid);
    TMXLayerGrid grid() const;

    std::string layerName_;
    uint8_t opacity_ = 255;
    int32_t vertexZvalue_ = 0;
    bool useAutomaticVertexZ_ = false;
    float alphaFuncValue_ = 0.0f;
    Sprite* reusedTile_ = nullptr;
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
    // Gids met whose tile lies outside the tileset image; logged once.
    bool reportedGidBeyondTileset_ = false;
};

}  // namespace engine
