#include "game/uikit/GVAssets.h"

#include <chrono>
#include <utility>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"

namespace GVAssets {

namespace {

const engine::ValueMap* mapAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() != engine::Value::Type::MAP) return nullptr;
    return &found->second.asValueMap();
}

}  // namespace

int pixelFormatFromName(const std::string& name) {
    static const std::pair<const char*, int> kFormats[] = {
        {"BGRA8888", 1}, {"RGBA8888", 2}, {"RGB888", 3},  {"RGB565", 4},   {"RGBA4444", 8},
        {"RGB5A1", 9},   {"PVRTC4", 10},  {"PVRTC4A", 11}, {"PVRTC2", 12}, {"PVRTC2A", 13},
    };
    for (const auto& [formatName, code] : kFormats) {
        if (name == formatName) return code;
    }
    engine::log("Texture format not found %s", name.c_str());
    return 2;
}

engine::ValueMap readAssetList(const std::string& file, const std::string& groupKey) {
    const auto start = std::chrono::steady_clock::now();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::ValueMap list = files->getValueMapFromFile(files->fullPathForFilename(file));
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::log("Time to load file %s is %f ms", file.c_str(), elapsed);
    if (groupKey.empty()) return list;
    const engine::ValueMap* group = mapAt(list, groupKey.c_str());
    if (group == nullptr) {
        engine::log("GVAssets: %s has no group \"%s\"; nothing loaded", file.c_str(), groupKey.c_str());
        return {};
    }
    return *group;
}

void loadAssetGroup(const std::string& file, const std::string& groupKey) {
    loadAssets(readAssetList(file, groupKey));
}

void loadAssets(const engine::ValueMap& entry) {
    if (const engine::ValueMap* textures = mapAt(entry, "textures")) {
        for (const auto& [sheet, settings] : *textures) {
            GVUtils::log("game_load_assets", "texture: " + sheet);
            std::string format;
            if (settings.getType() == engine::Value::Type::MAP) {
                const auto found = settings.asValueMap().find("pixelFormat");
                if (found != settings.asValueMap().end()) format = found->second.asString();
            }
            engine::Texture2D::setDefaultAlphaPixelFormat(
                static_cast<engine::backend::PixelFormat>(pixelFormatFromName(format)));
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
    GVUtils::log("game_load_assets", "animations");
    if (const engine::ValueMap* animations = mapAt(entry, "animations")) {
        for (const auto& [file, unused] : *animations) GVUtils::loadAnimationFile(file);
    }
    if (const engine::ValueMap* sounds = mapAt(entry, "sounds")) {
        for (const auto& [file, unused] : *sounds) GVGameSoundEngine::getInstance()->preloadSounds(file);
    }
    GVUtils::log("game_load_assets", "finish");
}

}  // namespace GVAssets
