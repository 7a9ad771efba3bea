#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameplayTestSupport.h"
#include "tests/support/TempDir.h"
#include "TapSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/text/Label.h"
#include "game/core/PanZoomLayer.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/GameMenuPauseConfirm.h"
#include "game/hud/MenuEndGame.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVWaveFlag.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/powers/GVPowerController.h"
#include "game/save/GameSave.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/uikit/GVAssetGroups.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVRange.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/units/GVUnit.h"
#include "system/uikit/Application.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A gameplay scene made as the loading scene makes it, or with no stage built.
class RecordingScene : public GVGameplayScene {
public:
    static RecordingScene* make(const std::string& world, int stage,
                                const ValueMap& challenge = {}) {
        auto* scene = new RecordingScene();
        if (!scene->init(world, stage, challenge, false, false)) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
};

const std::vector<std::string> kResultEvents = {
    "vl_failed_stage",        "vl_win_stage",          "vl_event_win_with_towers",
    "vl_event_spare_junk",    "vl_event_spare_oil",    "vl_event_win_stage_perfect",
    "vl_event_win_stage_not_perfect", "win_mission", "win_all_missions"};

std::vector<std::string> gLogLines;
void keepLine(const char* line) { gLogLines.emplace_back(line); }

// Runs a recording scene as the director's scene and records the result
// events ("name" or "name=<int>" when they carry an int).
class StageTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        // The menus cache their sheets' frames in points at the art scale
        // they are built at: built at the game's own scale, they fit the
        // next test's menus too.
        gameArt.emplace();
        GameplayTest::SetUp();
        for (const std::string& name : kResultEvents) {
            listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
                name, [this, name](engine::EventCustom* event) {
                    auto* value = static_cast<int*>(event->getUserData());
                    events.push_back(value ? name + "=" + std::to_string(*value) : name);
                }));
        }
        GameCampaign::getInstance()->reset();
        GameChallenges::getInstance()->reset();
        gLogLines.clear();
        engine::setLogForwarder(keepLine);
        // The end-of-stage menu saves its records into a folder of the test's own.
        engine::FileUtils::getInstance()->setWritablePath(saves.str());
    }
    void TearDown() override {
        GVFocusController::getInstance()->reset();
        engine::FileUtils::getInstance()->setWritablePath("");
        engine::setLogForwarder(nullptr);
        for (auto* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
        if (stage) leave();
        GameplayTest::TearDown();
        dropArt();
    }
    // What SetUp put on the search paths and the art scale, last first.
    virtual void dropArt() { gameArt.reset(); }
    // Back to the plain scene; the stage's frame stops before its layers go.
    void leave() {
        gameplay_test::dropStage(director, scene, stage);
        stage = nullptr;
        hud = nullptr;
    }
    // A scene of `world` (empty: no stage is built) as the running scene.
    RecordingScene* enter(const std::string& world = "", int number = 0,
                          const ValueMap& challenge = {}, float livesMultiplier = 1.0f) {
        stage = RecordingScene::make(world, number, challenge);
        stage->retain();
        stage->setBoosterLivesMultiplier(livesMultiplier);
        director->replaceScene(stage);
        director->mainLoop(1.0f / 60.0f);
        return stage;
    }
    // A stage with only a HUD holding `lives`.
    RecordingScene* hudStage(int lives) {
        enter();
        hud = GVLayerGUI::create();
        stage->addChild(hud);
        stage->setLayerGUI(hud);
        stage->setPlaying(true);
        hud->addLives(lives);
        return stage;
    }
    // A key pressed and let go the way the window sends it, then a frame.
    void pressKey(engine::EventKeyboard::KeyCode code) {
        engine::EventKeyboard down(code, true);
        director->getEventDispatcher()->dispatchEvent(&down);
        engine::EventKeyboard up(code, false);
        director->getEventDispatcher()->dispatchEvent(&up);
        director->mainLoop(1.0f / 60.0f);
    }
    bool hasMenu() const { return hud && hud->getChildByName("MenuEndGame") != nullptr; }
    // A HUD-only stage started with a dialogue whose first line waits 0.7 s.
    DialogueSystem* startWithDelayedDialogue() {
        hudStage(10);
        stage->setLevelDialogues(ValueMap{{"start_level", Value(ValueVector{Value("hello")})},
                                          {"start_level_delay", Value(0.7f)}});
        stage->startLevel();
        DialogueSystem* dialogue = DialogueSystem::getInstance();
        EXPECT_TRUE(dialogue->isActive());
        return dialogue;
    }
    int logCount(const std::string& text) const {
        int count = 0;
        for (const auto& line : gLogLines) count += line.find(text) != std::string::npos;
        return count;
    }

    std::vector<engine::EventListenerCustom*> listeners;
    std::vector<std::string> events;
    RecordingScene* stage = nullptr;
    GVLayerGUI* hud = nullptr;
    test::TempDir saves;
    std::optional<test::GameArtScale> gameArt;
};

// --- Lives ---

TEST_F(StageTest, LivesChangeAndTheLossComesOnce) {
    struct Case {
        const char* name;
        int lives;
        int delta;
        bool forceLose;
        int livesAfter;
        bool lost;
        bool sound;
    };
    // The stage's sounds are the bundle's.
    gameplay_test::BundleSearchPaths bundle;
    test::PlayedSounds sounds;
    ASSERT_TRUE(sounds.start());
    for (const Case& c : {
             Case{"one life lost of three", 3, -1, false, 2, false, true},
             Case{"more lost than left", 1, -5, false, 0, true, true},
             Case{"forced with lives left", 4, 0, true, 0, true, false},
             Case{"a gain", 3, 2, false, 5, false, false},
             Case{"a loss with none left", 0, -1, false, 0, false, false},
         }) {
        SCOPED_TRACE(c.name);
        events.clear();
        hudStage(c.lives)->updateLives(c.delta, 0.0f, c.forceLose);
        EXPECT_EQ(hud->getLives(), c.livesAfter);
        EXPECT_EQ(stage->isGameOver(), c.lost);
        EXPECT_EQ(stage->isPlaying(), !c.lost);
        EXPECT_EQ(events, c.lost ? std::vector<std::string>{"vl_failed_stage"}
                                 : std::vector<std::string>{});
        // A loss that ends the stage stops its own sound with every other.
        const std::vector<std::string> heard = sounds.files();
        EXPECT_EQ(heard, c.sound ? std::vector<std::string>{c.lost ? "" : "sounds/error.caf"}
                                 : std::vector<std::string>{});
        sounds.start();
        EXPECT_EQ(hud->isHudShown(), false);
        // Switch back so the next case starts from the plain scene.
        leave();
        hud = nullptr;
    }
}

