#include "game/screens/popups/RewardsArt.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVSkeletonFiles.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/SpriteSheets.h"

namespace RewardsArt {

namespace {

const std::vector<std::string> kSkeletons = {
    "wood_crate",    "military_crate",   "sport_crate",         "ammo_crate",           "supply_crate",
    "metal_crate",   "diesel_crate",     "tech_crate",          "crate_sparks",         "CardOpenChestAnim",
    "signbig",       "QuestRewardAnim",  "summary_square_glow", "summary_pointed_glow", "newcard",
    "newcard2",      "newcardfx"};

void loadSheet(const char* probeFrame, const std::string& sheet) {
    if (!loadSpriteSheet(probeFrame, sheet + ".plist")) {
        engine::log("RewardsArt: no sheet \"%s\"", sheet.c_str());
    }
}

}  // namespace

void load() {
    loadSheet("cards_background_0013.png", "rewards");
    loadSheet("cards_background_0007.png", "ingame-cards");
    loadSkeletonFiles(kSkeletons);
    // A change of screen drops the animation files the screen left had read
    // while their skeletons stay made, and the announcements build their
    // animations from those files: one that is gone is read again.
    const engine::ValueMap& read = GameSettings::getInstance()->animationCache;
    for (const std::string& key : kSkeletons) {
        const std::string file = key + "_animations.plist";
        if (read.count(file) == 0) GVUtils::loadAnimationFile(file);
    }
}

void unload() {
    for (const std::string& key : kSkeletons) {
        GVUtils::unloadAnimationFile(key + "_animations.plist");
    }
}

}  // namespace RewardsArt
