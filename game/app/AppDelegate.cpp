#include "game/app/AppDelegate.h"

#include <cstdlib>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLViewImpl.h"
#include "game/app/AppResolution.h"
#include "game/app/RestoreContent.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVNotificationController.h"
#include "game/meta/CardManager.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameNotifications.h"
#include "game/meta/GameRewards.h"
#include "game/meta/GameShopDeals.h"
#include "game/meta/GameWorlds.h"
#include "game/meta/MetaSettings.h"
#include "game/meta/QuestSystem.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/save/GVSaveFiles.h"
#include "game/save/GVUserAge.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/GVLoadingScene.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/saves/SaveSlotsMenu.h"
#include "game/services/LocalNotifications.h"
#include "game/services/ServicesController.h"
#include "game/settings/SettingsSupport.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVAssetGroups.h"
#include "game/uikit/GVAssets.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/GVSplashVideo.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "system/foundation/Bundle.h"
#include "system/uikit/Host.h"

namespace {

constexpr int kCloudSaveService = 3;

// Which of the screens whose cards hide stats is running: the map's screens
// hide those of a definition's "deck_info", a stage those of its "card_info".
settings::SceneKind runningSceneKind() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (dynamic_cast<MapScene*>(running) != nullptr) return settings::SceneKind::Map;
    if (dynamic_cast<GVGameplayScene*>(running) != nullptr) return settings::SceneKind::Gameplay;
    return settings::SceneKind::Other;
}

// Records one asset group of the title screen's list for the loading scene.
void registerTitleGroup(const char* assetKey) {
    GVAssetGroups::getInstance()->getGroups().push_back(engine::Value(engine::ValueMap{
        {"plist", engine::Value("mainScreenScene.assets.plist")},
        {"asset_key", engine::Value(assetKey)},
        {"vector_keys", engine::Value(engine::ValueVector())},
        {"group_key", engine::Value("")},
        {"group", engine::Value("")},
    }));
}

void dispatch(const char* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

// The save game reads and writes the slot sections of the systems made so
// far: all of them are made before a slot is touched. A new game resets
// them in this order: the currencies, then the cards, then the others.
void makeSavedSystems() {
    GameCurrencies::getInstance();
    CardManager::getInstance();
    GameCampaign::getInstance();
    GameWorlds::getInstance();
    GameChallenges::getInstance();
    QuestSystem::getInstance();
    DailyGiftSystem::getInstance();
    GameShopDeals::getInstance();
    GVNotificationController::getInstance();
    GameDifficulty::getInstance();
    GameBoosters::getInstance();
}

}  // namespace

AppDelegate::DesignResolution AppDelegate::designResolutionFor(float frameWidth,
                                                               float frameHeight) {
    // Nearly square screens show the whole design; wider ones keep its
    // width and show more or less of its height. Both give 1068 x 600.
    const int height = static_cast<int>(gvDesignResolutionSize.height);
    if (frameHeight > 0.0f && frameWidth / frameHeight < 1.1f) {
        return {static_cast<float>(static_cast<int>(height * 1.78f)), static_cast<float>(height),
                static_cast<int>(engine::GLView::ResolutionPolicy::SHOW_ALL)};
    }
    return {static_cast<float>(static_cast<int>(gvDesignResolutionSize.width)),
            static_cast<float>(height),
            static_cast<int>(engine::GLView::ResolutionPolicy::FIXED_WIDTH)};
}

bool AppDelegate::wantsSplash(bool headless) {
    return !headless && std::getenv("SKIP_SPLASH") == nullptr;
}

void AppDelegate::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8, 0});
}