TEST_F(StageTest, OnceLostNothingChangesTheResult) {
    gameplay_test::BundleSearchPaths bundle;
    test::PlayedSounds sounds;
    ASSERT_TRUE(sounds.start());
    hudStage(1)->updateLives(-5, 0.0f, false);
    stage->updateLives(-1, 0.0f, false);
    stage->updateLives(3, 0.0f, false);
    stage->updateLives(0, 0.0f, true);
    // The counters still take gold and oil: they are no part of the result.
    const int gold = stage->getGold();
    const int oil = stage->getOil();
    stage->addGold(50, false);
    stage->addOil(20);
    stage->winStage();
    EXPECT_EQ(hud->getLives(), 0);
    EXPECT_EQ(stage->getGold(), gold + 50);
    EXPECT_EQ(stage->getOil(), oil + 20);
    EXPECT_EQ(events, std::vector<std::string>{"vl_failed_stage"});
    EXPECT_EQ(sounds.files().size(), 1u) << "only the first loss plays its sound";
}

TEST_F(StageTest, TheLossMenuWaitsForTheDelay) {
    hudStage(2)->updateLives(-2, 0.5f, false);
    director->mainLoop(0.1f);
    EXPECT_FALSE(hasMenu());
    for (int i = 0; i < 10; ++i) director->mainLoop(0.1f);
    ASSERT_TRUE(hasMenu());
    auto* menu = static_cast<MenuEndGame*>(hud->getChildByName("MenuEndGame"));
    for (int i = 0; i < 5; ++i) director->mainLoop(0.1f);
    EXPECT_TRUE(menu->isMenuCreated());
    EXPECT_TRUE(menu->isStageLost());
}

