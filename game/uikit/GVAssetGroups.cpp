/*
 * Prepares file lookup and two custom shader programs at launch, through one shared object. The
 * sprite root goes to the front of the search paths and the resource folders to the back, so that
 * files can then be asked for by bare name. The shader step relies on that: it names its files
 * without a folder, and "shaders" is one of the folders appended.
 */
#include "game/uikit/GVAssetGroups.h"

#include <iterator>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "game/uikit/GVUtils.h"

// Entries are appended in this order, so where two folders hold a file of the same name, the
// earlier folder is searched first. A new folder needs its own entry for its files to be found by
// bare name; listing the parent is not enough, which is why "sprites" and "sprites/gui" both
// appear.
const char* const GVAssetGroups::kSearchFolders[] = {
    "animations", "animations/gui", "animations/gui/menues", "animations/gui/ingame",
    "animations/gui/controller_tutorials", "animations/comics",
    "animations/enemies", "animations/enemies/bandits", "animations/enemies/swamps",
    "animations/enemies/order", "animations/enemies/order_base", "animations/enemies/overgrown",
    "animations/enemies/underground", "animations/enemies/warlords",
    "animations/splash", "animations/tactics", "animations/towers", "animations/worlds",
    "animations/worlds/wasteland", "animations/worlds/swamp", "animations/worlds/overgrown",
    "animations/worlds/modes_animated_props", "animations/worlds/wasteland_map_props",
    "animations/worlds/swamp_map_props", "animations/worlds/overgrown_animated_props",
    "animations/worlds/order_base", "animations/worlds/order_base_animated_props",
    "animations/worlds/order_base_map_props", "animations/worlds/underground",
    "animations/worlds/underground_map_props", "animations/worlds/underground_animated_props",
    "cursors", "localization", "shaders", "settings", "scenes", "sounds",
    "sounds/music", "sounds/packs", "sounds/packs/enemies", "sounds/packs/tactics",
    "sounds/packs/towers", "sounds/packs/easter_eggs",
    "sprites", "sprites/enemies", "sprites/gui", "sprites/gui/ingame", "sprites/gui/map",
    "sprites/luts", "sprites/map", "sprites/splash", "sprites/tactics", "sprites/towers",
    "sprites/worlds",
    "sprites/worlds/wasteland", "sprites/worlds/swamp", "sprites/worlds/overgrown",
    "sprites/worlds/order_base", "sprites/worlds/underground", "sprites/comics",
    "stages", "stages/common", "stages/common/props",
    "stages/wasteland", "stages/wasteland/data", "stages/wasteland/paths",
    "stages/wasteland/grids", "stages/wasteland/props_big",
    "stages/swamp", "stages/swamp/data", "stages/swamp/paths", "stages/swamp/grids",
    "stages/overgrown", "stages/overgrown/data", "stages/overgrown/paths",
    "stages/overgrown/grids",
    "stages/order", "stages/order/data", "stages/order/paths", "stages/order/grids",
    "stages/underground", "stages/underground/data", "stages/underground/paths",
    "stages/underground/grids", "stages/underground/props_big",
    "maps", "maps/wasteland", "maps/wasteland/props", "maps/swamp", "maps/swamp/props",
    "sounds/fx/common", "sounds/fx/easter_eggs", "sounds/fx/towers", "sounds/fx/tactics",
    "sounds/fx/enemies/bandits", "sounds/fx/enemies/swamps", "sounds/fx/enemies/order",
    "sounds/fx/enemies/overgrown", "sounds/fx/enemies/underground",
    "sounds/voice_over", "sounds/voice_over/tactics", "sounds/voice_over/towers",
    "sounds/fx/gui", "apple_arcade",
};
// std::size needs the array's full type, which the header's declaration without a bound does not
// give, so the count is defined here, after the array.
const size_t GVAssetGroups::kSearchFolderCount = std::size(GVAssetGroups::kSearchFolders);

GVAssetGroups* GVAssetGroups::getInstance() {
    // Never deleted, so no destructor runs at exit and other static objects can still reach it
    // while they are being destroyed.
    static GVAssetGroups* instance = new GVAssetGroups();
    return instance;
}

void GVAssetGroups::setupResolution() {
    // One sprite folder on every device: no density or memory test.
    engine::FileUtils::getInstance()->addSearchPath(kSpriteRoot, true);
    // getSpriteRoot() returns an empty string until this has run.
    spriteRoot_ = kSpriteRoot;
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
}

void GVAssetGroups::setupSearchPaths() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The false flag appends, where setupResolution() passes true to go to the front, so the
    // sprite root stays first.
    for (const char* folder : kSearchFolders) files->addSearchPath(folder, false);
}

void GVAssetGroups::setupShaders() {
    engine::backend::ProgramCache* cache = engine::backend::ProgramCache::getInstance();
    // Without a cache there is nowhere to register a program, so both builds are skipped and
    // start-up goes on.
    if (cache == nullptr) {
        engine::log("GVAssetGroups: no rendering device, shaders not built");
        return;
    }
    if (engine::backend::Program* program = GVUtils::createTexturedProgram("colorGrading.frag")) {
        cache->addCustomProgram("colorGrading", program);
    }
    // A program that comes back null is left out without affecting the other. Lookups have to use
    // the name registered here, "spotlight", not the file's name.
    if (engine::backend::Program* program = GVUtils::createColorProgram("fragmentShader.frag")) {
        cache->addCustomProgram("spotlight", program);
    }
}
