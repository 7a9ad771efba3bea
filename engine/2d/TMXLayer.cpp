/*
 * Draws one layer of a tile map as a batch of quads, one for each cell that gets a tile.
 * Initialising copies the map's settings and takes over or copies the gid array; setupTiles then
 * walks the cells and appends their quads, so it must come second. One sprite is reused to shape
 * every quad, and the cell geometry comes from the TMXLayerGrid that grid() fills.
 * atlasIndexArray_ runs parallel to the atlas: entry n is the cell index of quad n, which is how
 * removeChild finds the cell to clear.
 */
#include "engine/2d/TMXLayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/2d/Sprite.h"
#include "engine/2d/TMXLayerInfo.h"
#include "engine/2d/TMXMapInfo.h"
#include "engine/2d/TMXTilesetInfo.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine {

namespace {

// Whole pixels of a tile side for the description, without the undefined
// cases of a plain cast.
int wholePixels(float value) {
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // up here.
    if (!(value > -2147483648.0f)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    return static_cast<int>(value);
}

// The atlas starts with room for about a third of the cells; it grows
// through the batch when a layer is fuller than that.
int initialCapacity(const Size& layerSize) {
    // A layer of 20 by 10 cells gives 200 * 0.35 + 1, so 71 quads. NaN and negative results fall
    // to 1, and a layer of 500 by 500 is capped at 65536.
    const double quads = double(layerSize.width) * double(layerSize.height) * 0.35 + 1.0;
    if (!(quads >= 1.0)) return 1;
    if (quads >= 65536.0) return 65536;
    return static_cast<int>(quads);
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
    if (reusedTile_ != nullptr) {
        // Whoever else holds the sprite must not reach this batch any more.
        reusedTile_->setBatchNode(nullptr);
        reusedTile_->release();
    }
    safeRelease(tileSet_);
    std::free(tiles_);
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo,
                                   TMXMapInfo* mapInfo) {
    if (tilesetInfo == nullptr || layerInfo == nullptr || mapInfo == nullptr) return false;

    // The texture and the batch are set up before anything is taken from layerInfo, so a failed
    // start leaves the gid array with its owner.
    Texture2D* texture =
        Director::getInstance()->getTextureCache()->addImage(tilesetInfo->sourceImage);
    if (texture == nullptr) {
        log("TMXLayer: layer '%s': the tileset image '%s' cannot be loaded",
            layerInfo->name.c_str(), tilesetInfo->sourceImage.c_str());
        return false;
    }
    if (!initWithTexture(texture, initialCapacity(layerInfo->layerSize))) {
        log("TMXLayer: layer '%s': the tile batch cannot be set up", layerInfo->name.c_str());
        return false;
    }

    layerName_ = layerInfo->name;
    layerSize_ = layerInfo->layerSize;
    tileCount_ = layerInfo->tiles ? tmxCellCount(layerSize_) : 0;
    // Taking the array over clears ownTiles, so that only one side frees it. The destructor uses
    // std::free, so the array has to come from malloc.
    if (layerInfo->ownTiles) {
        tiles_ = layerInfo->tiles;
        layerInfo->ownTiles = false;
    } else if (tileCount_ > 0) {
        // Someone else holds the array already: keep a copy of our own.
        tiles_ = static_cast<uint32_t*>(std::malloc(tileCount_ * sizeof(uint32_t)));
        if (tiles_ == nullptr) {
            // Without the copy the layer goes on as an empty one, because every access to tiles_
            // is bounded by tileCount_.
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

    // grid() reads the members, so the scale, tileset, orientation and stagger settings must all
    // be set before this call. The offset is then divided by the content scale to place the node.
    const Vec2 offset = calculateLayerOffset(layerInfo->offset);
    setPosition(Vec2(offset.x / contentScaleFactor_, offset.y / contentScaleFactor_));
    atlasIndexArray_.reserve(tileCount_ == 0 ? 7 : tileCount_);
    setContentSize(grid().contentSize());
    useAutomaticVertexZ_ = false;
    vertexZvalue_ = 0;
    return true;
}

void TMXLayer::setupTiles() {
    Texture2D* texture = getTexture();
    // Must be set before the first tile, since appendTileForGID compares tile rectangles against
    // it.
    tileSet_->imageSize = Size(static_cast<float>(texture->getPixelsWide()),
                               static_cast<float>(texture->getPixelsHigh()));
    // Neighbouring tiles of the image must not bleed into each other.
    texture->setAliasTexParameters();
    // Comes before the loop because each tile is placed with the vertex z settings read here.
    parseInternalProperties();

    const TMXLayerGrid layerGrid = grid();
    const double width = layerSize_.width;
    for (double y = 0; y < layerSize_.height; ++y) {
        for (int64_t step = 0; static_cast<double>(step) < width; ++step) {
            // The grid chooses the order in which a row's columns are visited, and quads are
            // appended in that order. In a layer 10 cells wide, column 3 of row 2 is index 23.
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

// Returns the shared sprite, which the next call reshapes for another tile; a caller may use it
// only until then. Null means that the cell gets no quad.
Sprite* TMXLayer::appendTileForGID(uint32_t gid, const Vec2& cell) {
    // The mask leaves only the tile id for the comparison. The whole gid goes on to placeTile,
    // whose result includes rotation and flips.
    if (gid == 0 || static_cast<int32_t>(gid & TMXTileIdMask) < tileSet_->firstGid) return nullptr;

    const Rect pixels = tileSet_->getRectForGID(gid);
    // A gid past the end of the tileset would show whatever lies outside the
    // image; its cell stays empty instead.
    const Size& imageSize = tileSet_->imageSize;
    if (pixels.getMaxX() > imageSize.width || pixels.getMaxY() > imageSize.height) {
        // Reported once per layer, as a wrong tileset would otherwise log a line for every cell.
        if (!reportedGidBeyondTileset_) {
            log("TMXLayer: layer '%s': gid %u lies beyond tileset '%s'", layerName_.c_str(),
                gid & TMXTileIdMask, tileSet_->name.c_str());
            reportedGidBeyondTileset_ = true;
        }
        return nullptr;
    }

    // Pixels of the image become points: at scale 2, a tile 32 pixels wide gives a rectangle 16
    // wide.
    const float s = contentScaleFactor_;
    const Rect rect(pixels.origin.x / s, pixels.origin.y / s, pixels.size.width / s,
                    pixels.size.height / s);
    const int64_t z = grid().tileIndex(cell);

    if (reusedTile_ != nullptr) {
        reusedTile_->setBatchNode(nullptr);
        reusedTile_->setTextureRect(rect, false, rect.size);
        reusedTile_->setBatchNode(this);
    } else {
        reusedTile_ = Sprite::createWithTexture(getTexture(), rect, false);
        if (reusedTile_ == nullptr) return nullptr;
        reusedTile_->setBatchNode(this);
        // Keeps the sprite alive between calls; the destructor releases it.
        reusedTile_->retain();
    }
    setupTileSprite(reusedTile_, cell, gid);

    // The new quad goes to the end of the atlas, and its cell index goes to the same place in the
    // array, so the two stay in step.
    const size_t n = atlasIndexArray_.size();
    insertQuadFromSprite(reusedTile_, n);
    atlasIndexArray_.insert(atlasIndexArray_.begin() + static_cast<std::ptrdiff_t>(n), z);
    return reusedTile_;
}

// Reads the sprite's content size, so the texture rectangle of the new tile must already be set.
void TMXLayer::setupTileSprite(Sprite* sprite, const Vec2& cell, uint32_t gid) {
    const TMXTilePlacement placement =
        grid().placeTile(cell, gid, sprite->getContentSize(), useAutomaticVertexZ_, vertexZvalue_);
    // The sprite keeps what the previous tile left on it: everything is set
    // afresh.
    sprite->setPosition(getPositionAt(cell));
    sprite->setPositionZ(placement.vertexZ);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setOpacity(opacity_);
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    sprite->setRotation(0.0f);

    sprite->setAnchorPoint(placement.anchor);
    sprite->setPosition(placement.position);
    sprite->setRotation(placement.rotation);
    sprite->setFlippedX(placement.flippedX);
    sprite->setFlippedY(placement.flippedY);
}

// Empties the cell as well as removing the quad. A null child, or one that is not a sprite, fails
// the cast and is ignored.
void TMXLayer::removeChild(Node* child, bool cleanup) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // Only a tile sprite still placed in this layer's atlas names a cell.
    if (sprite == nullptr || sprite->getBatchNode() != this) return;
    const int32_t n = sprite->getAtlasIndex();
    if (n < 0 || static_cast<size_t>(n) >= atlasIndexArray_.size()) return;

    const int64_t z = atlasIndexArray_[static_cast<size_t>(n)];
    if (z >= 0 && static_cast<uint64_t>(z) < tileCount_) tiles_[z] = 0;
    // Erasing entry n moves the later ones down by one, to match the atlas once the quad is gone.
    // The atlas index was read above, before the base class removes the sprite.
    atlasIndexArray_.erase(atlasIndexArray_.begin() + n);
    SpriteBatchNode::removeChild(sprite, cleanup);
}

// The property engine_vertexz is either the word automatic, which also switches the layer to the
// alpha-test program, or a whole number used as the fixed vertex z. Without it, the values from
// initialisation stand.
void TMXLayer::parseInternalProperties() {
    const auto vertexZ = properties_.find("engine_vertexz");
    if (vertexZ == properties_.end()) return;
    if (vertexZ->second.asString() == "automatic") {
        useAutomaticVertexZ_ = true;
        const auto alpha = properties_.find("engine_alpha_func");
        alphaFuncValue_ = alpha == properties_.end() ? 0.0f : alpha->second.asFloat();
        useAlphaTestProgram(alphaFuncValue_);
    } else {
        vertexZvalue_ = vertexZ->second.asInt();
    }
}

// Keeps the current vertex shader and replaces only the fragment shader. The uniform location is
// looked up on the new state, since the old one belonged to another program.
void TMXLayer::useAlphaTestProgram(float threshold) {
    backend::ProgramState* current = getProgramState();
    if (current == nullptr) return;
    // Copied: replacing the state releases the program that holds the source.
    const std::string vertexSource = current->getProgram()->getVertexShaderSource();
    setProgramStateFromSources(vertexSource, backend::shaders::fsAlphaTest);
    backend::ProgramState* state = getProgramState();
    if (state == nullptr) {
        log("TMXLayer: layer '%s': the alpha-test program cannot be made", layerName_.c_str());
        return;
    }
    state->setUniform(state->getUniformLocation("u_alpha_value"), &threshold, sizeof(threshold));
}

Vec2 TMXLayer::getPositionAt(const Vec2& cell) const {
    return grid().positionAt(cell);
}

Vec2 TMXLayer::calculateLayerOffset(const Vec2& offset) const {
    return grid().layerOffset(offset);
}

// Built afresh on each call from the current members, so it has no state to keep up to date.
// Before a tileset is set, the tile offset is zero.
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

// The size shown is that of one map tile, not the number of cells. snprintf never writes past the
// buffer and always ends the text.
std::string TMXLayer::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof(text), "<TMXLayer | tag = %d, size = %d,%d>", getTag(),
                  wholePixels(mapTileSize_.width), wholePixels(mapTileSize_.height));
    return text;
}

// Both overloads ignore the node, so tiles enter the layer through setupTiles instead.
void TMXLayer::addChild(Node*, int, int) {}

void TMXLayer::addChild(Node*, int, const std::string&) {}

}  // namespace engine