// The menu says the stage is lost, and a tap on its retry button, sent the
// way the window sends it (a view point, y down), asks for the restart,
// whose yes plays the stage again.
TEST_F(StageTest, TheLossMenuSaysDefeatAndItsRetryPlaysAgain) {
    gameplay_test::BundleSearchPaths art;
    // Frames another test cached at another art scale would size the
    // buttons by that scale: the menu reads its sheet again at this one.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(
        std::string(GVAssetGroups::kSpriteRoot) + "end-stage.plist");
    // The menu lays itself out on the window: a 1068 x 600 one, for this test.
    gameplay_test::ScopedScreen screen(director);
    hudStage(1)->updateLives(-1, 0.0f, false);
    for (int i = 0; i < 3; ++i) director->mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(hasMenu());
    auto* menu = static_cast<MenuEndGame*>(hud->getChildByName("MenuEndGame"));
    // The cover comes in (0.4 s), then the defeat is revealed and its
    // buttons take taps (under a second more).
    for (int i = 0; i < 90; ++i) director->mainLoop(1.0f / 60.0f);
    ASSERT_NE(menu->getBannerLabel(), nullptr);
    EXPECT_EQ(menu->getBannerLabel()->getString(), MenuEndGame::bannerText("MENU_DEFEAT_BANNER"));

    GVButton* retry = menu->getRetryButton();
    ASSERT_NE(retry, nullptr);
    const engine::Size size = retry->getContentSize();
    auto tapAt = [this](const engine::Vec2& world) { gameplay_test::tapAt(director, world); };
    tapAt(retry->convertToWorldSpace(engine::Vec2(-10, size.height / 2)));  // beside it
    EXPECT_EQ(hud->getChildByName("GameMenuPauseConfirm"), nullptr);
    EXPECT_EQ(director->getRunningScene(), stage);
    tapAt(retry->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    auto* confirm =
        dynamic_cast<GameMenuPauseConfirm*>(hud->getChildByName("GameMenuPauseConfirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(director->getRunningScene(), stage);
    GVButton* yes = confirm->getYesButton();
    const engine::Size yesSize = yes->getContentSize();
    tapAt(yes->convertToWorldSpace(engine::Vec2(yesSize.width / 2, yesSize.height / 2)));
    auto* again = dynamic_cast<GVGameplayScene*>(director->getRunningScene());
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, stage);
}

// --- Win ---

TEST_F(StageTest, WinPostsItsEventsInOrderThenBuildsTheMenuOnTheNextTick) {
    GameCampaign::getInstance()->setStarsConfig(
        ValueMap{{"lives_three_stars", Value(10)}, {"lives_two_stars", Value(5)}});
    gameplay_test::BundleSearchPaths bundle;
    test::PlayedSounds sounds;
    ASSERT_TRUE(sounds.start());
    hudStage(7);
    hud->addGold(120);
    hud->addOil(35);
    const int playing = GVGameSoundEngine::getInstance()->playSound("vl_sfx_bar_charging");
    ASSERT_NE(engine::AudioEngine::getInstanceInfo(playing), nullptr);
    stage->winStage();
    EXPECT_EQ(events, (std::vector<std::string>{"vl_win_stage=0", "vl_event_win_with_towers=0",
                                                "vl_event_spare_junk=120",
                                                "vl_event_spare_oil=35",
                                                "vl_event_win_stage_not_perfect"}));
    EXPECT_TRUE(stage->isGameOver());
    EXPECT_FALSE(stage->isPlaying());
    EXPECT_EQ(engine::AudioEngine::getInstanceInfo(playing), nullptr) << "the win stops every sound";
    EXPECT_FALSE(hasMenu()) << "the menu comes after the events";
    director->mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(hasMenu());
    auto* menu = static_cast<MenuEndGame*>(hud->getChildByName("MenuEndGame"));
    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(menu->isStageLost());
    EXPECT_EQ(menu->getStars(), 2);

    events.clear();
    stage->winStage();
    stage->updateLives(-7, 0.0f, false);
    EXPECT_TRUE(events.empty()) << "a second result is ignored";
    EXPECT_EQ(hud->getLives(), 7);
}

TEST_F(StageTest, AHeldWinDoesNothingUntilReleased) {
    hudStage(10);
    stage->setWinHeld(true);
    stage->winStage();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(stage->isGameOver());
    stage->setWinHeld(false);
    stage->winStage();
    EXPECT_EQ(events.front(), "vl_win_stage=0");
}

TEST_F(StageTest, StarsFollowTheCampaignThresholds) {
    GameCampaign::getInstance()->setStarsConfig(
        ValueMap{{"lives_three_stars", Value(18)}, {"lives_two_stars", Value(6)}});
    hudStage(0);
    for (auto [lives, stars] : {std::pair{20, 3}, {18, 3}, {17, 2}, {6, 2}, {5, 1}, {1, 1}}) {
        hud->addLives(lives - hud->getLives());
        EXPECT_EQ(stage->computeStars(), stars) << lives << " lives";
    }
    hud->addLives(-hud->getLives());
    EXPECT_EQ(stage->computeStars(), 0);
}

// --- Gold, oil and towers ---

TEST_F(StageTest, GoldMultiplierAppliesOnlyWhenAskedAndTruncates) {
    hudStage(10)->setGoldMultiplier(1.5f);
    stage->addGold(15, true);
    EXPECT_EQ(stage->getGold(), 22);
    stage->addGold(15, false);
    EXPECT_EQ(stage->getGold(), 37);
}

TEST_F(StageTest, ANewTowerOfferingASkillStartsTheSkillLessonWithOilEnoughForIt) {
    struct Case {
        const char* name;
        int oil;
        bool tutorialDone;
        bool inGameTutorial;
        int skills;
        int oilAfter;
        bool lesson;
    };
    GameSave* save = GameSave::getInstance();
    GameTutorialTowerSkill* lesson = GameTutorialTowerSkill::getInstance();
    const bool savedFlag = save->getTutorialIngameTowerSkillViewed();
    for (const Case& c : {Case{"short of oil", 30, false, false, 2, 50, true},
                          Case{"enough oil", 60, false, false, 2, 60, true},
                          Case{"one skill reads the first", 30, false, false, 1, 40, true},
                          Case{"no skill", 30, false, false, 0, 30, false},
                          Case{"lesson done", 30, true, false, 2, 30, false},
                          Case{"in-game tutorial", 30, false, true, 2, 30, false}}) {
        SCOPED_TRACE(c.name);
        lesson->reset();
        hudStage(10);
        hud->addOil(c.oil);
        save->setTutorialIngameTowerSkillViewed(c.tutorialDone);
        stage->setTutorial(c.inGameTutorial);
        ValueVector skills{
            Value(ValueMap{{"key", Value("left")}, {"type", Value(0)}, {"oil_price", Value(40)}}),
            Value(ValueMap{{"key", Value("right")}, {"type", Value(1)}, {"oil_price", Value(50)}})};
        skills.resize(c.skills);
        GVTower* tower = GVTowerFactory::getInstance()->createTower(
            "probe_tower", ValueMap{{"power_ups", Value(skills)}}, 0, 1, engine::Vec2::ZERO,
            engine::Vec2::ZERO);
        ASSERT_NE(tower, nullptr);
        stage->addTower(tower);
        EXPECT_EQ(stage->getOil(), c.oilAfter);
        EXPECT_EQ(lesson->isActive(), c.lesson);
        if (c.lesson) {
            // A second tower while the lesson runs starts nothing more.
            hud->addOil(-hud->getOil());
            GVTower* next = GVTowerFactory::getInstance()->createTower(
                "probe_tower", ValueMap{{"power_ups", Value(skills)}}, 0, 1,
                engine::Vec2(200, 0), engine::Vec2::ZERO);
            ASSERT_NE(next, nullptr);
            stage->addTower(next);
            EXPECT_EQ(stage->getOil(), 0);
        }
        lesson->reset();
        leave();
    }
    save->setTutorialIngameTowerSkillViewed(savedFlag);
}

// --- Start of play ---

TEST_F(StageTest, AStartDialogueHoldsPlayUntilItEnds) {
    DialogueSystem* dialogue = startWithDelayedDialogue();
    ASSERT_TRUE(dialogue->isActive());
    EXPECT_EQ(dialogue->getCover(), nullptr) << "the first line waits 0.7 s";
    EXPECT_EQ(hud->getBuildBannersShown(), 0);
    dialogue->hide();
    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(hud->getBuildBannersShown(), 1);
    for (int i = 0; i < 40; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(hud->isHudShown());
}

// A dialogue still waiting for its first line when the stage ends comes up
// over the end-of-stage menu; once the player has closed it, play stays
// stopped behind the menu, the stage's idle keys do not come back, and the
// menu goes on to its buttons, which answer the keyboard.
TEST_F(StageTest, ADialogueClosedAfterTheStageEndedLeavesPlayStopped) {
    struct Case {
        const char* name;
        bool won;
    };
    for (const Case& c : {Case{"won", true}, Case{"lost", false}}) {
        SCOPED_TRACE(c.name);
        DialogueSystem* dialogue = startWithDelayedDialogue();
        ASSERT_TRUE(dialogue->isActive());
        if (c.won) {
            stage->winStage();
        } else {
            stage->updateLives(-10, 0.0f, false);
        }
        for (int i = 0; i < 60; ++i) director->mainLoop(1.0f / 60.0f);
        ASSERT_TRUE(hasMenu());
        ASSERT_NE(dialogue->getCover(), nullptr) << "the dialogue's line is not up";
        dialogue->hide();
        for (int i = 0; i < 60; ++i) director->mainLoop(1.0f / 60.0f);
        ASSERT_FALSE(dialogue->isActive());
        EXPECT_FALSE(stage->isPlaying()) << "play runs again behind the end-of-stage menu";
        EXPECT_NE(GVFocusController::getInstance()->getCurrentContext(), "idle");
        // The menu itself goes on to offer its way out.
        auto* menu = static_cast<MenuEndGame*>(hud->getChildByName("MenuEndGame"));
        for (int i = 0; i < 300 && !menu->getContinueButton()->isEnabled(); ++i) director->mainLoop(1.0f / 60.0f);
        EXPECT_TRUE(menu->getContinueButton()->isEnabled()) << "the end-of-stage menu stays paused";
        // The closed dialogue gave back its own focus, not the menu's: an
        // arrow moves between the menu's buttons and Return presses one.
        GVFocusController* focus = GVFocusController::getInstance();
        EXPECT_EQ(focus->getContexts(), (std::vector<std::string>{"idle", "game_over"}));
        EXPECT_EQ(focus->getViews().back(), menu);
        EXPECT_EQ(std::count(focus->getViews().begin(), focus->getViews().end(), dialogue), 0)
            << "the closed dialogue's view would take the focus back from the menu";
        EXPECT_EQ(GVFocus::getFocused(), menu->getContinueButton());
        if (c.won) {
            pressKey(engine::EventKeyboard::KeyCode::KEY_ARROW_LEFT);
            EXPECT_EQ(GVFocus::getFocused(), menu->getRetryButton()) << "the arrow reaches the menu";
            pressKey(engine::EventKeyboard::KeyCode::KEY_ARROW_RIGHT);
            EXPECT_EQ(GVFocus::getFocused(), menu->getContinueButton());
            pressKey(engine::EventKeyboard::KeyCode::KEY_ARROW_LEFT);
            pressKey(engine::EventKeyboard::KeyCode::KEY_RETURN);
            EXPECT_NE(hud->getChildByName("GameMenuPauseConfirm"), nullptr)
                << "Return presses the focused retry button, which asks before restarting";
        }
        leave();
        GVFocusController::getInstance()->reset();
    }
}

TEST_F(StageTest, MissingLookUpArtLogsOnceAndLeavesTheStageUngraded) {
    enter();
    // The swamp's night: a weather no other case grades without its art, as
    // the report comes once per process.
    for (int weather : {6, 6, 42, 0}) stage->applyColorGrading(weather);
    EXPECT_EQ(stage->getColorGradingSprite(), nullptr);
    EXPECT_EQ(stage->getBackgroundGradingSprite(), nullptr);
    EXPECT_EQ(stage->getWeatherType(), 0);
    // Once per process: a repeated run of the test finds it said already.
    static bool firstRun = true;
    EXPECT_EQ(logCount("swamp_night_units.png"), firstRun ? 1 : 0);
    firstRun = false;
    EXPECT_LE(logCount("lut_normal.png"), 1);
    EXPECT_EQ(GVUtils::createColorGradingState(nullptr), nullptr);
}

// --- The sample stage, end to end ---

class SampleStageTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        bundlePaths.emplace();
        gameplay_test::loadStageAssetGroups();
    }
    void dropArt() override {
        bundlePaths.reset();
        StageTest::dropArt();
    }
    std::optional<gameplay_test::BundleSearchPaths> bundlePaths;
};

