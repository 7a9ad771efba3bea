#include "game/main/StageStart.h"

#include <memory>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/meta/CardManager.h"
#include "game/meta/MetaSettings.h"
#include "game/save/GameSave.h"
#include "game/screens/saves/AlertPresenter.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVAssets.h"
#include "game/uikit/GVUtils.h"

namespace velmora {

namespace {

constexpr float kFirstWaveDelay = 1.0f;
constexpr float kEndStageDelay = 0.5f;
constexpr const char* kEndOncePlayingKey = "end_stage_once_playing";
constexpr const char* kHudSheet = "ingame-hud.plist";
constexpr const char* kStageAssets = "gameScene.common.assets.plist";
// The hero of a player who has equipped none, as the loading scene has it.
constexpr const char* kDefaultHero = "card_epic_mad_marc";

}  // namespace

engine::Scene* makeStageScene(const std::string& world, int stage, const std::string& endStage) {
    // No title screen came first to install it: what the saves have to tell
    // (a failed save, say) shows on the stage and the scenes after it.
    alert_presenter::install();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* folder : {"levels", "maps", "animations", "sprites"}) {
        files->addSearchPath(files->fullPathForFilename(folder));
    }
    MetaSettings::loadFromBundle();
    const std::string sheet = world + "-units.plist";
    if (!files->fullPathForFilename(sheet).empty()) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    // Every tower carries the arrow that marks its power ready; its skeleton
    // is drawn from the HUD's sheet.
    if (!files->fullPathForFilename(kHudSheet).empty()) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kHudSheet);
    }
    GVUtils::loadAnimationFile("ability_arrow_animations.plist");
    // The art of every stage, the world's common art (its props among it)
    // and the stage's own group (its comic and dialogue sheets), as the
    // loading scene loads them before one of its stages.
    const engine::ValueMap assets = files->getValueMapFromFile(files->fullPathForFilename(kStageAssets));
    for (const std::string& group :
         {std::string("common"), "common_" + world, world + "_level_" + std::to_string(stage)}) {
        if (assets.count(group) != 0) GVAssets::loadAssetGroup(kStageAssets, group);
    }
    // The hero's card group too (its big portrait, which the victory's row
    // of cards shows), as the loading scene loads it.
    const std::string hero = CardManager::getInstance()->getEquippedHero();
    GVAssets::loadAssetSubgroup(kStageAssets, hero.empty() ? kDefaultHero : hero, "cards");
    // A unit the groups leave out still gets its animations; after the
    // groups, so that the frames they name are in the cache by then.
    GVAssets::loadAnimationFilesOf(GameSettings::getInstance()->unitsSettings);
    GVGameplayScene* scene = GVGameplayScene::createForStage(world, stage, {});
    if (scene == nullptr) return nullptr;
    // A stage that opens on its intro comic waits for the player, who calls
    // the first wave once the comic and its dialogue have gone.
    if (scene->getChildByName("GVComicIntro") != nullptr) {
        scheduleStageEndOncePlaying(scene, endStage);
        return scene;
    }
    scene->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFirstWaveDelay), engine::CallFunc::create([scene] {
            // On the teaching stage (known once its level has loaded) the
            // lessons ask for the call.
            if (!scene->isTutorial()) scene->launchNextWave();
        }),
        nullptr));
    scheduleStageEnd(scene, endStage);
    return scene;
}

bool runningStageFailedToLoad() {
    const auto* stage =
        dynamic_cast<const GVGameplayScene*>(engine::Director::getInstance()->getRunningScene());
    // A started stage without its entities layer is one whose load failed.
    return stage != nullptr && stage->isStageStarted() && stage->getLayerEntities() == nullptr;
}

void scheduleStageEnd(GVGameplayScene* scene, const std::string& endStage) {
    if (scene == nullptr || (endStage != "lose" && endStage != "win")) return;
    const bool lose = endStage == "lose";
    scene->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFirstWaveDelay + kEndStageDelay), engine::CallFunc::create([scene, lose] {
            if (lose) {
                scene->updateLives(-scene->getLives(), 0.0f, false);
            } else {
                scene->winStage();
            }
        }),
        nullptr));
}

void scheduleStageEndOncePlaying(GVGameplayScene* scene, const std::string& endStage) {
    if (scene == nullptr || (endStage != "lose" && endStage != "win")) return;
    // A stage may open on a comic or a dialogue; its clock starts with play.
    auto started = std::make_shared<bool>(false);
    scene->schedule(
        [scene, endStage, started](float) {
            if (*started || !scene->isPlaying()) return;
            *started = true;
            scheduleStageEnd(scene, endStage);
        },
        0.1f, kEndOncePlayingKey);
}

void loadSaveSlot(int slot) {
    GameSave* save = GameSave::getInstance();
    save->setCurrentSlot(slot);
    save->load();
}

}  // namespace velmora
