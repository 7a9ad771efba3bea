/*
 * Reads a map's XML into layers, tilesets, object groups and property maps. create resolves the
 * file name and starts a SAX parse with the object itself as delegator, so startElement,
 * textHandler and endElement run in document order and pass state on through members. A nested
 * element is applied to the last layer, tileset or group added, and parentElement_ decides who
 * receives a property. Encoded layer data is gathered as text and decoded when its element ends,
 * while plain tile elements are written into the gid array one by one. A tileset kept in its own
 * file is parsed by re-entering parseXMLFile on the same object.
 */
#include "engine/2d/TMXMapInfo.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Base64.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Tileset files refer to nothing further in practice; the limit only stops a
// file that refers to itself (under ever longer names) from recursing.
constexpr int kMaxTilesetFileDepth = 4;

// Attribute names to string values; a repeated name keeps its first value.
ValueMap attributeMap(const char** attributes) {
    ValueMap map;
    if (attributes == nullptr) return map;
    // Testing both halves of the pair ends the loop at the terminating null and also drops a last
    // name that has no value.
    for (size_t i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2) {
        map.emplace(attributes[i], Value(attributes[i + 1]));
    }
    return map;
}

// Truncation toward zero that saturates instead of overflowing; not a number
// gives 0.
int64_t truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(value);
}

// Clamps in two stages, first to 64 and then to 32 bits: 3e9 gives 2147483647 and -1.9 gives -1.
int32_t truncatedInt32(double value) {
    const int64_t whole = truncated(value);
    if (whole > INT32_MAX) return INT32_MAX;
    if (whole < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(whole);
}

// Splits like repeated std::getline: a separator at the very end opens no
// further token, and empty text gives no token at all.
std::vector<std::string> splitTokens(const std::string& text, char separator) {
    std::vector<std::string> tokens;
    size_t start = 0;
    // Tokens between two adjacent separators are kept as empty strings: "1,,2," gives "1", "" and
    // "2". The final separator moves start to the text's size, which ends the loop.
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

// A zero-filled array for a layer's cells, or null for a layer without
// cells or when memory runs out.
uint32_t* newGidArray(size_t cells) {
    if (cells == 0) return nullptr;
    // The C allocator is required here because TMXLayerInfo releases its gids with std::free.
    // Zeroed memory means that cells not written later hold gid 0, the empty cell.
    return static_cast<uint32_t*>(std::calloc(cells, sizeof(uint32_t)));
}

// Stores `count` gids from `source` in a fresh array of the layer's own cell
// count: short data leaves the remaining cells empty, excess data is dropped.
template <typename GidAt>
void storeGids(TMXLayerInfo* layer, size_t count, GidAt gidAt) {
    const size_t cells = tmxCellCount(layer->layerSize);
    if (count != cells) {
        log("TMXMapInfo: layer '%s' has %zu gids for %zu cells", layer->name.c_str(), count, cells);
    }
    uint32_t* gids = newGidArray(cells);
    // Returns before replaceTiles, so on failure the layer keeps whatever gids it had. A null
    // array for zero cells is no failure and is passed on.
    if (gids == nullptr && cells != 0) {
        log("TMXMapInfo: out of memory for the gids of layer '%s'", layer->name.c_str());
        return;
    }
    // With 90 gids for 100 cells the last ten stay 0; with 110 gids the last ten are never read.
    const size_t stored = count < cells ? count : cells;
    for (size_t i = 0; i < stored; ++i) gids[i] = gidAt(i);
    layer->replaceTiles(gids);
}

}  // namespace

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    auto* info = new TMXMapInfo();
    // Must come before the parse: it resolves tmxFileName_, which is the path parsed below and the
    // base for tileset and image paths.
    info->initMapInfo(tmxFile, "");
    if (info->parseXMLFile(info->tmxFileName_)) {
        info->autorelease();
        return info;
    }
    log("TMXMapInfo: cannot read or parse the map file '%s'", tmxFile.c_str());
    // Gives up the creation reference, so that the destructor also releases layers, tilesets and
    // groups read before the failure.
    info->release();
    return nullptr;
}

