// The gameplay scene's initialisation and the stage start: boosters, the
// world with its layers and camera, the level, colour grading, lives and
// the start of play.
#include <algorithm>
#include <set>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TMXLayer.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/core/PanZoomLayer.h"
#include "game/gameplay/GVComicIntro.h"
#include "game/gameplay/GVGameplayDialogueHost.h"
#include "game/gameplay/GVGameplayNewCardHost.h"
#include "game/gameplay/GVGameplayRewardsHost.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/gameplay/GVStageServices.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/LayerBoosters.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVStageLayers.h"
#include "game/meta/Bridges.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/powers/BotController.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVLayerArmies.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr float kDragLineLength = 1225.0f;
constexpr const char* kDragLineImage = "unit_drag_discontinue_line.png";

// Missing art is reported once per image, however often a stage asks.
void logMissingArtOnce(const std::string& image, const char* what) {
    static std::set<std::string> reported;
    if (reported.insert(image).second) {
        engine::log("Gameplay: no %s image \"%s\"", what, image.c_str());
    }
}

engine::Sprite* createArtSprite(const std::string& image, const char* what) {
    if (engine::FileUtils::getInstance()->fullPathForFilename(image).empty()) {
        logMissingArtOnce(image, what);
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::create(image);
    if (sprite == nullptr) logMissingArtOnce(image, what);
    return sprite;
}

// One dash of the drag line: a frame of the lessons' sheet, which every
// stage loads, or else a picture of its own.
engine::Sprite* createDragLineDash() {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kDragLineImage) != nullptr) {
        return engine::Sprite::createWithSpriteFrameName(kDragLineImage);
    }
    return createArtSprite(kDragLineImage, "drag line");
}

constexpr int kOpeningDoorsZOrder = 120;

// Narrow screens start zoomed in so that the stage fills their height; the
// starting zoom is the smallest and 1.4 times it (or 1.4) the largest.
void configureCamera(PanZoomLayer* camera) {
    constexpr float kDesignRatio = 1.78f;
    float start = 1.0f;
    float largest = 1.4f;
    if (const engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        const engine::Size frame = view->getFrameSize();
        const float ratio = frame.height > 0.0f ? frame.width / frame.height : kDesignRatio;
        if (ratio < kDesignRatio) {
            start = kDesignRatio / ratio;
            largest = 1.4f * start;
        } else {
            start = std::max(1.0f, view->getDesignResolutionSize().height / 600.0f);
        }
    }
    camera->setScale(start);
    camera->setMaxScale(largest);
    camera->setMinScale(start);
    camera->setPanBoundsRect(engine::Rect(-540.0f, -300.0f, 1080.0f, 600.0f));
}

// The per-card booster effects whose timers run for the hero and the deck;
// a running global health booster is active in every stage, free.
void enableStageBoosters() {
    GameBoosters* boosters = GameBoosters::getInstance();
    CardManager* cards = CardManager::getInstance();
    boosters->clearStageBoosters();
    boosters->enableStageBoosters(cards->getEquippedHeroUnit());
    for (const Value& card : cards->getDeck()) boosters->enableStageBoosters(card.asString());
    if (!boosters->getRemainingTimeText("units_hp").empty()) {
        boosters->markBoosterFree("units_hp");
        boosters->setActiveBooster("units_hp", 1);
    }
}

}  // namespace

