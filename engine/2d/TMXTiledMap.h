#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TMXTypes.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

class TMXLayerInfo;
class TMXMapInfo;
class TMXObjectGroup;
class TMXTilesetInfo;

// A tile map read from a map file: one TMXLayer child per visible layer, with
// local z order and tag counting the visible layers in file order, and the
// map's object groups and tile properties for the level loader.
class TMXTiledMap : public Node {
public:
    // A new autoreleased map, or null when the file cannot be read or parsed.
    static TMXTiledMap* create(const std::string& tmxFile);

    TMXTiledMap();
    ~TMXTiledMap() override;

    // The first group of that name, or null.
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    // A copy of the property map of exactly this gid (flip bits are not
    // masked off), or an empty value.
    Value getPropertiesForGID(int gid) const;

    // "<TMXTiledMap | Tag = N, Layers = N" (sic: no closing bracket).
    std::string getDescription() const override;

    const Size& getMapSize() const { return mapSize_; }
    const Size& getTileSize() const { return tileSize_; }
    TMXOrientation getMapOrientation() const { return mapOrientation_; }
    const std::vector<TMXObjectGroup*>& getObjectGroups() const { return objectGroups_; }
    const ValueMap& getProperties() const { return properties_; }
    const std::string& getTMXFileName() const { return tmxFile_; }
    int32_t getLayerCount() const { return layerCount_; }

private:
    bool initWithTMXFile(const std::string& tmxFile);
    void buildWithMapInfo(TMXMapInfo* mapInfo);
    // The tileset the layer's gids reach last, or null.
    static TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    Size mapSize_;
    Size tileSize_;
    TMXOrientation mapOrientation_ = TMXOrientation::ORTHO;
    std::vector<TMXObjectGroup*> objectGroups_;
    ValueMap properties_;
    ValueMapIntKey tileProperties_;
    std::string tmxFile_;
    int32_t layerCount_ = 0;
};

}  // namespace engine