TMXMapInfo::TMXMapInfo() = default;

TMXMapInfo::~TMXMapInfo() {
    // Gives back the reference each entry received when it was created with new in the start
    // handlers.
    for (auto* layer : layers_) layer->release();
    for (auto* tileset : tilesets_) tileset->release();
    for (auto* group : objectGroups_) group->release();
}

void TMXMapInfo::initMapInfo(const std::string& tmxFile, const std::string& resourcePath) {
    // An empty argument leaves the current file name or resource path as it is, which is why
    // create can pass an empty path.
    if (!tmxFile.empty()) tmxFileName_ = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    if (!resourcePath.empty()) resources_ = resourcePath;
    objectGroups_.reserve(4);
    currentString_.clear();
    storingCharacters_ = false;
    layerAttribs_ = TMXLayerAttribNone;
    parentElement_ = TMXParentElement::NONE;
    currentFirstGID_ = -1;
}

bool TMXMapInfo::parseXMLFile(const std::string& path) {
    // The parser is local, so a nested call from startTileset does not disturb the parse already
    // running; both report to this same object.
    SAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    return parser.parse(FileUtils::getInstance()->fullPathForFilename(path));
}

std::string TMXMapInfo::mapDirectory() const {
    const size_t slash = tmxFileName_.find_last_of('/');
    if (slash == std::string::npos) return "";
    // Keeps the slash so that a file name can be appended directly: "maps/a.tmx" gives "maps/".
    return tmxFileName_.substr(0, slash + 1);
}

void TMXMapInfo::startElement(void*, const char* name, const char** attributes) {
    if (name == nullptr) return;
    // A modifiable copy, because the handlers look attributes up with operator[], which inserts an
    // empty Value for a missing name. Where absence has a meaning of its own, a handler must use
    // find instead.
    ValueMap attributeDict = attributeMap(attributes);

    if (std::strcmp(name, "map") == 0) {
        startMap(attributeDict);
    } else if (std::strcmp(name, "tileset") == 0) {
        startTileset(attributeDict);
    } else if (std::strcmp(name, "tileoffset") == 0) {
        // Applies to the tileset added last, and is skipped when there is none. The y value is
        // stored as written; TMXLayerGrid subtracts it when placing hexagonal cells.
        if (TMXTilesetInfo* tileset = lastTileset()) {
            tileset->tileOffset = Vec2(attributeDict["x"].asFloat(), attributeDict["y"].asFloat());
        }
    } else if (std::strcmp(name, "image") == 0) {
        startImage(attributeDict);
    } else if (std::strcmp(name, "layer") == 0) {
        startLayer(attributeDict);
    } else if (std::strcmp(name, "data") == 0) {
        startData(attributeDict);
    } else if (std::strcmp(name, "tile") == 0) {
        startTile(attributeDict);
    } else if (std::strcmp(name, "objectgroup") == 0) {
        startObjectGroup(attributeDict);
    } else if (std::strcmp(name, "object") == 0) {
        startObject(attributeDict);
    } else if (std::strcmp(name, "property") == 0) {
        startProperty(attributeDict);
    } else if (std::strcmp(name, "polygon") == 0) {
        startPolygon(attributeDict, "points");
    } else if (std::strcmp(name, "polyline") == 0) {
        startPolygon(attributeDict, "polylinePoints");
    }
}