// Every weather, the plain one and unknown numbers included, grades
// through look-up tables of the bundle's "sprites/luts" folder.
TEST_F(SampleStageTest, EveryWeatherFindsItsLookUpTablesInTheBundle) {
    bundlePaths.reset();
    bundlePaths.emplace(std::initializer_list<const char*>{"", "levels/", "maps/", "animations/",
                                                           "sprites/luts/"});
    enter("testland", 1);
    EXPECT_NE(stage->getColorGradingSprite(), nullptr) << "the stage starts on the plain table";
    for (int weather : {1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 0}) {
        SCOPED_TRACE(weather);
        stage->applyColorGrading(weather);
        for (engine::Sprite* lut : {stage->getColorGradingSprite(), stage->getBackgroundGradingSprite()}) {
            // A table of 16 tiles of 16 x 16, whatever the content scale.
            ASSERT_NE(lut, nullptr);
            ASSERT_NE(lut->getTexture(), nullptr);
            EXPECT_EQ(lut->getTexture()->getPixelsWide(), 256);
            EXPECT_EQ(lut->getTexture()->getPixelsHigh(), 16);
        }
    }
    EXPECT_EQ(logCount("colour look-up"), 0);
    leave();
}

TEST_F(SampleStageTest, LivesStartAtTenScaledByTheLivesBooster) {
    for (auto [multiplier, lives] : {std::pair{1.0f, 10}, {1.5f, 15}, {1.25f, 12}}) {
        SCOPED_TRACE(multiplier);
        enter("testland", 1, {}, multiplier);
        ASSERT_NE(stage->getLayerEntities(), nullptr);
        EXPECT_EQ(stage->getLives(), lives);
        EXPECT_TRUE(stage->isStageStarted());
        EXPECT_TRUE(stage->isPlaying());
        leave();
    }
}

