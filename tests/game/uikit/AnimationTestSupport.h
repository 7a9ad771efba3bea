#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/2d/SpriteSheetSupport.h"
#include "tests/support/TempDir.h"

namespace animation_test {

// The colours of the test sheet's frames, one 4 x 4 square each.
inline const std::vector<render_test::Pixel>& palette() {
    static const std::vector<render_test::Pixel> colours = {
        {255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},     {255, 255, 0, 255},
        {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {128, 128, 128, 255},
    };
    return colours;
}

constexpr int kFrameSize = 4;

// A sheet whose frames are solid squares: frame i of `names` shows palette
// colour i modulo the palette's size. The files live in `dir`, which is put
// first on the search paths, so animation plists written there are found by
// name.
inline void loadSheet(const test::TempDir& dir, const std::vector<std::string>& names) {
    const int count = static_cast<int>(palette().size());
    render_test::Bytes rows;
    for (int y = 0; y < kFrameSize; ++y) {
        for (int i = 0; i < count; ++i) {
            for (int x = 0; x < kFrameSize; ++x) {
                const auto& colour = palette()[size_t(i)];
                rows.insert(rows.end(), colour.begin(), colour.end());
            }
        }
    }
    dir.write("anim_sheet.png",
              sprite_test::bytesToString(render_test::makePng(
                  uint32_t(count * kFrameSize), uint32_t(kFrameSize), 6 /* RGBA */, 8, rows)));
    std::vector<sprite_test::FrameXml> frames;
    for (size_t i = 0; i < names.size(); ++i) {
        const int x = int(i % palette().size()) * kFrameSize;
        frames.emplace_back(
            names[i], sprite_test::key("frame", "{{" + std::to_string(x) + ",0},{4,4}}") +
                          sprite_test::key("offset", "{0,0}") +
                          sprite_test::key("sourceSize", "{4,4}") + "<key>rotated</key><false/>");
    }
    const std::string plist = dir.write(
        "anim_sheet.plist",
        sprite_test::sheetXml(frames, "<key>format</key><integer>2</integer>" +
                                          sprite_test::key("textureFileName", "anim_sheet.png")));
    engine::FileUtils::getInstance()->addSearchPath(dir.str(), true);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

// Writes an animation plist into the directory under `name`.
inline void writePlist(const test::TempDir& dir, const std::string& name, engine::ValueMap map) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeToFile(map, dir.str() + name)) << name;
}

// An "animations" definition.
inline engine::Value frames(const std::string& prefix, int from, int to) {
    return engine::Value(engine::ValueMap{{"prefix", engine::Value(prefix)},
                                          {"fromIndex", engine::Value(from)},
                                          {"toIndex", engine::Value(to)}});
}

inline engine::Value layers(const std::string& prefix, int from, int to, int layerStart,
                            int layerEnd) {
    engine::ValueMap definition = frames(prefix, from, to).asValueMap();
    definition["layerStart"] = layerStart;
    definition["layerEnd"] = layerEnd;
    return engine::Value(definition);
}

// "<stem>_0001.png" and so on.
inline std::string frameName(const std::string& stem, int number) {
    char name[128];
    std::snprintf(name, sizeof(name), "%s_%04d.png", stem.c_str(), number);
    return name;
}

}  // namespace animation_test
