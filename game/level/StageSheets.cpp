/*
 * Loads a sprite sheet on demand, skipping the work when a probe frame shows that it is already
 * cached.
 */
#include "game/level/StageSheets.h"

#include <string>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "game/uikit/GVAssetGroups.h"

void loadStageSheet(const char* probeFrame, const char* sheet) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (frames->getSpriteFrameByName(probeFrame)) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& path :
         {std::string(sheet), GVAssetGroups::kSpriteRoot + std::string(sheet)}) {
        // An empty full path means not found; the name as given is tried before the sprite root.
        if (files->fullPathForFilename(path).empty()) continue;
        frames->addSpriteFramesWithFile(path);
        return;
    }
}