TEST_F(SampleStageTest, PerfectOnlyWhenThreeStarsAreNewAndMissionsOnlyForChallenges) {
    struct Case {
        const char* name;
        int storedStars;
        ValueMap challenge;
        int storedResult;
        std::vector<std::string> tail;
    };
    const ValueMap challenge{{"challenge_id", Value(4)}};
    bundlePaths.reset();
    bundlePaths.emplace(
        std::initializer_list<const char*>{"", "levels/", "maps/", "animations/", "stages/wasteland/"});
    for (const Case& c : {
             Case{"first three-star win", 0, {}, 0, {"vl_event_win_stage_perfect=1"}},
             Case{"three stars again", 3, {}, 0, {"vl_event_win_stage_not_perfect"}},
             Case{"new challenge", 2, challenge, 0,
                  {"vl_event_win_stage_perfect=1", "win_mission=1", "win_all_missions=1"}},
             Case{"challenge won before", 2, challenge, 3,
                  {"vl_event_win_stage_perfect=1", "win_mission=1"}},
         }) {
        SCOPED_TRACE(c.name);
        GameCampaign::getInstance()->reset();
        GameCampaign::getInstance()->load({{"levels", Value(ValueVector{Value(ValueMap{
            {"level_world", Value("wasteland")}, {"level_index", Value(2)},
            {"stars", Value(c.storedStars)}})})}});
        GameChallenges::getInstance()->load({{"wasteland", Value(ValueVector{Value(
            ValueMap{{"id", Value(4)}, {"score", Value(c.storedResult)}})})}});
        GameCampaign::getInstance()->setStarsConfig(
            ValueMap{{"lives_three_stars", Value(10)}, {"lives_two_stars", Value(5)}});
        // The campaign's second stage, as the mission or the map starts it,
        // won with 10 lives left.
        enter("wasteland", 2, c.challenge);
        stage->getLayerGUI()->addLives(10 - stage->getLives());
        events.clear();
        stage->winStage();
        ASSERT_GE(events.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(events.begin() + 4, events.end()), c.tail);
        leave();
    }
}

// The loading screen hands a pending alert to the stage it builds; the
// stage shows it once its start is done, the version alert before the
// cloud-save one.
TEST_F(SampleStageTest, AnAlertCarriedInByTheLoadingScreenShowsWhenTheStageStarts) {
    struct Case {
        const char* name;
        bool version;
        bool cloud;
        const char* textKey;  // null: no alert
    };
    const Case cases[] = {
        {"none pending", false, false, nullptr},
        {"cloud save", false, true, "CLOUD_SAVE_BETTER_SAVEGAME_GENERIC_DESCRIPTION"},
        {"version", true, false, "ALERT_VERSION"},
        {"both: the version wins", true, true, "ALERT_VERSION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage = RecordingScene::make("testland", 1);
        ASSERT_NE(stage, nullptr);
        stage->retain();
        stage->setVersionAlertPending(c.version);
        stage->setCloudAlertPending(c.cloud);
        director->replaceScene(stage);
        director->mainLoop(1.0f / 60.0f);
        ASSERT_TRUE(stage->isStageStarted());
        ASSERT_NE(stage->getLayerGUI(), nullptr);
        auto* popup = dynamic_cast<UIAlertPopup*>(stage->getLayerGUI()->getChildByName("UIAlertPopup"));
        if (c.textKey == nullptr) {
            EXPECT_EQ(popup, nullptr);
            EXPECT_TRUE(stage->isPlaying());
        } else {
            ASSERT_NE(popup, nullptr);
            ASSERT_NE(popup->getTextLabel(), nullptr);
            EXPECT_EQ(popup->getTextLabel()->getString(), GVUtils::getLocalizedString(c.textKey));
            EXPECT_FALSE(stage->isPlaying()) << "play waits under the alert";
        }
        leave();
    }
}

TEST_F(SampleStageTest, WithoutBoostersTheFirstWavesTipComesAtOnce) {
    GameSettings* settings = GameSettings::getInstance();
    const ValueMap savedGui = settings->guiIngameSettings;
    settings->guiIngameSettings["notification_tips"] = Value(ValueMap{
        {"testland",
         Value(ValueMap{{"1", Value(ValueMap{{"1", Value(ValueMap{{"onBases",
             Value(ValueVector{Value("tip_first_wave")})}})}})}})}});
    GVNotificationController* notes = GVNotificationController::getInstance();
    notes->resetShownRecord();
    notes->forgetTipsTable();

    enter("testland", 1);
    EXPECT_TRUE(notes->wasTipSeen("tip_first_wave"));
    EXPECT_EQ(stage->getChildByName(GVGameplayScene::kBoosterCoverName), nullptr);


    leave();
    settings->guiIngameSettings = savedGui;
    notes->resetShownRecord();
    notes->forgetTipsTable();
}

// A touch finds the built tower whose box it falls in; once the stage runs,
// one that falls beside every box picks the nearest built tower within 60
// points. An empty holder is a tower with nothing left to build.
TEST_F(SampleStageTest, ATouchFindsTheBuiltTowerUnderItOrNearIt) {
    const ValueMap prebuilt{{"tag", Value(1)}, {"type", Value("barracks_tower")}};
    enter("testland", 1, ValueMap{{"towers", Value(ValueVector{Value(prebuilt)})}});
    GVLayerEntities* layer = stage->getLayerEntities();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getTowers().size(), 4u);
    GVTower* barracks = layer->getTowers().at(1);
    GVTower* holder = layer->getTowers().at(0);
    ASSERT_TRUE(barracks->isBuilt());
    const engine::Vec2 foot = barracks->getPosition();
    struct Case {
        const char* name;
        engine::Vec2 point;
        GVTower* found;
    };
    const Case cases[] = {
        {"on its body", foot + engine::Vec2(0, 20), barracks},
        {"40 points under its foot", foot - engine::Vec2(0, 40), barracks},
        {"100 points under its foot", foot - engine::Vec2(0, 100), nullptr},
        {"on an empty holder", holder->getPosition() + engine::Vec2(0, 5), holder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layer->findTowerAt(c.point.x, c.point.y), c.found);
    }
}