void TMXMapInfo::startMap(ValueMap& attributes) {
    (void)attributes["version"];

    // An unknown or missing orientation, stagger axis or stagger index leaves the member at the
    // value it already had.
    const std::string orientation = attributes["orientation"].asString();
    if (orientation == "orthogonal") {
        orientation_ = TMXOrientation::ORTHO;
    } else if (orientation == "hexagonal") {
        orientation_ = TMXOrientation::HEX;
    } else if (orientation == "isometric") {
        orientation_ = TMXOrientation::ISO;
    } else if (orientation == "staggered") {
        orientation_ = TMXOrientation::STAGGERED;
    }

    const std::string axis = attributes["staggeraxis"].asString();
    if (axis == "x") {
        staggerAxis_ = TMXStaggerAxis::X;
    } else if (axis == "y") {
        staggerAxis_ = TMXStaggerAxis::Y;
    }

    const std::string index = attributes["staggerindex"].asString();
    if (index == "odd") {
        staggerIndex_ = TMXStaggerIndex::ODD;
    } else if (index == "even") {
        staggerIndex_ = TMXStaggerIndex::EVEN;
    }

    hexSideLength_ = truncatedInt32(attributes["hexsidelength"].asFloat());
    // Both sizes are needed by later elements: startObjectGroup scales offsets by the tile size,
    // and startObject turns y around with the map's pixel height.
    mapSize_ = Size(attributes["width"].asFloat(), attributes["height"].asFloat());
    tileSize_ = Size(attributes["tilewidth"].asFloat(), attributes["tileheight"].asFloat());
    parentElement_ = TMXParentElement::MAP;
}

void TMXMapInfo::startTileset(ValueMap& attributes) {
    const std::string source = attributes["source"].asString();
    // A source attribute means that the tileset's details are in another file. This element then
    // adds no tileset itself; the tileset element inside that file comes back to this method
    // without a source and takes the part below.
    if (!source.empty()) {
        externalTilesetSource_ = source;
        if (tilesetFileDepth_ >= kMaxTilesetFileDepth) {
            log("TMXMapInfo: tileset file '%s' is nested too deeply; skipped", source.c_str());
            return;
        }
        const std::string directory = mapDirectory();
        const std::string path = directory.empty() ? resources_ + "/" + source : directory + source;
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
        const int firstGid = attributes["firstgid"].asInt();
        // The map, not the tileset file, knows the first gid, so it is carried over in a member.
        // With firstgid 101 here, the tileset read from the file gets 101 through the
        // recordFirstGID_ branch. Negative values become 0.
        currentFirstGID_ = firstGid < 0 ? 0 : firstGid;
        recordFirstGID_ = false;
        // Counts only while the nested parse runs, so tileset files that follow one another do not
        // add up towards the limit; only nesting does.
        ++tilesetFileDepth_;
        if (!parseXMLFile(fullPath)) {
            // A failed tileset file is logged and the map goes on without it, so create can still
            // succeed.
            log("TMXMapInfo: cannot read or parse the tileset file '%s'", path.c_str());
        }
        --tilesetFileDepth_;
        return;
    }

    auto* tileset = new TMXTilesetInfo();
    tileset->name = attributes["name"].asString();
    if (recordFirstGID_) {
        const int firstGid = attributes["firstgid"].asInt();
        tileset->firstGid = firstGid < 0 ? 0 : firstGid;
    } else {
        tileset->firstGid = currentFirstGID_;
        currentFirstGID_ = 0;
    }
    tileset->spacing = attributes["spacing"].asInt();
    tileset->margin = attributes["margin"].asInt();
    tileset->tileSize = Size(attributes["tilewidth"].asFloat(), attributes["tileheight"].asFloat());
    // From here on, tileoffset, image and tile elements refer to this tileset through lastTileset.
    tilesets_.push_back(tileset);
}

