#include "engine/2d/TMXTiledMap.h"

#include <algorithm>
#include <cstdio>

#include "engine/2d/TMXLayer.h"
#include "engine/2d/TMXLayerInfo.h"
#include "engine/2d/TMXMapInfo.h"
#include "engine/2d/TMXObjectGroup.h"
#include "engine/2d/TMXTilesetInfo.h"
#include "engine/base/Log.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new TMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    map->release();
    return nullptr;
}

TMXTiledMap::TMXTiledMap() = default;

TMXTiledMap::~TMXTiledMap() {
    for (auto* group : objectGroups_) safeRelease(group);
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    tmxFile_ = tmxFile;
    setContentSize(Size::ZERO);
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    if (mapInfo == nullptr) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) {
    mapSize_ = mapInfo->getMapSize();
    tileSize_ = mapInfo->getTileSize();
    mapOrientation_ = mapInfo->getOrientation();
    for (auto* group : mapInfo->getObjectGroups()) {
        safeRetain(group);
        objectGroups_.push_back(group);
    }
    properties_ = mapInfo->getProperties();
    tileProperties_ = mapInfo->getTileProperties();

    int32_t index = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        if (layerInfo == nullptr || !layerInfo->visible) continue;
        if (TMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo)) {
            if (TMXLayer* layer = TMXLayer::create(tileset, layerInfo, mapInfo)) {
                layerInfo->ownTiles = false;
                layer->setupTiles();
                addChild(layer, index, index);
                const Size& mine = getContentSize();
                const Size& theirs = layer->getContentSize();
                setContentSize(
                    Size(std::max(mine.width, theirs.width), std::max(mine.height, theirs.height)));
            }
        } else {
            log("TMXTiledMap: layer '%s' uses no tileset of the map; it is not shown",
                layerInfo->name.c_str());
        }
        ++index;
    }
    layerCount_ = index;
}

TMXTilesetInfo* TMXTiledMap::tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    const auto& tilesets = mapInfo->getTilesets();
    if (tilesets.empty() || layerInfo->tiles == nullptr) return nullptr;
    const size_t cells = tmxCellCount(layerInfo->layerSize);
    // Whole columns and rows only: cells past them are never scanned.
    const auto width = static_cast<size_t>(layerInfo->layerSize.width);
    const auto height = static_cast<size_t>(layerInfo->layerSize.height);
    if (width == 0 || height == 0 || width * height > cells) return nullptr;

    for (auto it = tilesets.rbegin(); it != tilesets.rend(); ++it) {
        TMXTilesetInfo* tileset = *it;
        if (tileset == nullptr) continue;
        for (size_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < width; ++x) {
                const uint32_t gid = layerInfo->tiles[x + y * width];
                if (gid == 0) continue;
                // Any gid reaches a tileset with a negative first gid.
                if (tileset->firstGid < 0 ||
                    static_cast<int32_t>(gid & TMXTileIdMask) >= tileset->firstGid) {
                    return tileset;
                }
            }
        }
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (auto* group : objectGroups_) {
        if (group != nullptr && group->name == groupName) return group;
    }
    return nullptr;
}

Value TMXTiledMap::getPropertiesForGID(int gid) const {
    const auto entry = tileProperties_.find(gid);
    return entry == tileProperties_.end() ? Value() : entry->second;
}

std::string TMXTiledMap::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof(text), "<TMXTiledMap | Tag = %d, Layers = %d", getTag(),
                  static_cast<int>(getChildrenCount()));
    return text;
}

}  // namespace engine