// Towers and lessons reach the grid and the camera through the scene: a
// standing tower's place reads as taken until the scene releases it, and the
// camera stops (a glide under way ends with it) and resumes at the scene's
// word.
TEST_F(SampleStageTest, TheSceneForwardsTheTowerGridAndTheCameraControls) {
    const ValueMap prebuilt{{"tag", Value(1)}, {"type", Value("barracks_tower")}};
    enter("testland", 1, ValueMap{{"towers", Value(ValueVector{Value(prebuilt)})}});
    GVLayerEntities* layer = stage->getLayerEntities();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getTowerGrid(), nullptr);
    const engine::Vec2 foot = layer->getTowers().at(1)->getPosition();
    EXPECT_EQ(stage->findTowerPosition(foot), engine::Vec2::ZERO);
    stage->setTowerFootprint(foot, false);
    EXPECT_NE(stage->findTowerPosition(foot), engine::Vec2::ZERO);
    stage->setTowerFootprint(foot, true);
    EXPECT_EQ(stage->findTowerPosition(foot), engine::Vec2::ZERO);

    PanZoomLayer* camera = stage->getPanZoomLayer();
    ASSERT_NE(camera, nullptr);
    stage->moveCamera(camera->getPositionX() + 100, camera->getPositionY(), 2.0f);
    ASSERT_GT(camera->getActionManager()->getNumberOfRunningActionsInTarget(camera), 0u);
    stage->stopPanZoom();
    EXPECT_TRUE(camera->isLocked());
    EXPECT_EQ(camera->getActionManager()->getNumberOfRunningActionsInTarget(camera), 0u);
    stage->resumePanZoom();
    EXPECT_FALSE(camera->isLocked());
}

// The circles the scene is asked for are drawn on the ground, under the
// units, and go together; the rally circle is squashed like the others.
TEST_F(SampleStageTest, RangeCirclesAreDrawnOnTheGroundAndHiddenTogether) {
    enter("testland", 1);
    GVLayerIngameGUI* gui = stage->getLayerIngameGUI();
    ASSERT_NE(gui, nullptr);
    engine::Node* decals = stage->getStageLayer("decals");
    const engine::Vec2 at(400, 300);
    struct Case {
        const char* name;
        int minimum;
    };
    for (const Case& c : {Case{"no minimum", 0}, Case{"a minimum of 120", 120}}) {
        SCOPED_TRACE(c.name);
        stage->showRangeCircle(150, "range", c.minimum, at);
        GVRange* outer = gui->getSelectionRange();
        GVRange* inner = gui->getSelectionMinRange();
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(outer->getParent(), decals);
        EXPECT_EQ(outer->getPosition(), at);
        EXPECT_EQ(outer->getKind(), "range");
        EXPECT_EQ(inner->getParent(), c.minimum > 0 ? decals : nullptr);
        if (c.minimum > 0) {
            EXPECT_EQ(inner->getKind(), "range_min");
        }
        stage->hideRangeCircles();
        EXPECT_EQ(outer->getParent(), nullptr);
        EXPECT_EQ(inner->getParent(), nullptr);
    }
    stage->showRallyRange(240, at);
    GVRange* rally = gui->getRallyRange();
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->getParent(), decals);
    EXPECT_EQ(rally->getKind(), "rally");
    for (int i = 0; i < 12; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_NEAR(rally->getScaleY() / rally->getScaleX(), 0.7f, 0.01f);
    stage->hideRangeCircles();
    EXPECT_EQ(rally->getParent(), nullptr);
    // The cursors' pictures and loops are in the bundle.
    EXPECT_EQ(logCount("pointer_"), 0);
    EXPECT_EQ(logCount("cursor_zoom"), 0);
}

