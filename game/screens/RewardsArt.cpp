/*
 * Loads the sprite sheets and skeletons that the rewards art needs, and unloads the skeletons'
 * animation files again. Both directions walk one shared key list, so a key added there is covered
 * by load() and unload() alike.
 */
#include "game/screens/RewardsArt.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/uikit/GVAssetGroups.h"
#include "game/uikit/GVSkeletonFiles.h"
#include "game/uikit/GVUtils.h"

namespace RewardsArt {

namespace {

const std::vector<std::string> kSkeletons = {
    "wood_crate",    "military_crate",   "sport_crate",         "ammo_crate",           "supply_crate",
    "metal_crate",   "diesel_crate",     "tech_crate",          "crate_sparks",         "CardOpenChestAnim",
    "signbig",       "QuestRewardAnim",  "summary_square_glow", "summary_pointed_glow", "newcard",
    "newcard2",      "newcardfx"};

// The first of the names the search paths find, or nothing.
std::string findFile(std::initializer_list<std::string> names) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& name : names) {
        if (!files->fullPathForFilename(name).empty()) return name;
    }
    return {};
}

// A cached probe frame stands for the whole sheet, so repeated loads cost one lookup; the probe
// must therefore be a frame of that very sheet. A missing file is logged and skipped, and loading
// carries on with the rest.
void loadSheet(const char* probeFrame, const std::string& sheet) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (frames->getSpriteFrameByName(probeFrame) != nullptr) return;
    // The bare name wins over the one under the sprite root: "rewards.plist" is tried first.
    const std::string file = findFile({sheet + ".plist", GVAssetGroups::kSpriteRoot + sheet + ".plist"});
    if (file.empty()) {
        engine::log("RewardsArt: no sheet \"%s\"", sheet.c_str());
        return;
    }
    frames->addSpriteFramesWithFile(file);
}

}  // namespace

void load() {
    loadSheet("cards_background_0013.png", "rewards");
    loadSheet("cards_background_0007.png", "ingame-cards");
    loadSkeletonFiles(kSkeletons);
}

void unload() {
    // A key becomes a file name here, such as "wood_crate_animations.plist". The sprite sheets are
    // not touched and stay in the frame cache.
    for (const std::string& key : kSkeletons) GVUtils::unloadAnimationFile(key + "_animations.plist");
}

}  // namespace RewardsArt
