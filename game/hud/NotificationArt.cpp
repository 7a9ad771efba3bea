#include "game/hud/NotificationArt.h"

#include <string>

#include "engine/platform/FileUtils.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/SpriteSheets.h"

namespace notification_art {

namespace {

// The campaign's worlds take their enemies' polaroids from the
// encyclopedia's art, which the enemy pop-up and the info bar share.
constexpr const char* kSkeletonKeys[] = {"encyclopedia_polaroids_testland", "encyclopedia_polaroids_wasteland",
                                         "encyclopedia_polaroids_swamp", "encyclopedia_polaroids_unknown",
                                         "tip_relocate_tower",
                                         "tip_relocate_tower_controller", "topachievementBG", "topachievement"};

}  // namespace

void load() {
    loadSpriteSheet("notification_grunt.png", "notifications.plist");
    loadSpriteSheet("map_gui_badge.png", "map-hud.plist");
    loadSpriteSheet("encyclopedia_card_polaroid_grunt.png", "encyclopedia.plist");
    GVExoSkeletonDataCache* cache = GVExoSkeletonDataCache::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* key : kSkeletonKeys) {
        if (cache->find(key) != nullptr) continue;
        const std::string file = std::string(key) + "_animations.plist";
        // Skeleton files load by bare name; the bundle keeps them in a folder.
        if (files->fullPathForFilename(file).empty()) {
            if (files->fullPathForFilename("animations/" + file).empty()) continue;
            files->addSearchPath(files->fullPathForFilename("animations"));
        }
        GVUtils::loadAnimationFile(file);
    }
}

}  // namespace notification_art
