/*
 * Loads sprite sheets into one shared table of frames and answers lookups by frame name or alias.
 * Loading runs in three steps: the first reads the plist and works out the texture path, the
 * second loads that texture under the sheet's pixel format, and the third builds frames for the
 * names not yet cached, in one of four layouts. The table holds one reference on each of its
 * frames. Aliases map to names rather than to frames, so they hold none.
 */
#include "engine/2d/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/GeometryParsing.h"
#include "engine/base/Log.h"
#include "engine/base/Utils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/NinePatchImageParser.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

SpriteFrameCache* instance = nullptr;

using PixelFormat = backend::PixelFormat;

// Several spellings may share one format: RGBA5551 and RGB5A1 both give RGB5A1. The table is a
// function-local static, built on the first call.
const std::unordered_map<std::string, PixelFormat>& pixelFormatNames() {
    static const std::unordered_map<std::string, PixelFormat> names = {
        {"RGBA8888", PixelFormat::RGBA8888}, {"RGBA4444", PixelFormat::RGBA4444},
        {"RGB5A1", PixelFormat::RGB5A1},     {"RGBA5551", PixelFormat::RGB5A1},
        {"RGB565", PixelFormat::RGB565},     {"A8", PixelFormat::A8},
        {"ALPHA", PixelFormat::A8},          {"I8", PixelFormat::I8},
        {"AI88", PixelFormat::AI88},         {"ALPHA_INTENSITY", PixelFormat::AI88},
        {"RGB888", PixelFormat::RGB888},
    };
    return names;
}