void TMXMapInfo::startImage(ValueMap& attributes) {
    TMXTilesetInfo* tileset = lastTileset();
    if (tileset == nullptr) {
        log("TMXMapInfo: an image outside any tileset is ignored");
        return;
    }
    const std::string source = attributes["source"].asString();
    tileset->originSourceImage = source;

    // The file name of a tile's own image names its sprite frame.
    const size_t slash = source.find_last_of('/');
    if (slash != std::string::npos) {
        auto entry = tileProperties_.find(parentGID_);
        // The entry is created by startTile; without one, or if it is no map, no frame name is
        // stored.
        if (entry != tileProperties_.end() && entry->second.getType() == Value::Type::MAP) {
            entry->second.asValueMap()["sprite_frame"] = Value(source.substr(slash + 1));
        }
    }

    const std::string directory = mapDirectory();
    if (!directory.empty()) {
        tileset->sourceImage = directory + source;
    } else {
        // Used when the map's name has no directory: resources_ "res" and source "a.png" give
        // "res/a.png", and an empty resources_ gives just "a.png".
        tileset->sourceImage = resources_ + (resources_.empty() ? "" : "/") + source;
    }
}

void TMXMapInfo::startLayer(ValueMap& attributes) {
    auto* layer = new TMXLayerInfo();
    layer->name = attributes["name"].asString();
    layer->layerSize = Size(attributes["width"].asFloat(), attributes["height"].asFloat());

    const auto visible = attributes.find("visible");
    // Looked up with find because a layer without the attribute is visible, which an inserted
    // empty Value could not express.
    layer->visible = visible == attributes.end() || visible->second.asBool();

    const auto opacity = attributes.find("opacity");
    if (opacity != attributes.end()) {
        const float scaled = opacity->second.asFloat() * 255.0f;
        // Converted through a 64-bit integer because casting an out-of-range float straight to
        // uint8_t is undefined. An opacity of 0.5 gives 127.5, stored as 127; the mask keeps the
        // low eight bits.
        layer->opacity = static_cast<uint8_t>(truncated(scaled) & 0xFF);
    } else {
        layer->opacity = 255;
    }

    layer->offset = Vec2(attributes["x"].asFloat(), attributes["y"].asFloat());
    // Added before its data is read, so that startData, startTile and endData can reach it through
    // lastLayer.
    layers_.push_back(layer);
    parentElement_ = TMXParentElement::LAYER;
}

void TMXMapInfo::startData(ValueMap& attributes) {
    const std::string encoding = attributes["encoding"].asString();
    const std::string compression = attributes["compression"].asString();

    if (encoding.empty()) {
        layerAttribs_ |= TMXLayerAttribNone;
        TMXLayerInfo* layer = lastLayer();
        if (layer == nullptr) {
            log("TMXMapInfo: data outside any layer is ignored");
            return;
        }
        const size_t cells = tmxCellCount(layer->layerSize);
        // Without an encoding the gids arrive as tile elements, so the array has to exist before
        // the first of them. It may be null here, for no cells or no memory, and startTile checks
        // for that.
        uint32_t* gids = newGidArray(cells);
        if (gids == nullptr && cells != 0) {
            log("TMXMapInfo: out of memory for the gids of layer '%s'", layer->name.c_str());
        }
        layer->replaceTiles(gids);
    } else if (encoding == "base64") {
        layerAttribs_ |= TMXLayerAttribBase64;
        // From here textHandler collects the element's characters until endData switches it off.
        storingCharacters_ = true;
        if (compression == "gzip") {
            layerAttribs_ |= TMXLayerAttribGzip;
        } else if (compression == "zlib") {
            layerAttribs_ |= TMXLayerAttribZlib;
        }
    } else if (encoding == "csv") {
        layerAttribs_ |= TMXLayerAttribCSV;
        storingCharacters_ = true;
    } else {
        log("TMXMapInfo: unknown data encoding '%s'", encoding.c_str());
    }
}