bool AppDelegate::applicationDidFinishLaunching() {
    launchTrace_.clear();
    showedSplash_ = false;

    GVPlatform::setupDeviceInfo();
    GVPlatform::registerDeviceValues("default", 1, 1, 1, 1);
    trace("GVPlatform");

    makeSavedSystems();
    MapScene::installLessonLink();
    // The map's props are common objects, which the stage's library makes.
    MapScene::setPropMaker(
        [](const engine::ValueMap& definition, const engine::Vec2& position) -> engine::Node* {
            return GVCommonObjectFactory::getInstance()->createObject(definition, position,
                                                                      nullptr, nullptr);
        });
    settings::setSceneKindProbe(runningSceneKind);
    // A save killed in the middle of its write left its temporary file; the
    // slot itself is whole (the write renames into place or not at all).
    GVSaveFiles::removeStaleSlotTemporaries(SaveSlotsMenu::kSlotCount);
    // The options are read before the sound engine exists; the second read
    // below applies them to it.
    GameSave::getInstance()->loadConfig(true);
    trace("GameSave");

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = engine::GLViewImpl::create("velmora");
        if (view != nullptr) director->setOpenGLView(view);
    }
    trace("GLView");

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);
    trace("Director");

    if (view != nullptr) {
        const engine::Size frame = view->getFrameSize();
        const DesignResolution design = designResolutionFor(frame.width, frame.height);
        view->setDesignResolutionSize(design.width, design.height,
                                      static_cast<engine::GLView::ResolutionPolicy>(design.policy));
    }
    trace("DesignResolution");

    GVAssetGroups* groups = GVAssetGroups::getInstance();
    groups->setupResolution();
    // The scale stays 2 without the folder: its sheets are missing then, and
    // the log says why.
    if (fnd::Bundle::mainBundle().pathForResource(GVAssetGroups::kSpriteRoot, "").empty()) {
        engine::log("AppDelegate: error: the sprite folder \"%s\" is missing from the bundle",
                    GVAssetGroups::kSpriteRoot);
    }
    groups->setupSearchPaths();
    groups->setupShaders();
    trace("GVAssetGroups");

    GVGameSoundEngine::getInstance();
    GameSave::getInstance()->loadConfig(false);
    trace("GVGameSoundEngine");

    GVFocusController::getInstance();
    trace("GVFocusController");

    ServicesController* services = ServicesController::getInstance();
    if (services->getService(kCloudSaveService) == nullptr) services->createServices();
    trace("ServicesController");

    cancelAllLocalNotifications();
    trace("NotificationManager");

    GameRewards::getInstance();
    trace("GameRewards");

    GVUserAgeGate::getInstance();
    trace("GVUserAgeGate");

    // The campaign's worlds, prizes and boosters, which the map and the
    // stages read. Taken before the seed: drawing the first daily gifts must
    // not move a seeded run's draws.
    MetaSettings::loadFromBundle();
    // A seed given to the program makes the run replay exactly.
    if (seed_) {
        GVUtils::seedRandom(*seed_);
    } else {
        GVUtils::seedRandomFromClock();
    }
    trace("Random");

    GVAssets::loadAssetGroup("loadingScene.assets.plist", "common");
    trace("LoadingAssets");
    // A first scene given in place of the title screen (the program's stage
    // option) means the title screen is never shown: its art would only
    // take memory from the stage, so only the splash's is loaded, and only
    // when the splash plays first.
    const uik::Host* host = uik::Host::current();
    const bool titleShown = !firstScene_;
    if (titleShown || wantsSplash(host == nullptr || host->isHeadless())) {
        registerTitleGroup("splash");
        GVAssets::loadAssetGroup("mainScreenScene.assets.plist", "splash");
    }
    trace("SplashAssets");
    if (titleShown) {
        registerTitleGroup("main_menu");
        GVAssets::loadAssetGroup("mainScreenScene.assets.plist", "main_menu");
    }
    trace("MainMenuAssets");

    registerLoadingDestinations();
    runFirstScene();
    trace("FirstScene");
    return true;
}

void AppDelegate::registerLoadingDestinations() {
    // The loading scene builds the campaign map itself.
    GVLoadingScene::setDestinationFactory(kSceneMap, nullptr);
    GVLoadingScene::setDestinationFactory(kSceneGameplay, [this](const engine::ValueMap& params) {
        auto read = [&params](const char* key) {
            const auto found = params.find(key);
            return found == params.end() ? engine::Value() : found->second;
        };
        const engine::Value challenge = read("challenge_data");
        GVGameplayScene* scene = GVGameplayScene::createForStage(
            read("world").asString(), read("level").asInt(),
            challenge.getType() == engine::Value::Type::MAP ? challenge.asValueMap()
                                                             : engine::ValueMap{},
            read("openDoor").asBool());
        if (scene == nullptr) return static_cast<GVScene*>(nullptr);
        scene->setBotMode(read("bot").asBool());
        if (stageStarted_) stageStarted_(scene);
        return static_cast<GVScene*>(scene);
    });
    RestoreContent* restore = RestoreContent::getInstance();
    MainMenu::setRestoreClient(MainMenu::RestoreClient{
        [restore] { return restore->isBusy(); },
        [restore] { restore->onMainMenuShown(); },
        [restore] { restore->applyStoredAnswer(); },
    });
}

void AppDelegate::runFirstScene() {
    const uik::Host* host = uik::Host::current();
    engine::Scene* scene = nullptr;
    if (wantsSplash(host == nullptr || host->isHeadless())) {
        GameSave::getInstance()->getConfig();
        scene = makeSplash();
        showedSplash_ = scene != nullptr;
    }
    if (scene == nullptr) scene = makeTitleScreen();
    engine::Director::getInstance()->runWithScene(scene != nullptr ? scene : engine::Scene::create());
}

engine::Scene* AppDelegate::makeSplash() {
    // The film hands over to the title screen when it ends, is skipped, or
    // cannot be played at all.
    return GVSplashVideo::create(0.0f, [this] { return makeTitleScreen(); });
}

engine::Scene* AppDelegate::makeTitleScreen() {
    if (firstScene_) {
        if (engine::Scene* scene = firstScene_()) return scene;
    }
    return MainMenu::create(false, false);
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    if (auto* loading = dynamic_cast<GVLoadingScene*>(running)) {
        loading->setInBackground(true);
    } else {
        director->stopAnimation();
    }
    GameNotifications::getInstance()->scheduleBackgroundNotifications();
    if (auto* stage = dynamic_cast<GVGameplayScene*>(running)) stage->showOptionsIfIdle();
    // The player may never come back: what is pending is written now.
    GameSave::getInstance()->save();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    if (auto* scene = dynamic_cast<GVScene*>(director->getRunningScene())) scene->onAppForeground();
    // Listeners hear of the return in the next frame, after the Director
    // has restarted.
    engine::Scheduler* scheduler = director->getScheduler();
    scheduler->performFunctionInMainThread([] { dispatch("vl_entered_foregruound"); });
    scheduler->performFunctionInMainThread([] { dispatch("ui_refresh_alerts"); });
}

void AppDelegate::applicationScreenSizeChanged(int newWidth, int newHeight) {
    screenWidth_ = newWidth;
    screenHeight_ = newHeight;
}
