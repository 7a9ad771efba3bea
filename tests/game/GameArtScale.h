#pragma once

#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "game/uikit/GVAssetGroups.h"

namespace test {

// The bundle's art as start-up sets it up, for as long as it lives: start-up's
// own step puts the sprite root first among the search paths and sets the
// content scale of two pixels a point. The search paths and the scale from
// before come back when it goes. A font atlas holds its glyphs at the scale
// it was made at, so the cached ones go whenever the scale changes and no
// label holds them, unless the fixture keeps its atlases for the whole
// process (the screens' tests do).
class GameArtScale {
public:
    enum class Fonts { Purge, Keep };

    explicit GameArtScale(Fonts fonts = Fonts::Purge)
        : paths_(engine::FileUtils::getInstance()->getSearchPaths()),
          scale_(engine::Director::getInstance()->getContentScaleFactor()),
          purge_(fonts == Fonts::Purge) {
        GVAssetGroups::getInstance()->setupResolution();
        purgeFontsIfRescaled();
    }
    ~GameArtScale() {
        engine::FileUtils::getInstance()->setSearchPaths(paths_);
        purgeFontsIfRescaled();
        engine::Director::getInstance()->setContentScaleFactor(scale_);
    }
    GameArtScale(const GameArtScale&) = delete;
    GameArtScale& operator=(const GameArtScale&) = delete;

private:
    // Only atlases no label holds any more: a purge resets a held atlas
    // under its labels.
    void purgeFontsIfRescaled() const {
        if (!purge_ || scale_ == engine::Director::getInstance()->getContentScaleFactor()) return;
        for (const auto& [key, atlas] : engine::FontAtlasCache::getAtlases()) {
            if (atlas->getReferenceCount() > 1) return;
        }
        engine::FontAtlasCache::purge();
    }

    std::vector<std::string> paths_;
    float scale_;
    bool purge_;
};

// Reads the frames of the sheet `plist` again at the content scale now set.
// The frame cache keeps a frame at the scale it was first read at and
// skips a name it holds already, so a test that lays out by a sheet's sizes
// reads it again: a test before it in the process may have read the sheet
// at another scale. Frames held by live sprites stay valid.
inline void reloadSheet(const std::string& plist) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile(plist);
    frames->addSpriteFramesWithFile(plist);
}

}  // namespace test