void TMXMapInfo::startTile(ValueMap& attributes) {
    // The same element name has two uses: inside a layer it is one cell's gid, elsewhere it
    // describes a tile of the last tileset.
    if (parentElement_ == TMXParentElement::LAYER) {
        TMXLayerInfo* layer = lastLayer();
        if (layer == nullptr || layer->tiles == nullptr) return;
        const uint32_t gid = attributes["gid"].asUnsignedInt();
        // The bound is the count the array was allocated with. Tile elements beyond it are
        // dropped, and cells without an element stay empty.
        if (xmlTileIndex_ >= 0 &&
            static_cast<size_t>(xmlTileIndex_) < tmxCellCount(layer->layerSize)) {
            layer->tiles[xmlTileIndex_] = gid;
            ++xmlTileIndex_;
        }
        return;
    }

    TMXTilesetInfo* tileset = lastTileset();
    if (tileset == nullptr) {
        log("TMXMapInfo: a tile outside any tileset is ignored");
        return;
    }
    // Wrapping arithmetic: absurd ids must not overflow a signed sum.
    parentGID_ = static_cast<int32_t>(static_cast<uint32_t>(tileset->firstGid) +
                                      static_cast<uint32_t>(attributes["id"].asInt()));
    // Starts with an empty map, so a repeated id discards the properties stored earlier. With
    // firstGid 101, id 4 is filed under 105, and the property elements that follow are added
    // there.
    tileProperties_[parentGID_] = Value(ValueMap());
    parentElement_ = TMXParentElement::TILE;
}

void TMXMapInfo::startObjectGroup(ValueMap& attributes) {
    auto* group = new TMXObjectGroup();
    group->name = attributes["name"].asString();
    // The group's offset is given in tiles and kept in pixels: x = 2 with 32 pixel tiles gives 64.
    group->positionOffset = Vec2(attributes["x"].asFloat() * tileSize_.width,
                                 attributes["y"].asFloat() * tileSize_.height);
    objectGroups_.push_back(group);
    parentElement_ = TMXParentElement::OBJECTGROUP;
}

void TMXMapInfo::startObject(ValueMap& attributes) {
    TMXObjectGroup* group = lastObjectGroup();
    if (group == nullptr) {
        log("TMXMapInfo: an object outside any object group is ignored");
        return;
    }

    ValueMap object;
    // Every key listed here exists in the object afterwards, with an empty Value if the attribute
    // was missing. Width and height are overwritten below with scaled numbers.
    for (const char* key : {"name", "type", "width", "height", "gid", "id", "properties"}) {
        object[key] = attributes[key];
    }

    const int x = attributes["x"].asInt();
    const int y = attributes["y"].asInt();
    const int width = attributes["width"].asInt();
    const int height = attributes["height"].asInt();
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Vec2& offset = group->positionOffset;
    object["x"] = Value((offset.x + static_cast<float>(x)) / scale);
    // The file measures y downwards to the object's top; the result measures upwards to its bottom
    // edge. On a map 320 pixels high, y 64 and height 32 with no group offset give 224 pixels, or
    // 112 at a scale factor of 2.
    object["y"] = Value((mapSize_.height * tileSize_.height - static_cast<float>(y) - offset.y -
                         static_cast<float>(height)) /
                        scale);
    object["width"] = Value(static_cast<float>(width) / scale);
    object["height"] = Value(static_cast<float>(height) / scale);
    object["rotation"] = Value(attributes["rotation"].asDouble());

    // The group stores a copy, so later property and polygon elements must change objects.back(),
    // as startProperty and startPolygon do.
    group->objects.push_back(Value(object));
    parentElement_ = TMXParentElement::OBJECT;
}

