#include "game/hud/NotificationArt.h"

#include <cstddef>
#include <string>

#include "engine/platform/FileUtils.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/SpriteSheets.h"

namespace notification_art {

namespace {

// The campaign's worlds take their enemies' polaroids from the
// encyclopedia's art, which the enemy pop-up and the info bar share.
constexpr const char* kPolaroidKeys[] = {"encyclopedia_polaroids_testland", "encyclopedia_polaroids_wasteland",
                                         "encyclopedia_polaroids_swamp", "encyclopedia_polaroids_unknown"};
constexpr const char* kSkeletonKeys[] = {"tip_relocate_tower", "tip_relocate_tower_controller", "topachievementBG",
                                         "topachievement"};

template <std::size_t N>
void loadSkeletons(const char* const (&keys)[N]) {
    GVExoSkeletonDataCache* cache = GVExoSkeletonDataCache::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* key : keys) {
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

}  // namespace

void load() {
    loadSpriteSheet("notification_grunt.png", "notifications.plist");
    loadSkeletons(kSkeletonKeys);
}

void loadPolaroids() {
    // The sheets before the skeletons, whose frames they hold.
    load();
    loadSpriteSheet("encyclopedia_card_polaroid_grunt.png", "encyclopedia.plist");
    loadSkeletons(kPolaroidKeys);
}

void loadBadge() {
    load();
    loadSpriteSheet("map_gui_badge.png", "map-hud.plist");
}

}  // namespace notification_art
