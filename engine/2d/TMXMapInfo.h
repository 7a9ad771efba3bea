#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/TMXLayerInfo.h"
#include "engine/2d/TMXObjectGroup.h"
#include "engine/2d/TMXTilesetInfo.h"
#include "engine/2d/TMXTypes.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/platform/SAXParser.h"

namespace engine {

// Reads a tile map file (and the tileset files it refers to) into plain
// records: the map's projection and sizes, its layers with their gids, its
// tilesets, its object groups and the properties of the map, layers, groups,
// objects and single tiles.
//
// It is fed by the SAX reader one element at a time and keeps only a small
// parse state between calls. Malformed content is logged and skipped: a
// layer whose data cannot be decoded keeps no gids, and elements out of
// place are ignored.
class TMXMapInfo : public Ref, public SAXDelegator {
public:
    // The parsed map, autoreleased; null when the file cannot be read or is
    // not well-formed XML.
    static TMXMapInfo* create(const std::string& tmxFile);

    TMXMapInfo();
    ~TMXMapInfo() override;

    void initMapInfo(const std::string& tmxFile, const std::string& resourcePath);
    // Parses the file at the full path of `path` into this map info.
    bool parseXMLFile(const std::string& path);

    void startElement(void* context, const char* name, const char** attributes) override;
    void endElement(void* context, const char* name) override;
    void textHandler(void* context, const char* text, size_t length) override;

    TMXOrientation getOrientation() const { return orientation_; }
    void setOrientation(TMXOrientation orientation) { orientation_ = orientation; }
    TMXStaggerAxis getStaggerAxis() const { return staggerAxis_; }
    void setStaggerAxis(TMXStaggerAxis axis) { staggerAxis_ = axis; }
    TMXStaggerIndex getStaggerIndex() const { return staggerIndex_; }
    void setStaggerIndex(TMXStaggerIndex index) { staggerIndex_ = index; }
    int32_t getHexSideLength() const { return hexSideLength_; }
    void setHexSideLength(int32_t length) { hexSideLength_ = length; }
    const Size& getMapSize() const { return mapSize_; }
    void setMapSize(const Size& size) { mapSize_ = size; }
    const Size& getTileSize() const { return tileSize_; }
    void setTileSize(const Size& size) { tileSize_ = size; }

    // The records, in file order; each is retained by this map info.
    const std::vector<TMXLayerInfo*>& getLayers() const { return layers_; }
    const std::vector<TMXTilesetInfo*>& getTilesets() const { return tilesets_; }
    const std::vector<TMXObjectGroup*>& getObjectGroups() const { return objectGroups_; }

    const ValueMap& getProperties() const { return properties_; }
    // Gid to a value holding that tile's property map.
    const ValueMapIntKey& getTileProperties() const { return tileProperties_; }

    int32_t getLayerAttribs() const { return layerAttribs_; }
    const std::string& getTMXFileName() const { return tmxFileName_; }

private:
    void startMap(ValueMap& attributes);
    void startTileset(ValueMap& attributes);
    void startImage(ValueMap& attributes);
    void startLayer(ValueMap& attributes);
    void startData(ValueMap& attributes);
    void startTile(ValueMap& attributes);
    void startObjectGroup(ValueMap& attributes);
    void startObject(ValueMap& attributes);
    void startProperty(ValueMap& attributes);
    void startPolygon(ValueMap& attributes, const char* key);
    void endData();
    void finishBase64Data(TMXLayerInfo* layer);
    void finishCSVData(TMXLayerInfo* layer);

    // The directory part of the map file's path ("" without one), where
    // tileset files and images are looked for.
    std::string mapDirectory() const;
    TMXLayerInfo* lastLayer() const { return layers_.empty() ? nullptr : layers_.back(); }
    TMXTilesetInfo* lastTileset() const { return tilesets_.empty() ? nullptr : tilesets_.back(); }
    TMXObjectGroup* lastObjectGroup() const {
        return objectGroups_.empty() ? nullptr : objectGroups_.back();
    }

    TMXOrientation orientation_ = TMXOrientation::ORTHO;
    TMXStaggerAxis staggerAxis_ = TMXStaggerAxis::Y;
    TMXStaggerIndex staggerIndex_ = TMXStaggerIndex::EVEN;
    int32_t hexSideLength_ = 0;
    Size mapSize_;
    Size tileSize_;
    std::vector<TMXLayerInfo*> layers_;
    std::vector<TMXTilesetInfo*> tilesets_;
    std::vector<TMXObjectGroup*> objectGroups_;
    TMXParentElement parentElement_ = TMXParentElement::NONE;
    int32_t parentGID_ = 0;
    int32_t layerAttribs_ = TMXLayerAttribNone;
    bool storingCharacters_ = false;
    ValueMap properties_;
    int32_t xmlTileIndex_ = 0;
    std::string tmxFileName_;
    std::string resources_;
    std::string currentString_;
    ValueMapIntKey tileProperties_;
    int32_t currentFirstGID_ = -1;
    bool recordFirstGID_ = true;
    std::string externalTilesetSource_;
    // How many tileset files are being read inside one another, so that a
    // file that refers to itself cannot recurse without end.
    int tilesetFileDepth_ = 0;
};

}  // namespace engine