void TMXMapInfo::startProperty(ValueMap& attributes) {
    const std::string name = attributes["name"].asString();
    const Value value = attributes["value"];

    switch (parentElement_) {
        case TMXParentElement::NONE:
            break;
        case TMXParentElement::MAP:
            // emplace keeps the first value of a repeated name, for maps, layers and groups alike.
            properties_.emplace(name, value);
            break;
        case TMXParentElement::LAYER:
            if (TMXLayerInfo* layer = lastLayer()) layer->properties.emplace(name, value);
            break;
        case TMXParentElement::OBJECTGROUP:
            if (TMXObjectGroup* group = lastObjectGroup()) group->properties.emplace(name, value);
            break;
        case TMXParentElement::OBJECT: {
            TMXObjectGroup* group = lastObjectGroup();
            if (group == nullptr || group->objects.empty()) break;
            Value& object = group->objects.back();
            // Assignment lets the last value win, and properties share the map with the object's
            // own keys, so a property named "x" replaces the position computed in startObject.
            if (object.getType() == Value::Type::MAP) object.asValueMap()[name] = value;
            break;
        }
        case TMXParentElement::TILE: {
            auto entry = tileProperties_.find(parentGID_);
            if (entry != tileProperties_.end() && entry->second.getType() == Value::Type::MAP) {
                entry->second.asValueMap()[name] = value;
            }
            break;
        }
    }
}

void TMXMapInfo::startPolygon(ValueMap& attributes, const char* key) {
    TMXObjectGroup* group = lastObjectGroup();
    // The shape belongs to the last object of the last group; without one there is nothing to
    // attach the points to.
    if (group == nullptr || group->objects.empty()) return;
    Value& object = group->objects.back();
    if (object.getType() != Value::Type::MAP) return;

    const std::string text = attributes["points"].asString();
    if (text.empty()) return;

    // Points get only the group's pixel offset; y is not turned around and no scale factor is
    // applied. With an offset of (64, 0), "0,0 32,-16" becomes (64, 0) and (96, -16).
    const int offsetX = truncatedInt32(group->positionOffset.x);
    const int offsetY = truncatedInt32(group->positionOffset.y);
    ValueVector points;
    for (const std::string& pair : splitTokens(text, ' ')) {
        // Two spaces in a row give an empty pair, which still adds a point, one without x and y. A
        // pair without a comma has only x.
        const std::vector<std::string> parts = splitTokens(pair, ',');
        ValueMap point;
        // Wrapping sums, so that absurd coordinates cannot overflow.
        if (!parts.empty()) {
            point["x"] = Value(static_cast<int>(static_cast<unsigned>(std::atoi(parts[0].c_str())) +
                                                static_cast<unsigned>(offsetX)));
        }
        if (parts.size() > 1) {
            point["y"] = Value(static_cast<int>(static_cast<unsigned>(std::atoi(parts[1].c_str())) +
                                                static_cast<unsigned>(offsetY)));
        }
        points.push_back(Value(std::move(point)));
    }
    object.asValueMap()[key] = Value(points);
}

void TMXMapInfo::endElement(void*, const char* name) {
    if (name == nullptr) return;
    if (std::strcmp(name, "data") == 0) {
        endData();
    } else if (std::strcmp(name, "map") == 0 || std::strcmp(name, "layer") == 0 ||
               std::strcmp(name, "objectgroup") == 0 || std::strcmp(name, "object") == 0) {
        // The parent is cleared, not set back to the enclosing element. Once a layer has closed, a
        // property placed directly in the map is dropped, so a map's own properties have to come
        // before its layers and groups.
        parentElement_ = TMXParentElement::NONE;
    } else if (std::strcmp(name, "tileset") == 0) {
        // Reached at the end of the nested tileset and again at the end of the element that named
        // the file. The second time matters when that file could not be read: the next tileset in
        // the map must again take its own firstgid.
        recordFirstGID_ = true;
    }
}

void TMXMapInfo::textHandler(void*, const char* text, size_t length) {
    // A SAX parser may deliver one text in several pieces, so they are appended. Text outside
    // encoded data, such as indentation, is ignored.
    if (storingCharacters_ && text != nullptr) currentString_.append(text, length);
}

