#include "engine/2d/TMXLayer.h"

#include <cstdlib>
#include <cstring>

#include "engine/2d/TMXLayerInfo.h"
#include "engine/2d/TMXMapInfo.h"
#include "engine/2d/TMXTilesetInfo.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"

namespace engine {

namespace {

// The tileset image's size in pixels, or zero when it cannot be loaded. The
// texture cache takes this over once textures are part of the engine.
Size loadTilesetImage(const std::string& path) {
    auto* image = new Image();
    Size size;
    if (image->initWithImageFile(path)) {
        size = Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    }
    image->release();
    return size;
}

// Whole pixels of a tile side for the description, without the undefined
// cases of a plain cast.
int wholePixels(float value) {
    if (!(value > -2147483648.0f)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    return static_cast<int>(value);
}

}  // namespace

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo,
                           TMXMapInfo* mapInfo) {
    auto* layer = new TMXLayer();
    if (layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

TMXLayer::TMXLayer() = default;

TMXLayer::~TMXLayer() {
    safeRelease(tileSet_);
    std::free(tiles_);
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo,
                                   TMXMapInfo* mapInfo) {
    if (tilesetInfo == nullptr || layerInfo == nullptr || mapInfo == nullptr) return false;

    const Size imageSize = loadTilesetImage(tilesetInfo->sourceImage);
    if (imageSize.width <= 0.0f || imageSize.height <= 0.0f) {
        log("TMXLayer: layer '%s': the tileset image '%s' cannot be loaded",
            layerInfo->name.c_str(), tilesetInfo->sourceImage.c_str());
        return false;
    }
    if (!Node::init()) return false;
    // Kept until setupTiles records it in the tileset, as the texture would be.
    imageSize_ = imageSize;

    layerName_ = layerInfo->name;
    layerSize_ = layerInfo->layerSize;
    tileCount_ = layerInfo->tiles ? tmxCellCount(layerSize_) : 0;
    if (layerInfo->ownTiles) {
        tiles_ = layerInfo->tiles;
        layerInfo->ownTiles = false;
    } else if (tileCount_ > 0) {
        // Someone else holds the array already: keep a copy of our own.
        tiles_ = static_cast<uint32_t*>(std::malloc(tileCount_ * sizeof(uint32_t)));
        if (tiles_ == nullptr) {
            tileCount_ = 0;
        } else {
            std::memcpy(tiles_, layerInfo->tiles, tileCount_ * sizeof(uint32_t));
        }
    }
    opacity_ = layerInfo->opacity;
    properties_ = layerInfo->properties;
    contentScaleFactor_ = Director::getInstance()->getContentScaleFactor();
    tileSet_ = tilesetInfo;
    tileSet_->retain();
    mapTileSize_ = mapInfo->getTileSize();
    layerOrientation_ = mapInfo->getOrientation();
    staggerAxis_ = mapInfo->getStaggerAxis();
    staggerIndex_ = mapInfo->getStaggerIndex();
    hexSideLength_ = mapInfo->getHexSideLength();

    const Vec2 offset = calculateLayerOffset(layerInfo->offset);
    setPosition(Vec2(offset.x / contentScaleFactor_, offset.y / contentScaleFactor_));
    atlasIndexArray_.reserve(tileCount_ == 0 ? 7 : tileCount_);
    setContentSize(grid().contentSize());
    useAutomaticVertexZ_ = false;
    vertexZvalue_ = 0;
    return true;
}

void TMXLayer::setupTiles() {
    tileSet_->imageSize = imageSize_;
    parseInternalProperties();

    const TMXLayerGrid layerGrid = grid();
    const double width = layerSize_.width;
    for (double y = 0; y < layerSize_.height; ++y) {
        for (int64_t step = 0; static_cast<double>(step) < width; ++step) {
            const int64_t column = layerGrid.columnAtStep(step);
            const double index = width * y + static_cast<double>(column);
            // Sizes with fractions, or too few gids, must not lead past the
            // array.
            if (index < 0 || index >= static_cast<double>(tileCount_)) continue;
            const uint32_t gid = tiles_[static_cast<size_t>(index)];
            if (gid != 0)
                appendTileForGID(gid, Vec2(static_cast<float>(column), static_cast<float>(y)));
        }
    }
}

void TMXLayer::appendTileForGID(uint32_t gid, const Vec2& cell) {
    if (gid == 0 || static_cast<int32_t>(gid & TMXTileIdMask) < tileSet_->firstGid) return;

    const Rect pixels = tileSet_->getRectForGID(gid);
    // A gid past the end of the tileset would show whatever lies outside the
    // image; its cell stays empty instead.
    if (pixels.getMaxX() > imageSize_.width || pixels.getMaxY() > imageSize_.height) {
        if (!reportedGidBeyondTileset_) {
            log("TMXLayer: layer '%s': gid %u lies beyond tileset '%s'", layerName_.c_str(),
                gid & TMXTileIdMask, tileSet_->name.c_str());
            reportedGidBeyondTileset_ = true;
        }
        return;
    }

    const float s = contentScaleFactor_;
    TileQuad quad;
    quad.gid = gid;
    quad.cell = cell;
    quad.textureRect = Rect(pixels.origin.x / s, pixels.origin.y / s, pixels.size.width / s,
                            pixels.size.height / s);
    quad.placement =
        grid().placeTile(cell, gid, quad.textureRect.size, useAutomaticVertexZ_, vertexZvalue_);
    quad.opacity = opacity_;

    atlasIndexArray_.push_back(grid().tileIndex(cell));
    tileQuads_.push_back(quad);
}

void TMXLayer::parseInternalProperties() {
    const auto vertexZ = properties_.find("engine_vertexz");
    if (vertexZ == properties_.end()) return;
    if (vertexZ->second.asString() == "automatic") {
        useAutomaticVertexZ_ = true;
        const auto alpha = properties_.find("engine_alpha_func");
        alphaFuncValue_ = alpha == properties_.end() ? 0.0f : alpha->second.asFloat();
        // The alpha-test program that discards texels at or below this
        // value is set up with the batch node's drawing.
    } else {
        vertexZvalue_ = vertexZ->second.asInt();
    }
}

Vec2 TMXLayer::getPositionAt(const Vec2& cell) const {
    return grid().positionAt(cell);
}

Vec2 TMXLayer::calculateLayerOffset(const Vec2& offset) const {
    return grid().layerOffset(offset);
}

TMXLayerGrid TMXLayer::grid() const {
    TMXLayerGrid g;
    g.layerSize = layerSize_;
    g.mapTileSize = mapTileSize_;
    g.orientation = layerOrientation_;
    g.staggerAxis = staggerAxis_;
    g.staggerIndex = staggerIndex_;
    g.hexSideLength = hexSideLength_;
    g.tileOffset = tileSet_ ? tileSet_->tileOffset : Vec2::ZERO;
    g.contentScaleFactor = contentScaleFactor_;
    return g;
}

std::string TMXLayer::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof(text), "<TMXLayer | tag = %d, size = %d,%d>", getTag(),
                  wholePixels(mapTileSize_.width), wholePixels(mapTileSize_.height));
    return text;
}

void TMXLayer::addChild(Node*, int, int) {}

}  // namespace engine
