// Lives, the win and the loss of a stage, and the end-of-stage menu.
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVGameplayActions.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/hud/MenuEndGame.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/core/PanZoomLayer.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/towers/GVTower.h"

using engine::Value;

namespace {

// Mended: a ready tower's arrow, the ability lesson's last mark, stood over its tower behind the end-of-stage menu.
void hideAbilityArrows(GVLayerEntities* entities) {
    if (entities == nullptr) return;
    for (GVTower* tower : entities->getTowers()) {
        if (GVGameObject* arrow = tower->getAbilityArrow()) arrow->setVisible(false);
    }
}

}  // namespace

void GVGameplayScene::playStageSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

void GVGameplayScene::stopStageSounds() {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->stopAllSounds();
    }
}

int GVGameplayScene::getLives() const { return layerGUI != nullptr ? layerGUI->getLives() : 0; }

void GVGameplayScene::updateLives(int delta, float delay, bool forceLose) {
    // Once the stage is over its result stands: an enemy that escapes
    // during the end menu takes nothing and loses nothing.
    if (layerGUI == nullptr || gameOver) return;
    if (delta >= 1) {
        layerGUI->addLives(delta);
    } else {
        if (layerGUI->getLives() < 1) return;
        layerGUI->addLives(delta);
        if (delta < 0) playStageSound("loose_life_sound");
    }
    if (layerGUI->getLives() >= 1 && !forceLose) return;

    layerGUI->addLives(-layerGUI->getLives());
    stopStageSounds();
    playing = false;
    setGameOver(true);
    hideAbilityArrows(layerEntities);
    layerGUI->hideHud();
    getEventDispatcher()->dispatchCustomEvent("vl_failed_stage");
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { showEndGameMenu(); }),
                                       nullptr));
}

int GVGameplayScene::computeStars() const {
    const int lives = getLives();
    const engine::ValueMap config = GameCampaign::getInstance()->getStarsConfig();
    if (lives >= engine::valueAt(config, "lives_three_stars").asInt()) return 3;
    if (lives >= engine::valueAt(config, "lives_two_stars").asInt()) return 2;
    return lives > 0 ? 1 : 0;
}

void GVGameplayScene::winStage() {
    if (gameOver || winHeld) return;
    stopStageSounds();
    playing = false;
    setGameOver(true);
    hideAbilityArrows(layerEntities);
    if (layerGUI) layerGUI->hideHud();
    if (layerEntities) layerEntities->onStageWon();
    // The menu comes on the next tick, after the result events below.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.0f),
                                       engine::CallFunc::create([this] { showEndGameMenu(); }),
                                       nullptr));

    engine::EventDispatcher* events = getEventDispatcher();
    int stage = stageIndex;
    events->dispatchCustomEvent("vl_win_stage", &stage);
    int towers = layerEntities ? static_cast<int>(layerEntities->getTowers().size()) : 0;
    events->dispatchCustomEvent("vl_event_win_with_towers", &towers);
    int gold = getGold();
    events->dispatchCustomEvent("vl_event_spare_junk", &gold);
    int oil = getOil();
    events->dispatchCustomEvent("vl_event_spare_oil", &oil);

    const int storedStars = GameCampaign::getInstance()->getStageStars(worldName, stageIndex);
    if (storedStars <= 2 && computeStars() == 3) {
        int one = 1;
        events->dispatchCustomEvent("vl_event_win_stage_perfect", &one);
    } else {
        events->dispatchCustomEvent("vl_event_win_stage_not_perfect");
    }

    const auto challengeId = challengeData.find("challenge_id");
    if (challengeId == challengeData.end() ||
        challengeId->second.getType() == Value::Type::NONE) {
        return;
    }
    engine::EventDispatcher* directorEvents =
        engine::Director::getInstance()->getEventDispatcher();
    int one = 1;
    directorEvents->dispatchCustomEvent("win_mission", &one);
    if (GameChallenges::getInstance()->getChallengeResult(worldName,
                                                          challengeId->second.asInt()) == 0) {
        int all = 1;
        directorEvents->dispatchCustomEvent("win_all_missions", &all);
    }
}

void GVGameplayScene::showEndGameMenu() {
    // Mends a lesson left running over the end menu: its cover and bubble lay above the menu
    // and its cover swallowed the menu's taps.
    if (tutorialStage_) tutorialStage_->endLessons();
    MenuEndGame* menu = MenuEndGame::create();
    if (menu != nullptr) addToGuiLayer(menu, 0);
    closeInGameMenus();
}

GVGameplayScene* GVGameplayScene::createForRestart(const GVGameplayScene& running) {
    GVGameplayScene* next = engine::initAndAutorelease(new GVGameplayScene(), [&](GVGameplayScene* scene) {
        return scene->init(running.worldName, running.stageIndex, running.challengeData, false,
                           true);
    });
    if (next != nullptr) next->setBotMode(running.isBotMode());
    return next;
}

engine::Scene* GVGameplayScene::createRestart() const { return createForRestart(*this); }

engine::ValueMap GVGameplayScene::getStageParams() const {
    return {{"world", Value(worldName)}, {"level", Value(stageIndex)}};
}

void GVGameplayScene::addToGuiLayer(engine::Node* node, int zOrder) {
    if (node == nullptr) return;
    if (layerGUI != nullptr) {
        layerGUI->addChild(node, zOrder);
    } else {
        addChild(node, 7 + zOrder);
    }
}

void GVGameplayScene::closeInGameMenus() {
    // A glide of the camera ends here; the camera still takes touches (a
    // lock would leave the map frozen after any tap on it).
    if (panZoomLayer != nullptr) panZoomLayer->stopAllActions();
    // The next-wave button's call is taken back: a first tap armed it.
    if (layerGUI != nullptr) layerGUI->resetNextWaveButton();
    resetWaveFlags();
    hideQuickMenu();
    closeTowerMenu();
    // The info bar goes with the selection it describes.
    setSelectedObject(nullptr);
    GVGameplayActions::getInstance()->cancelAction(true);
}
