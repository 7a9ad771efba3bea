// Builds the sample stage (testland 1) from arbitrary bytes and plays it:
// the input is cut at each kSeparator line into the stage's level data,
// paths, grid and campaign files, in that order. Each part replaces that file
// of the sample stage; a missing or empty part keeps the sample's. The stage
// is made the running scene, its first wave called, and it is stepped a few
// hundred fixed steps without drawing. The seeds are the bundle's stages,
// joined the same way (tools/fuzz).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/support/HeadlessGpu.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "tests/fuzz/FuzzStage.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view kSeparator = "\n%%stage-file%%\n";
constexpr const char* kFiles[] = {"testland_level1_data.plist", "testland_level1_paths.plist",
                                  "testland_level1_grid.plist", "testland_level1_campaign.plist"};
constexpr int kSteps = 300;

// The renderer, the bundle on the search paths (behind the fuzzer's own
// folder, which holds the replaced files) and the stage's art, once.
bool ready() {
    static const bool ready = [] {
        if (!bench::startHeadlessRenderer(1068, 600)) return false;
        // A level line per fault would drown the fuzzer's own output.
        engine::setLogForwarder(nullptr);
        // The bundle's art at the game's two pixels a point.
        engine::Director::getInstance()->setContentScaleFactor(2.0f);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        for (const char* folder : {"", "levels/", "maps/", "animations/", "GV4/Sprites/HD/"}) {
            files->addSearchPath(std::string(VELMORA_BUNDLE_DIR) + folder);
        }
        files->addSearchPath(fuzz::directory(), true);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "GV4/Sprites/HD/testland-units.plist");
        for (const auto& [name, definition] : GameSettings::getInstance()->unitsSettings) {
            if (definition.getType() != engine::Value::Type::MAP) continue;
            const engine::ValueMap& record = definition.asValueMap();
            const auto animations = record.find("animations");
            if (animations == record.end() ||
                animations->second.getType() != engine::Value::Type::MAP) {
                continue;
            }
            const engine::ValueMap& entry = animations->second.asValueMap();
            const auto file = entry.find("animations_file");
            if (file != entry.end()) GVUtils::loadAnimationFile(file->second.asString());
        }
        fuzz::drainPool();
        return true;
    }();
    return ready;
}

// Writes the parts of the input over the stage's files; the parts the input
// lacks are removed from the fuzzer's folder, so the bundle's are read.
void layFiles(std::string_view input) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* name : kFiles) {
        const size_t cut = input.find(kSeparator);
        const std::string_view part = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view()
                                              : input.substr(cut + kSeparator.size());
        const std::string path = fuzz::directory() + name;
        if (part.empty()) {
            files->removeFile(path);
        } else {
            fuzz::writeFile(name, reinterpret_cast<const uint8_t*>(part.data()), part.size());
        }
    }
    // The replaced files are found in the fuzzer's folder, the others in the
    // bundle: every name is looked up afresh.
    files->clearPathCaches();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ready()) return 0;
    layFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    GVGameplayScene* scene = fuzz::enterSampleStage();
    if (scene == nullptr) return 0;
    if (scene->getLayerEntities() != nullptr) {
        scene->launchNextWave();
        fuzz::stepStage(scene, kSteps);
    }
    fuzz::leaveStage(scene);
    return 0;
}
