#include "game/main/StageStart.h"

#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/meta/MetaSettings.h"
#include "game/save/GameSave.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

namespace velmora {

namespace {

constexpr float kFirstWaveDelay = 1.0f;
constexpr float kEndStageDelay = 0.5f;
constexpr const char* kHudSheet = "sprites/ingame-hud.plist";
constexpr const char* kStageAssets = "gameScene.common.assets.plist";

// The art of the stage's own asset group ("<world>_level_<stage>" of the
// stage scene's asset list): its comic and dialogue sheets and animations.
void loadStageGroup(const std::string& world, int stage) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(kStageAssets).empty()) return;
    const engine::ValueMap assets = files->getValueMapFromFile(kStageAssets);
    const auto group = assets.find(world + "_level_" + std::to_string(stage));
    if (group == assets.end() || group->second.getType() != engine::Value::Type::MAP) return;
    const engine::ValueMap& entry = group->second.asValueMap();
    const auto keys = [&entry](const char* name) {
        std::vector<std::string> out;
        const auto found = entry.find(name);
        if (found == entry.end() || found->second.getType() != engine::Value::Type::MAP) return out;
        for (const auto& [key, value] : found->second.asValueMap()) out.push_back(key);
        return out;
    };
    for (const std::string& sheet : keys("textures")) {
        const std::string path = "sprites/" + sheet;
        if (!files->fullPathForFilename(path).empty()) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
        }
    }
    for (const std::string& file : keys("animations")) GVUtils::loadAnimationFile(file);
}

}  // namespace

engine::Scene* makeStageScene(const std::string& world, int stage, const std::string& endStage) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* folder : {"levels", "maps", "animations", "sprites"}) {
        files->addSearchPath(files->fullPathForFilename(folder));
    }
    MetaSettings::loadFromBundle();
    const std::string sheet = "sprites/" + world + "-units.plist";
    if (!files->fullPathForFilename(sheet).empty()) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    // Until asset groups preload a stage's art, every unit's animation file
    // is loaded up front.
    for (const auto& [name, definition] : GameSettings::getInstance()->unitsSettings) {
        if (definition.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& record = definition.asValueMap();
        const auto animations = record.find("animations");
        if (animations == record.end() || animations->second.getType() != engine::Value::Type::MAP) {
            continue;
        }
        const engine::ValueMap& entry = animations->second.asValueMap();
        const auto file = entry.find("animations_file");
        if (file != entry.end()) GVUtils::loadAnimationFile(file->second.asString());
    }
    // Every tower carries the arrow that marks its power ready; its skeleton
    // is drawn from the HUD's sheet.
    if (!files->fullPathForFilename(kHudSheet).empty()) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kHudSheet);
    }
    GVUtils::loadAnimationFile("ability_arrow_animations.plist");
    loadStageGroup(world, stage);
    GVGameplayScene* scene = GVGameplayScene::createForStage(world, stage, {});
    if (scene == nullptr) return nullptr;
    // A stage that opens on its intro comic waits for the player, who calls
    // the first wave once the comic and its dialogue have gone.
    if (scene->getChildByName("GVComicIntro") != nullptr) return scene;
    scene->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFirstWaveDelay),
        engine::CallFunc::create([scene] { scene->launchNextWave(); }), nullptr));
    if (endStage == "lose" || endStage == "win") {
        const bool lose = endStage == "lose";
        scene->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFirstWaveDelay + kEndStageDelay),
            engine::CallFunc::create([scene, lose] {
                if (lose) {
                    scene->updateLives(-scene->getLives(), 0.0f, false);
                } else {
                    scene->winStage();
                }
            }),
            nullptr));
    }
    return scene;
}

void loadSaveSlot(int slot) {
    GameSave* save = GameSave::getInstance();
    save->setCurrentSlot(slot);
    save->load();
}

}  // namespace velmora