// Searches with find, so asking about a missing section adds no entry to the dictionary. Callers
// check here before they open a section with asValueMap.
bool isMap(const ValueMap& dictionary, const std::string& key) {
    auto it = dictionary.find(key);
    return it != dictionary.end() && it->second.getType() == Value::Type::MAP;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (instance == nullptr) instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::destroyInstance() {
    if (instance == nullptr) return;
    instance->release();
    instance = nullptr;
}

SpriteFrameCache::SpriteFrameCache() {
    spriteFramesAliases_.reserve(20);
    spriteFrames_.reserve(20);
}

SpriteFrameCache::~SpriteFrameCache() {
    for (auto& [name, frame] : spriteFrames_) frame->release();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return;
    }
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(full);

    // A texture name in the metadata is resolved beside the sheet. Without one, the sheet's own
    // path is used with its extension replaced: ui/icons.plist gives ui/icons.png.
    std::string texturePath;
    if (isMap(dictionary, "metadata")) {
        texturePath = dictionary["metadata"].asValueMap()["textureFileName"].asString();
        if (!texturePath.empty()) {
            texturePath = FileUtils::getInstance()->pathBesideFile(texturePath, plist);
        }
    }
    if (texturePath.empty()) {
        texturePath = plist;
        const auto dot = texturePath.find_last_of('.');
        if (dot != std::string::npos) texturePath.erase(dot);
        texturePath += ".png";
    }
    addSpriteFramesWithDictionary(dictionary, texturePath, plist);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& dictionary,
                                                     const std::string& texturePath,
                                                     const std::string& plist) {
    // The default pixel format is shared by all texture loads, so it is changed only around the
    // load of this one texture. A format name that is not in the table leaves it alone.
    const PixelFormat previous = Texture2D::getDefaultAlphaPixelFormat();
    bool formatSet = false;
    if (isMap(dictionary, "metadata")) {
        auto& metadata = dictionary["metadata"].asValueMap();
        auto it = metadata.find("pixelFormat");
        if (it != metadata.end()) {
            auto named = pixelFormatNames().find(it->second.asString());
            if (named != pixelFormatNames().end()) {
                Texture2D::setDefaultAlphaPixelFormat(named->second);
                formatSet = true;
            }
        }
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texturePath);
    // Restored before the null check, so a failed load does not leave the sheet's format behind
    // for later textures.
    if (formatSet) Texture2D::setDefaultAlphaPixelFormat(previous);
    if (texture == nullptr) {
        log("SpriteFrameCache: texture \"%s\" of sheet \"%s\" could not be loaded; no frames added",
            texturePath.c_str(), plist.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dictionary, texture, plist);
}

// Builds the frames on a texture that is already loaded. A sheet without metadata is read as
// format 0, and a format outside 0 to 3 adds nothing.
void SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& plist) {
    if (!isMap(dictionary, "frames")) return;
    int format = 0;
    if (isMap(dictionary, "metadata")) {
        format = dictionary["metadata"].asValueMap()["format"].asInt();
    }
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: sheet \"%s\" has unsupported format %d", plist.c_str(), format);
        return;
    }

    // Polygon frames map their texture coordinates through the sheet's size.
    Size textureSize;
    // A format other than 0 can only have come from the metadata map, so that map is known to
    // exist here.
    if (format == 3) {
        textureSize = parseSize(dictionary["metadata"].asValueMap()["size"].asString());
    }

    // Decoded once per load, and only when the sheet has nine-patch frames.
    Image* image = nullptr;
    NinePatchImageParser parser;
    for (auto& [name, value] : dictionary["frames"].asValueMap()) {
        // The cached frame wins, so pointers handed out earlier still match the table. The skip
        // comes before aliases are read, so a skipped frame records none.
        if (spriteFrames_.count(name) != 0) continue;
        if (value.getType() != Value::Type::MAP) continue;
        ValueMap& frameDict = value.asValueMap();
        SpriteFrame* frame = nullptr;
        // Format 0 keeps each number under its own key. The original size is made positive: -64
        // counts as 64.
        if (format == 0) {
            frame = SpriteFrame::createWithTexture(
                texture,
                Rect(frameDict["x"].asFloat(), frameDict["y"].asFloat(),
                     frameDict["width"].asFloat(), frameDict["height"].asFloat()),
                false, Vec2(frameDict["offsetX"].asFloat(), frameDict["offsetY"].asFloat()),
                Size(float(std::abs(frameDict["originalWidth"].asInt())),
                     float(std::abs(frameDict["originalHeight"].asInt()))));
        } else if (format == 1 || format == 2) {
            // Formats 1 and 2 differ only in rotation: format 1 does not read the rotated key and
            // passes false.
            const bool rotated = format == 2 && frameDict["rotated"].asBool();
            frame = SpriteFrame::createWithTexture(
                texture, parseRect(frameDict["frame"].asString()), rotated,
                parsePoint(frameDict["offset"].asString()),
                parseSize(frameDict["sourceSize"].asString()));
        } else {
            const Size spriteSize = parseSize(frameDict["spriteSize"].asString());
            const Rect textureRect = parseRect(frameDict["textureRect"].asString());
            // Only the origin of textureRect is used. An origin of 10,20 with a spriteSize of 64
            // by 32 gives the rectangle 10,20,64,32.
            frame = SpriteFrame::createWithTexture(
                texture, Rect(textureRect.origin, spriteSize),
                frameDict["textureRotated"].asBool(),
                parsePoint(frameDict["spriteOffset"].asString()),
                parseSize(frameDict["spriteSourceSize"].asString()));
            auto aliases = frameDict.find("aliases");
            if (aliases != frameDict.end() &&
                aliases->second.getType() == Value::Type::VECTOR) {
                for (const auto& alias : aliases->second.asValueVector()) {
                    // Storing the name means the alias finds whatever frame is cached under it at
                    // lookup time. A later frame that lists the same alias takes it over.
                    spriteFramesAliases_[alias.asString()] = Value(name);
                }
            }
            if (frameDict.count("vertices") != 0) {
                initializePolygonInfo(textureSize,
                                      parseSize(frameDict["spriteSourceSize"].asString()),
                                      frameDict, name, plist, frame);
            }
            if (frameDict.count("anchor") != 0) {
                frame->setAnchorPoint(parsePoint(frameDict["anchor"].asString()));
            }
        }

        // The cap inset is parsed from an image of the texture's file, not from the texture. The
        // first nine-patch name creates that image and the later ones share it until the loop
        // ends.
        if (NinePatchImageParser::isNinePatchImage(name)) {
            if (image == nullptr) {
                image = new Image();
                image->initWithImageFile(
                    Director::getInstance()->getTextureCache()->getTextureFilePath(texture));
            }
            parser.setSpriteFrameInfo(image, frame->getRectInPixels(), frame->isRotated());
            texture->addSpriteFrameCapInset(frame, parser.parseCapInset());
        }

        // This reference belongs to the table entry and is released when the entry is removed or
        // the cache is destroyed.
        frame->retain();
        spriteFrames_[name] = frame;
    }
    if (image != nullptr) image->release();
}

