/*
 * Loads animation files for the keys not yet cached, first making sure that their folder can be
 * searched.
 */
#include "game/uikit/GVSkeletonFiles.h"

#include "engine/platform/FileUtils.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVUtils.h"

void loadSkeletonFiles(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Only the first key is probed, standing for the whole list; without an "animations" folder
    // nothing is loaded.
    if (files->fullPathForFilename(keys.front() + "_animations.plist").empty()) {
        const std::string folder = files->fullPathForFilename("animations");
        if (folder.empty()) return;
        files->addSearchPath(folder);
    }
    GVExoSkeletonDataCache* cache = GVExoSkeletonDataCache::getInstance();
    for (const std::string& key : keys) {
        if (cache->find(key) == nullptr) GVUtils::loadAnimationFile(key + "_animations.plist");
    }
}