void TMXMapInfo::endData() {
    // The bits gather over the file, so base64 is tested first, then csv.
    if (layerAttribs_ & TMXLayerAttribBase64) {
        storingCharacters_ = false;
        TMXLayerInfo* layer = lastLayer();
        if (layer == nullptr) {
            log("TMXMapInfo: data outside any layer is ignored");
        } else {
            finishBase64Data(layer);
        }
        // Emptied on failure too, so that a bad layer's text cannot prefix
        // the next layer's data.
        currentString_.clear();
    } else if (layerAttribs_ & TMXLayerAttribCSV) {
        storingCharacters_ = false;
        TMXLayerInfo* layer = lastLayer();
        if (layer == nullptr) {
            log("TMXMapInfo: data outside any layer is ignored");
        } else {
            finishCSVData(layer);
        }
        currentString_.clear();
    } else if (layerAttribs_ & TMXLayerAttribNone) {
        // Rewinds the cell counter so that the next layer written as tile elements starts at its
        // first cell.
        xmlTileIndex_ = 0;
    }
}

void TMXMapInfo::finishBase64Data(TMXLayerInfo* layer) {
    // The decoder takes its length as unsigned int; a longer text would be cut short by the cast
    // below.
    if (currentString_.size() > UINT_MAX) {
        log("TMXMapInfo: the data of layer '%s' is too long", layer->name.c_str());
        return;
    }
    unsigned char* decoded = nullptr;
    const int decodedLength =
        base64DecodeAllocating(reinterpret_cast<const unsigned char*>(currentString_.data()),
                               static_cast<unsigned int>(currentString_.size()), &decoded);
    if (decoded == nullptr) {
        log("TMXMapInfo: the base64 data of layer '%s' cannot be decoded", layer->name.c_str());
        return;
    }

    unsigned char* bytes = decoded;
    int64_t length = decodedLength;
    if (layerAttribs_ & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        // The size in bytes at four per gid: a layer of 100 cells asks for 400 bytes.
        const int64_t expected = static_cast<int64_t>(tmxCellCount(layer->layerSize)) * 4;
        unsigned char* inflated = nullptr;
        // Only the layer's cells are read; a stream may run on past them, and
        // what follows is left uninflated so it costs no memory.
        length = ZipUtils::inflateMemoryPrefix(decoded, decodedLength, &inflated, expected);
        // The compressed bytes are no longer needed whether inflating worked or not, so freeing
        // them before the check covers both paths.
        std::free(decoded);
        if (inflated == nullptr) {
            log("TMXMapInfo: the compressed data of layer '%s' cannot be inflated",
                layer->name.c_str());
            return;
        }
        bytes = inflated;
    }

    // Little-endian 32-bit gids; a trailing partial gid is dropped.
    const size_t count = static_cast<size_t>(length) / 4;
    storeGids(layer, count, [bytes](size_t i) {
        const unsigned char* p = bytes + i * 4;
        // Built byte by byte, so the result does not depend on the machine's byte order or on
        // alignment. The bytes 01 01 00 80 give 0x80000101, with the flip bits in the top byte
        // preserved.
        return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
               (uint32_t{p[3]} << 24);
    });
    // Must follow storeGids, which reads through this pointer. It is the inflated buffer for
    // compressed data and the decoded one otherwise, and exactly one of them is still held here.
    std::free(bytes);
}

void TMXMapInfo::finishCSVData(TMXLayerInfo* layer) {
    std::vector<std::string> tokens;
    // A line break ends a token just as a comma does, so rows may end with or without a comma:
    // "1,2,\n3,4" gives four tokens. Empty lines give none.
    for (const std::string& line : splitTokens(currentString_, '\n')) {
        for (std::string& token : splitTokens(line, ',')) tokens.push_back(std::move(token));
    }
    storeGids(layer, tokens.size(), [&tokens](size_t i) {
        // Parsed as unsigned because flip bits can push a gid above the signed 32-bit range. Text
        // that does not start with a number gives 0, an empty cell, and still takes up its place
        // in the row.
        return static_cast<uint32_t>(std::strtoul(tokens[i].c_str(), nullptr, 10));
    });
}

}  // namespace engine