bool GVGameplayScene::init(const std::string& world, int stage, const ValueMap& challenge,
                           bool openDoor, bool restart) {
    if (!engine::Scene::init()) return false;
    setName("gameplay_scene");
    GameSettings::getInstance()->prepareForLevel();
    GVGameplayDialogueHost::install();
    GVGameplayNewCardHost::install();
    GVGameplayRewardsHost::install();
    GameTutorial::getInstance()->reset();
    GameTutorialTowerSkill::getInstance()->reset();
    GVPowerController::setDiscardReady(true);
    // Arriving through the gate doors: they open over the stage.
    if (openDoor) {
        if (auto* doors = GVLoadingLayer::create(kSceneNone, kSceneNone, {}, false, true)) {
            addChild(doors, kOpeningDoorsZOrder);
        }
    }
    worldName = world;
    stageIndex = stage;
    challengeData = challenge;
    // The boosters the player picked stay active until the stage start
    // consumes them; the per-card effects are this stage's own.
    enableStageBoosters();
    // Card levels read the running stage's challenge, which may cap them.
    CardManager::setChallengeDataSource([] {
        auto* running = dynamic_cast<GVGameplayScene*>(engine::Director::getInstance()->getRunningScene());
        return running != nullptr ? running->getChallengeData() : ValueMap{};
    });
    // A won stage's prizes read the stage that was played.
    GameCampaign::setRunningStageSource([]() -> std::optional<GameCampaign::RunningStage> {
        auto* running = dynamic_cast<GVGameplayScene*>(engine::Director::getInstance()->getRunningScene());
        if (running == nullptr) return std::nullopt;
        GameCampaign::RunningStage played{running->getBoosterXpMultiplier(), running->getChallengeData(),
                                          running->isHarpoonersHint(), ""};
        if (GVPowerCard* hero = running->getHeroCard()) played.heroCard = hero->getPowerId();
        return played;
    });
    installQuestHooks();
    playing = true;
    // A pop-up torn down with the previous stage never closed itself.
    GVNotificationController::getInstance()->setTooltipOpen(false);
    playIntro = !restart;
    stageBoosterActive = false;
    stageStarted = false;
    if (challenge.find("challenge_id") == challenge.end() && world == "wasteland" && stage == 3 &&
        !CardManager::getInstance()->isCardUnlocked("tactic_harpooners")) {
        harpoonersHint = true;
    }
    registerInput();
    return true;
}

void GVGameplayScene::onExit() {
    // The screen may sleep once the stage has gone. The layers may be gone
    // already, so this does not go through the entities layer, whose switch
    // lets the screen sleep at any time anyway.
    engine::Device::setKeepScreenOn(false);
    GVStageServices::uninstall(this);
    GVScene::onExit();
}

void GVGameplayScene::onEnterTransitionDidFinish() {
    GVScene::onEnterTransitionDidFinish();
    // A scene made without a stage (tests, tools) has nothing to build.
    if (!worldName.empty() && !stageStarted) startStage();
}