// A unit's rally drag shows the dashed line only as far as the finger went:
// its clip shape is redrawn to the distance at every show, at the line's
// height, and the line turns toward the end point.
TEST_F(SampleStageTest, TheRallyLineShowsItsDashesOnlyAsFarAsItReaches) {
    // The program's asset groups load the sheet of the dashed line.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("tutorial.plist");
    enter("testland", 1);
    engine::ClippingNode* line = stage->getDragLine();
    ASSERT_NE(line, nullptr) << "the dashed art is in the bundle";
    EXPECT_FALSE(line->isVisible());
    const float height = line->getContentSize().height;
    struct Case {
        const char* name;
        engine::Vec2 from, to;
        float length, rotation;
    };
    for (const Case& c : {Case{"right", {100, 100}, {400, 100}, 300.0f, 0.0f},
                          Case{"up and short", {200, 200}, {200, 250}, 50.0f, -90.0f}}) {
        SCOPED_TRACE(c.name);
        static_cast<GVStage*>(stage)->showRallyLine(c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->getPosition(), c.from);
        EXPECT_NEAR(line->getRotation(), c.rotation, 0.01f);
        auto* shape = dynamic_cast<engine::DrawNode*>(line->getStencil());
        ASSERT_NE(shape, nullptr) << "without a clip shape no dash is drawn";
        ASSERT_GT(shape->getTriangleCount(), 0);
        engine::Vec2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
        for (int i = 0; i < shape->getTriangleCount() * 3; ++i) {
            const engine::Vec2& p = shape->getTriangleVertices()[i].position;
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        EXPECT_EQ(low, engine::Vec2::ZERO);
        EXPECT_NEAR(high.x, c.length, 0.01f);
        EXPECT_NEAR(high.y, height, 0.01f);
    }
    static_cast<GVStage*>(stage)->hideRallyLine();
    EXPECT_FALSE(line->isVisible());
    leave();
    frames->removeSpriteFramesFromFile("tutorial.plist");
}

// Closing the in-game menus (a tap on the map, a tower, a flag) also shuts
// an open wave flag and ends a camera glide, leaving the camera free.
TEST_F(SampleStageTest, ClosingTheInGameMenusShutsTheFlagsAndEndsACameraGlide) {
    enter("testland", 1);
    for (int i = 0; i < 120 && !stage->areWaveFlagsShown(); ++i) director->mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(stage->areWaveFlagsShown());
    GVWaveFlag* flag = nullptr;
    for (GVWaveFlag* shown : stage->getLayerIngameGUI()->getWaveFlags()) {
        if (shown->isActive()) flag = shown;
    }
    ASSERT_NE(flag, nullptr);
    flag->openTooltip();
    ASSERT_TRUE(flag->isTooltipOpen());
    PanZoomLayer* camera = stage->getPanZoomLayer();
    ASSERT_NE(camera, nullptr);
    stage->moveCamera(camera->getPositionX() + 100, camera->getPositionY(), 2.0f);
    ASSERT_GT(camera->getActionManager()->getNumberOfRunningActionsInTarget(camera), 0u);

    stage->closeInGameMenus();
    EXPECT_FALSE(flag->isTooltipOpen());
    EXPECT_EQ(camera->getActionManager()->getNumberOfRunningActionsInTarget(camera), 0u);
    EXPECT_FALSE(camera->isLocked());
}

// The screen is kept lit while play runs, but only from the first wave on;
// a pause and leaving the stage let it sleep.
TEST_F(SampleStageTest, PlayKeepsTheScreenLitFromTheFirstWaveOn) {
    uik::Application& application = uik::Application::sharedApplication();
    application.setIdleTimerDisabled(false);
    enter("testland", 1);
    stage->pauseGame(true, true);
    stage->resumeGame(true);
    EXPECT_FALSE(application.isIdleTimerDisabled()) << "no wave has started";
    stage->launchNextWave();
    stage->pauseGame(true, true);
    EXPECT_FALSE(application.isIdleTimerDisabled());
    stage->resumeGame(true);
    EXPECT_TRUE(application.isIdleTimerDisabled());
    leave();
    EXPECT_FALSE(application.isIdleTimerDisabled());
}

TEST_F(SampleStageTest, AnOwnedLivesBoosterSwitchedOnScalesTheLivesAndUsesAUnit) {
    // The unit taken is saved at once, into a folder of this test's own.
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / ("velmora-boosters-" + std::to_string(::getpid()));
    std::filesystem::create_directories(saves);
    engine::FileUtils::getInstance()->setWritablePath(saves.string() + "/");
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings(engine::FileUtils::getInstance()->getValueMapFromFile("boosters_settings.plist"));
    boosters->load({{"boosters", Value(ValueMap{{"lives", Value(ValueMap{{"qty", Value(2)}})}})}});
    ASSERT_EQ(boosters->setActiveBooster("lives", 1), 1);
    enter("testland", 1);
    EXPECT_EQ(boosters->getBoosterQuantity("lives"), 1);
    // Input waits under a cover until the boosters' show starts.
    engine::Node* cover = stage->getChildByName(GVGameplayScene::kBoosterCoverName);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 7);
    for (int i = 0; i < 60 * 2; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(stage->getChildByName(GVGameplayScene::kBoosterCoverName), nullptr);
    // The extra lives land with the booster show after the level starts.
    for (int i = 0; i < 60 * 8 && stage->getLives() != 15; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(stage->getLives(), 15);
    leave();
    boosters->clearActiveBoosters(true);
    boosters->setSettings({});
    engine::FileUtils::getInstance()->setWritablePath("");
    std::filesystem::remove_all(saves);
}

TEST_F(SampleStageTest, WithoutTowersTheStageIsLostOnceAndEachEscapeCostsLives) {
    CardManager::getInstance()->setSettings(ValueMap{{"gold_amount_multiplier", Value(2.0f)}});
    CardManager::getInstance()->applyGoldAmountMultiplier();
    enter("testland", 1);
    ASSERT_NE(stage->getLayerEntities(), nullptr);
    EXPECT_FLOAT_EQ(CardManager::getInstance()->getGoldAmountMultiplier(), 1.0f)
        << "every stage starts from the plain gold multiplier";
    test::PlayedSounds sounds;
    ASSERT_TRUE(sounds.start());
    std::vector<int> lives{stage->getLives()};
    stage->launchNextWave();
    for (int frame = 0; frame < 60 * 600 && !stage->isGameOver(); ++frame) {
        director->mainLoop(1.0f / 60.0f);
        if (stage->getLives() != lives.back()) lives.push_back(stage->getLives());
        if (frame % 60 == 0 || lives.size() > 1) sounds.collect();
        if (stage->isPlaying() && stage->getLayerEntities()->getWaveList() &&
            stage->isPreWave() && frame % 600 == 599) {
            stage->launchNextWave();
        }
    }
    ASSERT_TRUE(stage->isGameOver()) << "lives left: " << stage->getLives();
    EXPECT_EQ(stage->getLives(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"vl_failed_stage"});
    // Every loss of lives played the sound once; the last one's stopped
    // with every other sound as the stage is lost.
    ASSERT_GE(lives.size(), 3u);
    EXPECT_EQ(sounds.count("sounds/error"), static_cast<int>(lives.size()) - 2);
    for (int i = 0; i < 5; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(events.size(), 1u);
}

// The defeat's keys reach its own two buttons through the window's key
// path: Continue on the left, Retry on the right; an arrow with no button
// that way leaves the focus where it is, never on the hand, the hero or the
// wave button of the stage behind the menu, and so does the restart prompt
// once Escape has closed it.
TEST_F(SampleStageTest, TheDefeatsKeysStayOnItsOwnButtons) {
    using Key = engine::EventKeyboard::KeyCode;
    struct Step {
        Key key;
        bool onRetry;  // where the focus is after the key: retry, or continue
    };
    const Step steps[] = {
        {Key::KEY_ARROW_LEFT, false}, {Key::KEY_ARROW_UP, false},   {Key::KEY_ARROW_DOWN, false},
        {Key::KEY_ARROW_RIGHT, true}, {Key::KEY_ARROW_RIGHT, true}, {Key::KEY_ARROW_DOWN, true},
        {Key::KEY_RETURN, false},     {Key::KEY_ESCAPE, true},      {Key::KEY_ARROW_LEFT, false},
        {Key::KEY_ARROW_LEFT, false}, {Key::KEY_ARROW_RIGHT, true},
    };
    enter("testland", 1);
    stage->launchNextWave();
    for (int i = 0; i < 60; ++i) director->mainLoop(1.0f / 60.0f);
    stage->updateLives(-stage->getLives(), 0.0f, false);
    hud = stage->getLayerGUI();
    for (int i = 0; i < 3; ++i) director->mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(hasMenu());
    auto* menu = static_cast<MenuEndGame*>(hud->getChildByName("MenuEndGame"));
    for (int i = 0; i < 200 && !menu->getContinueButton()->isEnabled(); ++i) director->mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(menu->getContinueButton()->isEnabled());
    ASSERT_EQ(GVFocus::getFocused(), menu->getContinueButton());
    for (const Step& step : steps) {
        pressKey(step.key);
        const bool prompt = step.key == Key::KEY_RETURN;
        // Retry asks before playing again; the prompt holds the focus.
        EXPECT_EQ(hud->getChildByName("GameMenuPauseConfirm") != nullptr, prompt) << "after key " << int(step.key);
        if (prompt) {
            for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60.0f);
            continue;
        }
        for (int i = 0; i < 30 && hud->getChildByName("GameMenuPauseConfirm"); ++i) director->mainLoop(1.0f / 60.0f);
        GVFocus* focused = GVFocus::getFocused();
        EXPECT_EQ(focused, step.onRetry ? menu->getRetryButton() : menu->getContinueButton())
            << "after key " << int(step.key) << " the focus is on "
            << (focused ? focused->getFocusName() : std::string("nothing"));
    }
}

// The sample stage pays 10 gold every 5 s and oil every 8 s; nothing before
// its first wave, nor while play is held or the options menu is open.
TEST_F(SampleStageTest, PassiveIncomeIsPaidOnceAWaveHasStartedAndOnlyInPlay) {
    enter("testland", 1);
    ASSERT_NE(stage->getLayerEntities(), nullptr);
    const auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) director->mainLoop(1.0f / 60.0f);
    };
    // Over 8.5 s: one or two gold ticks, at least one oil tick.
    const auto paidOver = [&](float seconds) {
        const int gold = stage->getGold();
        const int oil = stage->getOil();
        run(seconds);
        return std::pair{stage->getGold() - gold, stage->getOil() - oil};
    };
    ASSERT_EQ(stage->getCurrentWaveNumber(), 0);
    EXPECT_EQ(paidOver(8.5f), (std::pair{0, 0})) << "before the first wave";
    ASSERT_EQ(stage->getCurrentWaveNumber(), 0);

    stage->launchNextWave();
    const auto [gold, oil] = paidOver(8.5f);
    EXPECT_TRUE(gold == 10 || gold == 20) << gold;
    EXPECT_TRUE(oil == 5 || oil == 10) << oil;

    stage->pauseGame(true, false);
    EXPECT_EQ(paidOver(8.5f), (std::pair{0, 0})) << "while play is held";
    stage->resumeGame(true);

    engine::Node* options = engine::Node::create();
    stage->setOptionsMenu(options);
    EXPECT_EQ(paidOver(8.5f), (std::pair{0, 0})) << "behind the options menu";
    stage->setOptionsMenu(nullptr);
    EXPECT_GT(paidOver(5.5f).first, 0) << "once the menu closes";
}