// The vertex and texture coordinate lists hold x,y pairs, and the triangle list holds vertex
// indices in threes. The frame is changed only by the last statement, so every early return leaves
// it as it was.
void SpriteFrameCache::initializePolygonInfo(const Size& textureSize, const Size& sourceSize,
                                             ValueMap& frameDict, const std::string& name,
                                             const std::string& plist, SpriteFrame* frame) {
    const std::vector<int> vertices = utils::parseIntegerList(frameDict["vertices"].asString().c_str());
    const std::vector<int> uvs = utils::parseIntegerList(frameDict["verticesUV"].asString().c_str());
    const std::vector<int> triangles =
        utils::parseIntegerList(frameDict["triangles"].asString().c_str());
    const size_t count = vertices.size() / 2;

    // The lists come from a file: a polygon whose lists do not match would
    // read past its arrays when drawn, so the frame keeps its rectangle.
    const char* problem = nullptr;
    // Indices are stored in 16 bits, whose highest value is 65535, so at most 65536 vertices can
    // be addressed.
    if (count == 0 || count > 65536) {
        problem = "no usable vertex list";
    } else if (uvs.size() < count * 2) {
        problem = "fewer texture coordinates than vertices";
    } else if (triangles.size() % 3 != 0) {
        problem = "an index list that is not made of triangles";
    } else if (std::any_of(triangles.begin(), triangles.end(),
                           [&](int index) { return index < 0 || size_t(index) >= count; })) {
        problem = "a triangle index out of range";
    } else if (textureSize.width <= 0 || textureSize.height <= 0) {
        problem = "no texture size in the metadata";
    }
    if (problem != nullptr) {
        log("SpriteFrameCache: polygon of frame \"%s\" in \"%s\" has %s; the frame keeps its "
            "rectangle",
            name.c_str(), plist.c_str(), problem);
        return;
    }

    const float scale = Director::getInstance()->getContentScaleFactor();
    auto* verts = new (std::nothrow) TexturedVertex[count]();
    auto* indices = new (std::nothrow) unsigned short[triangles.size()];
    // One allocation may fail without the other; delete[] does nothing on null, so both can be
    // passed to it.
    if (verts == nullptr || indices == nullptr) {
        delete[] verts;
        delete[] indices;
        return;
    }
    // With scale 2 and a source height of 100, the file point 40,30 becomes 20,35, since (100 -
    // 30) / 2 is 35. Texture coordinates become fractions of the sheet without the scale: 128 on a
    // width of 512 gives 0.25.
    for (size_t i = 0; i < count; ++i) {
        TexturedVertex& v = verts[i];
        // The file measures y downward from the top of the untrimmed picture.
        v.vertices = Vec3(float(vertices[2 * i]) / scale,
                          (sourceSize.height - float(vertices[2 * i + 1])) / scale, 0.0f);
        v.colors = Color4B(255, 255, 255, 255);
        v.u = float(uvs[2 * i]) / textureSize.width;
        v.v = float(uvs[2 * i + 1]) / textureSize.height;
    }
    for (size_t i = 0; i < triangles.size(); ++i) indices[i] = uint16_t(triangles[i]);

    PolygonInfo info;
    TrianglesCommand::Triangles owned;
    owned.verts = verts;
    owned.indices = indices;
    owned.vertCount = int(count);
    owned.indexCount = int(triangles.size());
    info.setOwnedTriangles(owned);
    info.setRect(Rect(0, 0, sourceSize.width, sourceSize.height));
    frame->setPolygonInfo(info);
}

// Reads the sheet again to learn its names, so the file must still be there; if it is not found,
// nothing is removed. Frames are matched by name alone, whichever sheet they were loaded from.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) return;
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(full);
    if (dictionary.empty() || !isMap(dictionary, "frames")) return;
    for (const auto& [name, value] : dictionary["frames"].asValueMap()) {
        auto it = spriteFrames_.find(name);
        if (it == spriteFrames_.end()) continue;
        it->second->release();
        spriteFrames_.erase(it);
    }
}

// A frame name wins over an alias of the same text. An alias is followed one step only, as its
// target is looked up among the frames. One whose frame was removed gives null until that name is
// loaded again. No reference is added for the caller.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = spriteFrames_.find(name);
    if (it != spriteFrames_.end()) return it->second;
    auto alias = spriteFramesAliases_.find(name);
    if (alias == spriteFramesAliases_.end()) return nullptr;
    const std::string target = alias->second.asString();
    if (target.empty()) return nullptr;
    it = spriteFrames_.find(target);
    return it != spriteFrames_.end() ? it->second : nullptr;
}

}  // namespace engine