void GVGameplayScene::startStage() {
    // Input starts from this scene alone: no view of the screen before it
    // keeps the focus.
    GVFocusController* focus = GVFocusController::getInstance();
    focus->reset();
    focus->setRootView("idle", this, nullptr, true);
    // The first stage of the campaign is played without boosters.
    if (!(worldName == "wasteland" && stageIndex == 1)) {
        GameBoosters* boosters = GameBoosters::getInstance();
        // The scene presents the main boosters before play begins.
        stageBoosterActive = !boosters->getActiveMainBoosters().empty();
        // The boosters' multipliers land on this stage, and on no other later.
        GameBoosters::setStageTarget({[this](float value) { boosterXpMultiplier = value; },
                                      [this](float value) { boosterEnemyDamageMultiplier = value; }});
        boosters->applyActiveBoosters();
        GameBoosters::setStageTarget({});
        // The show at the level's start presents the boosters that were paid.
        LayerBoosters::setStageBoosters(boosters->getActiveBoosters());
    }
    // A raise of the last waves' gold belongs to the stage that earned it.
    CardManager::getInstance()->resetGoldAmountMultiplier();

    setStageStarted(true);
    nearTowerPick = true;
    // Skills, bullets and modifiers reach this stage's units and level from
    // here on; the scene takes the services back when it goes.
    GVStageServices::install(this);
    applyColorGrading(0);

    worldContainer = engine::Layer::create();
    worldContainer->setAnchorPoint(engine::Vec2::ZERO);
    worldContainer->setPosition(-540.0f, -300.0f);
    const std::string mapName =
        worldName + "_campaign_stage_" + std::to_string(stageIndex) + ".tmx";
    tileMap = engine::TMXTiledMap::create(mapName);
    if (tileMap != nullptr) {
        worldContainer->addChild(tileMap, tileMap->getLocalZOrder());
    } else {
        engine::log("Stage %s %d: no tile map \"%s\"", worldName.c_str(), stageIndex,
                    mapName.c_str());
    }
    layerBackground = GVLayerBackground::create();
    if (layerBackground) worldContainer->addChild(layerBackground, 1);
    layerDecals = GVLayerDecals::create();
    if (layerDecals) worldContainer->addChild(layerDecals, 2);
    // The level load places the wave flags on this layer.
    layerIngameGUI = GVLayerIngameGUI::create();
    if (layerIngameGUI) worldContainer->addChild(layerIngameGUI, 5);
    layerTop = GVLayerTop::create();
    if (layerTop) worldContainer->addChild(layerTop, 4);
    // The HUD keeps lives, gold and oil; the level pays its starting amounts
    // into it, so it comes before the level.
    if (layerGUI == nullptr) {
        layerGUI = GVLayerGUI::create();
        addChild(layerGUI, 6);
    }

    panZoomLayer = PanZoomLayer::create();
    addChild(panZoomLayer);
    configureCamera(panZoomLayer);

    GVLayerEntities* entities = GVLayerArmies::create();
    layerEntities = entities;
    if (entities == nullptr || tileMap == nullptr ||
        !entities->loadLevel(worldName, stageIndex)) {
        engine::log("Stage %s %d could not be loaded", worldName.c_str(), stageIndex);
        layerEntities = nullptr;
        playing = false;
        panZoomLayer->addChild(worldContainer, 0);
        return;
    }
    worldContainer->addChild(entities, 3);
    panZoomLayer->addChild(worldContainer, 0);
    panZoomLayer->setPositionInBounds(panZoomLayer->getPositionX(), panZoomLayer->getPositionY());

    applyColorGradingToMap();
    if (layerGUI != nullptr && layerGUI->getGameHud() != nullptr) {
        layerGUI->getGameHud()->startIncome(getGoldCooldown(), getOilCooldown());
    }
    if (!challengeMode.empty()) playIntro = false;
    // The hand is dealt once the level has set the challenge mode its
    // cards follow.
    if (layerGUI) layerGUI->createPowerController(challengeData);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->fullPathForFilename("comics_settings.plist").empty()) {
        ValueMap comics = files->getValueMapFromFile("comics_settings.plist");
        const auto entry = comics.find(worldName + "_level" + std::to_string(stageIndex));
        if (entry != comics.end() && entry->second.getType() == Value::Type::MAP) {
            levelComic = entry->second.asValueMap();
        }
    }
    // The intro comic starts the level when it ends.
    GVComicIntro* intro = nullptr;
    if (playIntro && !levelComic.empty() && levelComic["intro"].getType() == Value::Type::MAP) {
        intro = GVComicIntro::create(levelComic["intro"].asValueMap());
        if (intro != nullptr) addChild(intro, 10);
    }
    const bool introComic = intro != nullptr;

    scheduleUpdate();

    if (!challengeMode.empty()) setTutorial(false);
    updateLives(engine::truncateSaturating<int>(boosterLivesMultiplier * static_cast<float>(startingLives())),
                0.0f, false);

    // allWavesSpawned stays as the load left it: a level without waves has
    // spawned them all already and may end at once.
    updateWaveCounter(0);
    layerEntities->createHero();
    if (tutorial) {
        tutorialStage_ = std::make_unique<GVGameplayTutorialStage>(this);
        GameTutorial::getInstance()->setStage(tutorialStage_.get());
        GameTutorial::getInstance()->initTutorial();
    }
    layerEntities->playPreBattleMusic();

    if (!introCutscene && !introComic) startLevel();
    layerEntities->runOnLevelStart();
    buildDragLine();
    reportStageStart();
    // The comic and the cutscene set the state when they hand over.
    if (!introComic && !introCutscene) cSetGuiState("idle");
    // A start dialogue already up lost its focus view to that state.
    if (dialogueShowing) DialogueSystem::getInstance()->refocus();
    // An alert the loading screen carried over shows on the stage.
    if (isVersionAlertPending()) {
        addVersionAlert();
    } else if (isCloudAlertPending()) {
        addCloudAlert();
    }
}

