/*
 * Loads and releases the sprite sheets, animation files and sound lists named by plist entries.
 * The group and subgroup calls read the list through readAssetList(), pick the entries asked for,
 * and hand each to loadAssets() or unloadAssets(), which work on caches shared by the whole
 * program. Nothing here counts users: an unload drops a sheet even if another loaded group lists
 * it too. A missing group or section is treated as an empty one, so the rest of the work goes on.
 */
#include "game/uikit/GVAssets.h"

#include <utility>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVStopwatch.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::backend::PixelFormat;

namespace {

const char* const kLoadTag = "game_load_assets";
const char* const kUnloadTag = "game_unload_assets";

// The map under `key`, or null (logged) when the key is missing or holds
// something else.
const ValueMap* groupAt(const ValueMap& map, const std::string& key, const std::string& file) {
    auto it = map.find(key);
    // The type is tested before asValueMap() is called below. The pointer returned leads into
    // `map`, so it can be used only while that map lives and the entry stays in it.
    if (it == map.end() || it->second.getType() != Value::Type::MAP) {
        engine::log("GVAssets: no group \"%s\" in %s", key.c_str(), file.c_str());
        return nullptr;
    }
    return &it->second.asValueMap();
}

// The inner map of an entry's section ("textures", "animations", "sounds");
// a missing section, or one that is not a map, lists nothing.
const ValueMap& section(const ValueMap& entry, const char* key) {
    // Static, because callers loop over the returned reference after this function has ended.
    static const ValueMap empty;
    auto it = entry.find(key);
    if (it == entry.end() || it->second.getType() != Value::Type::MAP) return empty;
    return it->second.asValueMap();
}

template <typename Action>
void forEachSubgroup(const std::string& file, const ValueVector& subKeys,
                     const std::string& groupKey, Action action) {
    // The file is read once for all sub-keys, and the result is kept in a local because groupAt()
    // returns pointers into it. A sub-key that is not found is logged and passed over; one listed
    // twice is acted on twice.
    const ValueMap group = GVAssets::readAssetList(file, groupKey);
    for (const Value& key : subKeys) {
        if (const ValueMap* entry = groupAt(group, key.asString(), file)) action(*entry);
    }
}

}  // namespace