// Play held without the HUD (a lesson's hold) leaves the card hand moving;
// held with it, the hand stops with the rest of the HUD.
TEST_F(SampleStageTest, HoldingPlayStopsTheCardHandOnlyWithTheHud) {
    enter("testland", 1);
    GVPowerController* hand = stage->getLayerGUI() ? stage->getLayerGUI()->getPowerController() : nullptr;
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->getCardLayer(), nullptr);
    // Something of the hand's that moves on its own.
    engine::Node* mover = engine::Node::create();
    hand->getCardLayer()->addChild(mover);
    for (const bool pauseHud : {false, true}) {
        SCOPED_TRACE(pauseHud ? "with the HUD" : "without the HUD");
        mover->stopAllActions();
        mover->setPosition(engine::Vec2::ZERO);
        mover->runAction(engine::MoveBy::create(1.0f, engine::Vec2(10.0f, 0.0f)));
        stage->pauseGame(true, pauseHud);
        for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60.0f);
        EXPECT_EQ(mover->getPositionX() > 0.0f, !pauseHud);
        stage->resumeGame(true);
    }
    mover->removeFromParent();
}

// The sample stage has three waves; with the factor one wave before the
// last, enemies killed from wave 2's launch on pay half as much again.
TEST_F(SampleStageTest, TheLastWavesPayRaisedGoldAndTheNextStageStartsPlain) {
    CardManager* cards = CardManager::getInstance();
    cards->setSettings(ValueMap{{"gold_amount_multiplier", Value(1.5f)},
                                {"gold_amount_multiplier_wave_offset", Value(1)}});
    enter("testland", 1);
    ASSERT_NE(stage->getLayerEntities(), nullptr);
    ASSERT_EQ(stage->getWaveCount(), 3);
    GVLayerEntities* entities = stage->getLayerEntities();
    // Runs the stage until an enemy walks, kills it and answers the gold
    // the kill paid against the gold the enemy is worth.
    const auto living = [&]() -> GVUnit* {
        for (GVUnit* unit : entities->getUnitsOfArmy(0)) {
            if (!unit->isDead() && !unit->isDying()) return unit;
        }
        return nullptr;
    };
    const auto killOne = [&]() -> std::pair<int, int> {
        for (int frame = 0; frame < 60 * 60 && living() == nullptr; ++frame) {
            director->mainLoop(1.0f / 60.0f);
        }
        GVUnit* enemy = living();
        if (enemy == nullptr) return {-1, -1};
        const int worth = enemy->getGold();
        const int before = stage->getGold();
        enemy->instakill(false, true, nullptr);
        return {stage->getGold() - before, worth};
    };
    stage->launchNextWave();
    const auto [firstPaid, firstWorth] = killOne();
    ASSERT_GT(firstWorth, 0);
    EXPECT_EQ(firstPaid, firstWorth);
    EXPECT_FLOAT_EQ(cards->getGoldAmountMultiplier(), 1.0f);

    stage->launchNextWave();
    EXPECT_FLOAT_EQ(cards->getGoldAmountMultiplier(), 1.5f);
    const auto [laterPaid, laterWorth] = killOne();
    ASSERT_GT(laterWorth, 0);
    EXPECT_EQ(laterPaid, static_cast<int>(static_cast<float>(laterWorth) * 1.5f));
    leave();

    enter("testland", 1);
    EXPECT_FLOAT_EQ(cards->getGoldAmountMultiplier(), 1.0f);
}

}  // namespace