void GVGameplayScene::reportStageStart() {
    const int playerLevel = GameCurrencies::getInstance()->getLevelInfo()["lvl"].asInt();
    GVPowerController* hand = layerGUI != nullptr ? layerGUI->getPowerController() : nullptr;
    BridgeAnalytics::getInstance()->logLevelStart(worldName, stageIndex, playerLevel, challengeMode,
                                                  hand != nullptr ? hand->getAverageCardLevel() : 0.0f);
}

engine::Node* GVGameplayScene::createBotPlayer() { return BotController::create({}); }

int GVGameplayScene::startingLives() const {
    if (challengeMode.empty()) return 10;
    const auto lives = challengeData.find("challenge_lives");
    if (lives != challengeData.end() && lives->second.getType() != Value::Type::NONE) {
        return lives->second.asInt();
    }
    return GameChallenges::getInstance()->getDefaultLives();
}

void GVGameplayScene::setLevelDialogues(const ValueMap& dialogues) {
    levelDialogues = dialogues;
    startDialoguePending = dialogues.find("start_level") != dialogues.end();
}

void GVGameplayScene::startLevel() {
    if (startDialoguePending) {
        startDialoguePending = false;
        const Value& lines = levelDialogues["start_level"];
        const engine::ValueVector dialogue = lines.getType() == Value::Type::VECTOR
                                                 ? lines.asValueVector()
                                                 : engine::ValueVector{};
        DialogueSystem::getInstance()->startDialogue(
            dialogue, true,
            [self = self_] {
                if (*self) (*self)->startLevel();
            },
            levelDialogues["start_level_delay"].asFloat());
        return;
    }
    if (layerGUI) layerGUI->showBuildBanner();
    if (tutorial) {
        GameTutorial::getInstance()->startTutorial();
    } else {
        enableAllPowerCards();
    }
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { showWaveFlags(0.0f); }), nullptr));
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] {
                                           if (layerGUI) layerGUI->showHud();
                                       }),
                                       nullptr));
    if (stageBoosterActive) {
        // No touch reaches the stage until the boosters' show has begun.
        if (engine::Node* cover = QMCoverLayerTutorial::create()) {
            cover->setName(kBoosterCoverName);
            addChild(cover, 7);
        }
        runAction(engine::Sequence::create(
            engine::DelayTime::create(1.5f),
            engine::CallFunc::create([this] {
                if (engine::Node* cover = getChildByName(kBoosterCoverName)) {
                    cover->removeFromParentAndCleanup(true);
                }
                showActivedBoosters();
            }),
            nullptr));
    } else {
        queueTips(1, "onBases");
    }
}

void GVGameplayScene::enableAllPowerCards() {
    GVPowerController* controller = layerGUI ? layerGUI->getPowerController() : nullptr;
    if (controller == nullptr) return;
    for (GVPowerCard* card : controller->getCards()) {
        card->setUsable(true);
    }
}

void GVGameplayScene::unlockAllCards() {
    if (GVPowerController* controller = layerGUI ? layerGUI->getPowerController() : nullptr) {
        controller->unlockAllCards();
    }
}

void GVGameplayScene::unlockCard(const std::string& cardId) {
    if (GVPowerController* controller = layerGUI ? layerGUI->getPowerController() : nullptr) {
        controller->unlockCard(cardId);
    }
}