namespace GVAssets {

ValueMap readAssetList(const std::string& file, const std::string& groupKey) {
    GVStopwatch stopwatch;
    stopwatch.reset();
    stopwatch.start();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The time logged covers both finding the full path and reading the plist.
    ValueMap list = files->getValueMapFromFile(files->fullPathForFilename(file));
    stopwatch.stop();
    engine::log("Time to load file %s is %f ms", file.c_str(), stopwatch.getElapsedMs());

    // An inherited list is not supported: its entries would be silently
    // missing, so say so.
    auto metadata = list.find("metadata");
    if (metadata != list.end() && metadata->second.getType() == Value::Type::MAP &&
        metadata->second.asValueMap().count("parent") != 0) {
        engine::log("GVAssets: %s names a parent list, which is ignored", file.c_str());
    }
    if (groupKey.empty()) return list;
    const ValueMap* group = groupAt(list, groupKey, file);
    // Returned as a copy, since `group` points into `list`, which ends with this function.
    return group != nullptr ? *group : ValueMap();
}

void loadAssetGroup(const std::string& file, const std::string& groupKey) {
    // A missing group arrives here as an empty map, so nothing is loaded.
    loadAssets(readAssetList(file, groupKey));
}

void loadAssetSubgroup(const std::string& file, const std::string& subKey,
                       const std::string& groupKey) {
    loadAssetSubgroups(file, ValueVector{Value(subKey)}, groupKey);
}

void loadAssetSubgroups(const std::string& file, const ValueVector& subKeys,
                        const std::string& groupKey) {
    forEachSubgroup(file, subKeys, groupKey, [](const ValueMap& entry) { loadAssets(entry); });
}

void unloadAssetGroup(const std::string& file, const std::string& groupKey) {
    unloadAssets(readAssetList(file, groupKey));
}

void unloadAssetSubgroup(const std::string& file, const std::string& subKey,
                         const std::string& groupKey) {
    unloadAssetSubgroups(file, ValueVector{Value(subKey)}, groupKey);
}

void unloadAssetSubgroups(const std::string& file, const ValueVector& subKeys,
                          const std::string& groupKey) {
    forEachSubgroup(file, subKeys, groupKey, [](const ValueMap& entry) { unloadAssets(entry); });
}

void loadAssets(const ValueMap& entry) {
    for (const auto& [sheet, options] : section(entry, "textures")) {
        GVUtils::log(kLoadTag, "texture: " + sheet);
        // Stays unset when the sheet's options are not a map or lack the key.
        // pixelFormatFromName() then logs and falls back to RGBA8888, so the previous sheet's
        // format is not carried over.
        std::string format;
        if (options.getType() == Value::Type::MAP) {
            auto it = options.asValueMap().find("pixelFormat");
            if (it != options.asValueMap().end()) format = it->second.asString();
        }
        // The sheet's texture is created in the default format for textures
        // with alpha, which therefore stays at the last sheet's format.
        engine::Texture2D::setDefaultAlphaPixelFormat(pixelFormatFromName(format));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    GVUtils::log(kLoadTag, "animations");
    // Comes after the sheets, so that frames from this entry's sheets are already cached when an
    // animation file refers to them.
    for (const auto& [file, unused] : section(entry, "animations")) {
        GVUtils::loadAnimationFile(file);
    }
    for (const auto& [list, unused] : section(entry, "sounds")) GVSoundHooks::preload(list);
    GVUtils::log(kLoadTag, "finish");
}

void unloadAssets(const ValueMap& entry) {
    // Animations go before the sheets whose frames they may use, the reverse of the loading order.
    for (const auto& [file, unused] : section(entry, "animations")) {
        GVUtils::unloadAnimationFile(file);
    }
    for (const auto& [sheet, unused] : section(entry, "textures")) {
        GVUtils::log(kUnloadTag, "texture: " + sheet);
        unloadTexture(sheet);
    }
    for (const auto& [list, unused] : section(entry, "sounds")) GVSoundHooks::unload(list);
}

PixelFormat pixelFormatFromName(const std::string& name) {
    static const std::pair<const char*, PixelFormat> kFormats[] = {
        {"BGRA8888", PixelFormat::BGRA8888}, {"RGBA8888", PixelFormat::RGBA8888},
        {"RGB888", PixelFormat::RGB888},     {"RGB565", PixelFormat::RGB565},
        {"RGBA4444", PixelFormat::RGBA4444}, {"RGB5A1", PixelFormat::RGB5A1},
        {"PVRTC4", PixelFormat::PVRTC4},     {"PVRTC4A", PixelFormat::PVRTC4A},
        {"PVRTC2", PixelFormat::PVRTC2},     {"PVRTC2A", PixelFormat::PVRTC2A},
    };
    for (const auto& [formatName, format] : kFormats) {
        // The comparison is exact and case-sensitive: "rgba4444" matches nothing and ends at the
        // fallback below.
        if (name == formatName) return format;
    }
    engine::log("Texture format not found %s", name.c_str());
    return PixelFormat::RGBA8888;
}

void unloadTexture(const std::string& sheet) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    const size_t dot = sheet.find('.');
    // "map.plist" and "map.hd.plist" both give "map.png"; a name with no dot just gets the ending.
    // The result has to equal the key the texture was cached under for the removal to find it.
    const std::string key = (dot == std::string::npos ? sheet : sheet.substr(0, dot)) + ".png";
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey(key);
}

void loadAnimationFilesOf(const engine::ValueMap& definitions) {
    for (const auto& [name, definition] : definitions) {
        if (definition.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& record = definition.asValueMap();
        const auto animations = record.find("animations");
        if (animations == record.end() || animations->second.getType() != engine::Value::Type::MAP) {
            continue;
        }
        const engine::ValueMap& entry = animations->second.asValueMap();
        const auto file = entry.find("animations_file");
        // Definitions that share a file each ask for it again; repeats are not filtered here.
        if (file != entry.end()) GVUtils::loadAnimationFile(file->second.asString());
    }
}

}  // namespace GVAssets
