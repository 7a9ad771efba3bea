/*
 * Makes a sheet's frames available: it asks the frame cache first, then loads the first of two
 * candidate paths that resolves, and reports whether the probe frame arrived.
 */
#include "game/uikit/SpriteSheets.h"

#include <string>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "game/uikit/GVAssetGroups.h"

bool loadSpriteSheet(const char* probeFrame, const std::string& sheet) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (frames->getSpriteFrameByName(probeFrame)) return true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& path : {sheet, GVAssetGroups::kSpriteRoot + sheet}) {
        // Once a path resolves the other is not tried, so the bare path wins when both exist.
        if (files->fullPathForFilename(path).empty()) continue;
        frames->addSpriteFramesWithFile(path);
        // A sheet that is there but cannot be read adds no frames.
        return frames->getSpriteFrameByName(probeFrame) != nullptr;
    }
    return false;
}