void GVGameplayScene::applyColorGrading(int weather) {
    // Row 0, the plain weather, and any unknown weather grade through the
    // identity table.
    static const char* const kImages[][2] = {
        {"lut_normal.png", "lut_normal.png"},
        {"wasteland_night_units.png", "wasteland_night_background.png"},
        {"wasteland_dawn_units.png", "wasteland_dawn_background.png"},
        {"wasteland_rain_units.png", "wasteland_rain_background.png"},
        {"wasteland_sandstorm_units.png", "wasteland_sandstorm_background.png"},
        {"swamp_fog_units.png", "swamp_fog_background.png"},
        {"swamp_night_units.png", "swamp_night_background.png"},
        {"swamp_rain_units.png", "swamp_rain_background.png"},
        {"overgrown_night_units.png", "overgrown_night_background.png"},
    };
    weatherType = weather;
    const int row = weather >= 0 && weather <= 8 ? weather : 0;
    engine::safeRelease(unitsLut);
    unitsLut = nullptr;
    engine::safeRelease(backgroundLut);
    backgroundLut = nullptr;
    unitsLut = createArtSprite(kImages[row][0], "colour look-up");
    if (unitsLut) unitsLut->retain();
    backgroundLut = createArtSprite(kImages[row][1], "colour look-up");
    if (backgroundLut) backgroundLut->retain();
}

void GVGameplayScene::applyColorGradingToMap() {
    if (tileMap == nullptr || backgroundLut == nullptr) return;
    for (engine::Node* child : tileMap->getChildren()) {
        auto* layer = dynamic_cast<engine::TMXLayer*>(child);
        if (layer == nullptr) continue;
        engine::backend::ProgramState* state = GVUtils::createColorGradingState(backgroundLut);
        if (state == nullptr) return;
        layer->setProgramState(state);
        state->release();
    }
}

void GVGameplayScene::buildDragLine() {
    if (layerTop == nullptr || dragLine != nullptr) return;
    engine::Sprite* probe = createDragLineDash();
    if (probe == nullptr) return;
    const engine::Size piece = probe->getContentSize();
    if (piece.width <= 0.0f) return;
    engine::Node* dashes = engine::Node::create();
    for (int i = 0; static_cast<float>(i) * piece.width < kDragLineLength; ++i) {
        engine::Sprite* dash = i == 0 ? probe : createDragLineDash();
        if (dash == nullptr) break;
        dash->setAnchorPoint(engine::Vec2::ZERO);
        dash->setPosition(static_cast<float>(i) * piece.width, piece.height * 0.5f);
        dashes->addChild(dash);
    }
    engine::ClippingNode* clip = engine::ClippingNode::create();
    clip->setContentSize(engine::Size(kDragLineLength, piece.height));
    clip->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    clip->setPosition(0.0f, 300.0f);
    clip->addChild(dashes);
    // Only the length the line is shown at lets its dashes through; the
    // stencil is redrawn at every show.
    engine::DrawNode* stencil = engine::DrawNode::create();
    stencil->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    clip->setStencil(stencil);
    clip->setVisible(false);
    layerTop->addChild(clip);
    dragLine = clip;
}

GVGameplayScene::TutorialState GVGameplayScene::getTutorialState() const {
    TutorialState state;
    const GameTutorial* lessons = GameTutorial::getInstance();
    state.active = tutorial && lessons->isActive();
    if (state.active) {
        state.step = lessons->getStep();
        state.waitingForPointer = lessons->isWaitingModeSwitch();
        state.waitingBackOrIdle = lessons->isWaitingBackOrIdle();
        state.waitingForZoomOrBack = lessons->isWaitingInZoomLesson();
    }
    // The tower-skill lesson runs on any stage but the first.
    const GameTutorialTowerSkill* skillLesson = GameTutorialTowerSkill::getInstance();
    state.skillTutorialActive = skillLesson->isActive();
    state.skillTutorialCovering = skillLesson->isCoverShown();
    return state;
}
