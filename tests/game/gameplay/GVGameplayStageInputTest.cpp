#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/Controller.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/text/Label.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVGamePause.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVWaveFlag.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/AlertPresenter.h"
#include "game/services/AlertController.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVCursor.h"
#include "system/uikit/NotificationCenter.h"
#include "tests/game/screens/AlertPopupPress.h"
#include "tests/support/VirtualPad.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

// The sample stage played from the keyboard and from an SDL virtual game
// controller: keys and buttons go through the engine's events, the focus
// controller's listeners and the scene's binding tables.
class StageInputTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        useScreen();
        controller = GVFocusController::getInstance();
        controller->reset();
        // The stage starts and the input listeners attach to it.
        ASSERT_NO_FATAL_FAILURE(enterStage(2));
    }
    void TearDown() override {
        pad.detach();
        controller->reset();
        controller->queueDetach();
        controller->update(0.0f);
        SampleStageTest::TearDown();
    }

    void tap(Key code) {
        engine::EventKeyboard down(code, true);
        director->getEventDispatcher()->dispatchEvent(&down);
        engine::EventKeyboard up(code, false);
        director->getEventDispatcher()->dispatchEvent(&up);
    }
    // Plays until the coming wave is announced (its flags show).
    void waitForAnnouncedWave() {
        for (int i = 0; i < 120 && !stage->areWaveFlagsShown(); ++i) frames(1);
        ASSERT_TRUE(stage->areWaveFlagsShown());
    }
    std::string context() const { return controller->getCurrentContext(); }
    // A press as the focus controller's listeners hand it on; true when a
    // row of the current context took it.
    bool press(int32_t code) { return controller->dispatchPress(context(), code, 0); }
    // The sound engine on the loopback device, with nothing playing.
    static void useLoopbackSound() { ASSERT_TRUE(test::useLoopbackSound()); }
    GVWaveFlag* firstActiveFlag() const {
        for (GVWaveFlag* flag : stage->getLayerIngameGUI()->getWaveFlags()) {
            if (flag->isActive()) return flag;
        }
        return nullptr;
    }

    GVFocusController* controller = nullptr;
    test::VirtualPad pad;
};

TEST_F(StageInputTest, KeysPauseMoveTheCursorAndCallTheNextWave) {
    ASSERT_NE(stage->getLayerEntities(), nullptr);
    ASSERT_EQ(context(), "idle");
    ASSERT_TRUE(controller->isInputListenersAttached());

    tap(Key::KEY_ESCAPE);
    EXPECT_EQ(context(), "pause");
    EXPECT_NE(stage->getOptionsMenu(), nullptr);
    EXPECT_FALSE(stage->isPlaying());
    frames(1);  // the listeners move to the pop-up
    tap(Key::KEY_ESCAPE);
    EXPECT_EQ(context(), "idle");
    EXPECT_EQ(stage->getOptionsMenu(), nullptr);
    EXPECT_TRUE(stage->isPlaying());
    frames(1);

    tap(Key::KEY_PERIOD);
    ASSERT_EQ(context(), "pointer");
    EXPECT_TRUE(GVCursor::getInstance()->isVisible());
    GVCursor::getInstance()->setPosition(500, 300);
    tap(Key::KEY_ARROW_RIGHT);
    tap(Key::KEY_ARROW_UP);
    EXPECT_EQ(GVCursor::getInstance()->getPosition(), engine::Vec2(510, 310));
    tap(Key::KEY_ESCAPE);
    EXPECT_EQ(context(), "idle");

    // "W" presses the next-wave button: the first press arms it (or, with
    // something left to build, warns), as a first tap does; a pressed-again
    // armed button calls the wave.
    waitForAnnouncedWave();
    ButtonNextWave* button = stage->getLayerGUI()->getNextWaveButton();
    ASSERT_NE(button, nullptr);
    const int wave = stage->getLayerEntities()->getCurrentWaveNumber();
    tap(Key::KEY_W);
    EXPECT_EQ(stage->getLayerEntities()->getCurrentWaveNumber(), wave);
    ASSERT_TRUE(button->isArmed() || button->isWarned());
    EXPECT_TRUE(stage->hasActiveWaveFlag()) << "a first press leaves the announced flags up";
    if (!button->isArmed()) tap(Key::KEY_W);
    ASSERT_TRUE(button->isArmed());
    EXPECT_EQ(stage->getLayerEntities()->getCurrentWaveNumber(), wave);
    tap(Key::KEY_W);
    EXPECT_EQ(stage->getLayerEntities()->getCurrentWaveNumber(), wave + 1);
    EXPECT_FALSE(stage->areWaveFlagsShown());
}

// A key cannot call a wave the button itself refuses: while a tutorial holds
// the button (its touch switched off), "W" neither arms nor calls.
TEST_F(StageInputTest, TheNextWaveKeyHonoursTheButtonsOwnGates) {
    waitForAnnouncedWave();
    ButtonNextWave* button = stage->getLayerGUI()->getNextWaveButton();
    ASSERT_NE(button, nullptr);
    const int wave = stage->getLayerEntities()->getCurrentWaveNumber();
    button->setTouchEnabled(false);
    for (int i = 0; i < 3; ++i) tap(Key::KEY_W);
    EXPECT_EQ(stage->getLayerEntities()->getCurrentWaveNumber(), wave);
    EXPECT_FALSE(button->isArmed());
    EXPECT_FALSE(button->isWarned());

    button->setTouchEnabled(true);
    for (int i = 0; i < 3 && stage->getLayerEntities()->getCurrentWaveNumber() == wave; ++i) {
        tap(Key::KEY_W);
    }
    EXPECT_EQ(stage->getLayerEntities()->getCurrentWaveNumber(), wave + 1);
}

// The keys reach the stage's own wave flags: "E" browses them once a wave is
// announced, focusing the first flag shown; after the launch no flag is
// active and "E" does nothing.
TEST_F(StageInputTest, TheWaveFlagKeysReachTheFlagsOfTheInGameLayer) {
    GVLayerIngameGUI* gui = stage->getLayerIngameGUI();
    ASSERT_NE(gui, nullptr);
    const int32_t keyW = static_cast<int32_t>(Key::KEY_W);
    EXPECT_FALSE(stage->areWaveFlagsShown());
    EXPECT_FALSE(press(keyW)) << "no wave is announced";
    waitForAnnouncedWave();
    GVWaveFlag* shown = firstActiveFlag();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(stage->hasActiveWaveFlag());
    tap(Key::KEY_E);
    ASSERT_EQ(context(), "wave_flag");
    EXPECT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(shown));
    tap(Key::KEY_ESCAPE);
    ASSERT_EQ(context(), "idle");
    // The controller's Y leaves the flags as Escape does.
    tap(Key::KEY_E);
    ASSERT_EQ(context(), "wave_flag");
    EXPECT_TRUE(press(engine::Controller::BUTTON_Y));
    ASSERT_EQ(context(), "idle");
    // An announced wave: the controller's X goes to the next-wave button.
    EXPECT_TRUE(press(engine::Controller::BUTTON_X));

    stage->launchNextWave();
    EXPECT_FALSE(stage->hasActiveWaveFlag());
    tap(Key::KEY_E);
    EXPECT_EQ(context(), "idle");
    EXPECT_FALSE(press(keyW)) << "the called wave's flags are gone";
}

// Each GUI state hides or shows the virtual cursor, lets the wave flags take
// the hover or not, and sets its input context; the states with no context
// of their own leave the stack alone, and an unknown state says so.
TEST_F(StageInputTest, EveryStateHidesTheCursorFreesTheFlagsAndSetsItsContext) {
    waitForAnnouncedWave();
    GVWaveFlag* flag = firstActiveFlag();
    ASSERT_NE(flag, nullptr);
    struct Case {
        const char* name;
        const char* context;  // "before": the stack is left alone
        bool cursorShown;
        bool flagHover;
    };
    const Case cases[] = {
        {"idle", "idle", false, true},
        {"hud", "hud", false, true},
        {"pick", "pick", false, true},
        {"pointer", "pointer", true, true},
        {"power", "power", false, false},
        {"rally", "rally", false, false},
        {"tower_move", "tower_move", false, false},
        {"wave_flag", "wave_flag", false, true},
        {"zoom", "zoom", false, true},
        {"tutorial_wait_touch", "tutorial_wait_touch", false, true},
        {"tutorial_ok", "tutorial_ok", false, true},
        {"tutorial_next_wave", "tutorial_next_wave", false, true},
        {"tower_menu", "before", false, true},
        {"game_over", "before", false, true},
        {"intro", "before", false, true},
        {"notification", "before", false, true},
        {"pause", "before", false, true},
        {"Idle", "before", false, true},
        {"nowhere", "before", false, true},
    };
    const std::set<std::string> unknown = {"Idle", "nowhere"};
    static std::vector<std::string> lines;
    engine::setLogForwarder([](const char* line) { lines.emplace_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        controller->setRootView("before", stage, nullptr, false);
        GVCursor::getInstance()->setVisible(true);
        flag->setHoverEnabled(false);

        stage->cSetGuiState(c.name);

        EXPECT_EQ(context(), c.context);
        EXPECT_EQ(GVCursor::getInstance()->isVisible(), c.cursorShown);
        EXPECT_EQ(flag->isHoverEnabled(), c.flagHover);
        const std::string diagnostic =
            std::string("GVGameplayScene::cSetGuiState() does not know about state ") + c.name;
        const bool logged = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(diagnostic) != std::string::npos;
        });
        EXPECT_EQ(logged, unknown.count(c.name) == 1);
    }
    engine::setLogForwarder(nullptr);
    stage->cSetGuiState("idle");
}

// The map's own cursors follow the GUI states: the zoom cursor in the zoom
// state, the point and rally cursors only under controller play; idle
// hides them all and gives the on-screen pointer back.
TEST_F(StageInputTest, TheMapCursorsFollowTheGuiStates) {
    GVLayerIngameGUI* gui = stage->getLayerIngameGUI();
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(gui->getZoomCursor(), nullptr);
    ASSERT_NE(gui->getRallyCursor(), nullptr);
    ASSERT_NE(gui->getPointCursor(), nullptr);
    EXPECT_FALSE(gui->isCursorShown());

    tap(Key::KEY_PERIOD);
    tap(Key::KEY_TAB);
    ASSERT_EQ(context(), "zoom");
    EXPECT_TRUE(gui->getZoomCursor()->isVisible());
    EXPECT_TRUE(GVCursor::getInstance()->isDisabled());
    EXPECT_EQ(gui->getZoomCursor()->getPosition(),
              gui->convertToNodeSpace(GVCursor::getInstance()->getPosition()));
    tap(Key::KEY_ESCAPE);
    ASSERT_EQ(context(), "idle");
    EXPECT_FALSE(gui->isCursorShown());
    EXPECT_FALSE(GVCursor::getInstance()->isDisabled());

    stage->cSetGuiState("rally");
    EXPECT_FALSE(gui->getRallyCursor()->isVisible()) << "no controller, no rally cursor";
    ASSERT_TRUE(pad.attach()) << test::VirtualPad::error();
    stage->cSetGuiState("rally");
    EXPECT_TRUE(gui->getRallyCursor()->isVisible());
    EXPECT_FALSE(gui->getPointCursor()->isVisible());
    stage->cSetGuiState("tower_move");
    EXPECT_TRUE(gui->getPointCursor()->isVisible());
    stage->cSetGuiState("idle");
    EXPECT_FALSE(gui->isCursorShown());
}

// Under the pause menu the stage holds still: what moves in the world
// (flights, timers, animations) and the income wait for the menu to close.
TEST_F(StageInputTest, ThePauseMenuHoldsTheWorldUntilItCloses) {
    engine::Node* world = stage->getWorldContainer();
    ASSERT_NE(world, nullptr);
    auto* flier = engine::Node::create();
    world->addChild(flier);
    flier->runAction(engine::MoveBy::create(2.0f, engine::Vec2(200.0f, 0.0f)));
    frames(6);
    tap(Key::KEY_ESCAPE);
    ASSERT_NE(stage->getOptionsMenu(), nullptr);
    const engine::Vec2 paused = flier->getPosition();
    const int gold = stage->getGold();
    const int oil = stage->getOil();
    frames(180);
    EXPECT_EQ(flier->getPosition(), paused) << "an action in the world ran under the menu";
    EXPECT_EQ(stage->getGold(), gold);
    EXPECT_EQ(stage->getOil(), oil);
    tap(Key::KEY_ESCAPE);
    ASSERT_EQ(stage->getOptionsMenu(), nullptr);
    frames(6);
    EXPECT_GT(flier->getPositionX(), paused.x) << "the world stays held after the menu closed";
    flier->removeFromParent();
}

// The menu pauses the effects under way; closing it back to play plays them
// on, or a looping ambience would stay silent for the rest of the stage.
TEST_F(StageInputTest, ThePauseMenuPausesTheStagesSoundsAndClosingPlaysThemOn) {
    ASSERT_NO_FATAL_FAILURE(useLoopbackSound());
    GVGameSoundEngine* sounds = GVGameSoundEngine::getInstance();
    const int loop = sounds->playSound("vl_sfx_bar_charging");
    ASSERT_NE(loop, -1);
    const auto state = [loop] {
        const engine::AudioInstanceInfo* info = engine::AudioEngine::getInstanceInfo(loop);
        return info != nullptr ? static_cast<int>(info->state) : -1;
    };
    const int playing = static_cast<int>(engine::AudioInstanceState::PLAYING);
    const int paused = static_cast<int>(engine::AudioInstanceState::PAUSED);
    for (int i = 0; i < 600 && state() != playing; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
    }
    ASSERT_EQ(state(), playing);

    tap(Key::KEY_ESCAPE);
    ASSERT_NE(stage->getOptionsMenu(), nullptr);
    EXPECT_EQ(state(), paused);
    frames(3);
    EXPECT_EQ(state(), paused) << "the loop plays under the menu";
    tap(Key::KEY_ESCAPE);
    ASSERT_EQ(stage->getOptionsMenu(), nullptr);
    EXPECT_EQ(state(), playing) << "the loop stays silent after the menu closed";
    sounds->stopSound(loop);
}

// An animation frame that carries a sound id plays that sound on the stage's
// sound engine; a frame without one plays nothing.
TEST_F(StageInputTest, AnimationFramesWithAnIdPlayTheirSound) {
    ASSERT_NO_FATAL_FAILURE(useLoopbackSound());
    GVGameSoundEngine* sounds = GVGameSoundEngine::getInstance();
    // Ids are handed out in turn: the next sound played takes the one after.
    const int before = sounds->playSound("vl_sfx_bar_charging");
    ASSERT_NE(before, -1);
    sounds->stopSound(before);

    for (const engine::ValueMap& info : {engine::ValueMap{{"id", engine::Value("vl_sfx_bar_charging")}},
                                         engine::ValueMap{{"x", engine::Value(1)}}}) {
        engine::EventCustom event("AnimationFrameDisplayedNotification");
        event.setUserData(const_cast<engine::ValueMap*>(&info));
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    const engine::AudioInstanceInfo* played = engine::AudioEngine::getInstanceInfo(before + 1);
    ASSERT_NE(played, nullptr) << "the frame with an id plays its sound";
    EXPECT_NE(played->filePath.find("bar_charging"), std::string::npos) << played->filePath;
    EXPECT_EQ(engine::AudioEngine::getInstanceInfo(before + 2), nullptr) << "a frame without an id plays none";
    sounds->stopAllSounds();
}

TEST_F(StageInputTest, AControllerPausesResumesAndCallsTheNextWave) {
    ASSERT_EQ(context(), "idle");
    ASSERT_TRUE(pad.attach()) << test::VirtualPad::error();
    ASSERT_TRUE(controller->isGameControllerConnected());

    pad.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(context(), "pause");
    EXPECT_FALSE(stage->isPlaying());
    frames(1);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(context(), "idle");
    EXPECT_TRUE(stage->isPlaying());
    frames(1);

    waitForAnnouncedWave();
    const int wave = stage->getLayerEntities()->getCurrentWaveNumber();
    // X presses the next-wave button: the first press only arms (or warns).
    pad.press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(stage->getLayerEntities()->getCurrentWaveNumber(), wave);
    for (int i = 0; i < 2 && stage->getLayerEntities()->getCurrentWaveNumber() == wave; ++i) {
        pad.press(SDL_CONTROLLER_BUTTON_X);
    }
    EXPECT_EQ(stage->getLayerEntities()->getCurrentWaveNumber(), wave + 1);
    EXPECT_EQ(controller->getInputMode(), GVFocusController::kInputController);
}

// An alert raised while the stage plays: it waits while a menu of the stage
// holds the focus, pauses the stage while it shows, and either answer of a
// restart plays the stage on under the way back to the title screen.
class StageAlertTest : public StageInputTest {
protected:
    void SetUp() override {
        AlertController::getInstance()->clearPendingAlert();
        alert_presenter::install();
        StageInputTest::SetUp();
    }
    // The other stage tests run with no presenter, as before this one.
    void TearDown() override {
        AlertController::getInstance()->clearPendingAlert();
        AlertController::getInstance()->setPresenter(nullptr);
        StageInputTest::TearDown();
    }
    template <typename T>
    T* shownOnStage() const {
        for (engine::Node* child : stage->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
};

TEST_F(StageAlertTest, ARestartWaitsForTheStagesMenuToClosePausesTheStageAndEitherButtonRestarts) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "OK" : "close");
        if (!confirm) {
            leaveStage();
            ASSERT_NO_FATAL_FAILURE(enterStage(2));
        }
        tap(Key::KEY_ESCAPE);
        ASSERT_NE(stage->getOptionsMenu(), nullptr);
        frames(1);  // the listeners move to the pop-up
        AlertController::getInstance()->setRestartAlert("RESTART_DIALOG_REMOTE_NEWER");
        frames(72);
        EXPECT_EQ(shownOnStage<UIAlertPopup>(), nullptr) << "the pause menu holds the focus";
        EXPECT_TRUE(AlertController::getInstance()->hasPendingAlert());

        tap(Key::KEY_ESCAPE);
        ASSERT_EQ(stage->getOptionsMenu(), nullptr);
        ASSERT_TRUE(stage->isPlaying());
        frames(36);
        UIAlertPopup* popup = shownOnStage<UIAlertPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), alert_presenter::kAlertZ);
        EXPECT_TRUE(popup->isForceConfirm());
        EXPECT_EQ(popup->getTextLabel()->getString(), GVUtils::getLocalizedString("RESTART_DIALOG_REMOTE_NEWER"));
        EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert());
        EXPECT_FALSE(stage->isPlaying()) << "the alert pauses the stage";

        alert_popup_test::answer(popup, confirm);
        EXPECT_TRUE(stage->isPlaying()) << "the answer plays the stage on";
        GVLoadingLayer* loading = shownOnStage<GVLoadingLayer>();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getFromScene(), kSceneGameplay);
        EXPECT_EQ(loading->getToScene(), kSceneMainMenu);
        EXPECT_TRUE(loading->getParams().empty());
    }
}

// A notice has nothing to choose: shown over the playing stage it pauses it,
// and closing it plays the stage on with no change of scene.
TEST_F(StageAlertTest, ANoticePausesThePlayingStageUntilItIsClosed) {
    ASSERT_TRUE(stage->isPlaying());
    AlertController::getInstance()->setNoticeAlert("SAVE_SLOT_DAMAGED_MESSAGE");
    frames(36);
    UIAlertPopup* popup = shownOnStage<UIAlertPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCancelButton(), nullptr);
    EXPECT_FALSE(stage->isPlaying());
    alert_popup_test::answer(popup, false);
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_EQ(shownOnStage<GVLoadingLayer>(), nullptr);
}

// A click as the window sends it: the window's pixels, rows from the top,
// through the view. The pause button's centre is found in world space and
// turned into the window pixel that shows it, at the window sizes a player
// uses; the click must pause the stage.
class WindowClickTest : public gameplay_test::SampleStageTest {
protected:
    void useWindow(float width, float height) {
        auto* view = test::CountingView::create(width, height);
        // The game keeps the design's width on screens wider than square.
        view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::FIXED_WIDTH);
        director->setOpenGLView(view);
        ownView = true;
    }
    void click(const engine::Vec2& world) {
        engine::GLView* view = director->getOpenGLView();
        const engine::Vec2 inView = director->convertToUI(world);
        intptr_t id = 1;
        float x = inView.x * view->getScaleX() + view->getViewPortRect().origin.x;
        float y = inView.y * view->getScaleY() + view->getViewPortRect().origin.y;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }
};

TEST_F(WindowClickTest, AClickOnThePauseButtonsCentrePausesAtEveryWindowSize) {
    // The design size comes last: the Director keeps the last view's size
    // for the tests that follow without a view.
    const engine::Size sizes[] = {{1280, 720}, {800, 600}, {1068, 600}};
    for (const engine::Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        useWindow(size.width, size.height);
        ASSERT_NO_FATAL_FAILURE(enterStage(2));
        ASSERT_NE(stage->getLayerGUI(), nullptr);
        GVGamePause* pause = stage->getLayerGUI()->getPauseButton();
        ASSERT_NE(pause, nullptr);
        for (int i = 0; i < 240 && (pause->isShowing() || pause->getPosition() != pause->getShownPosition());
             ++i) {
            frames(1);
        }
        ASSERT_EQ(pause->getPosition(), pause->getShownPosition());
        ASSERT_TRUE(stage->isPlaying());

        const engine::Size box = pause->getContentSize();
        click(pause->convertToWorldSpace(engine::Vec2(box.width / 2, box.height / 2)));
        frames(1);
        EXPECT_NE(stage->getOptionsMenu(), nullptr);
        EXPECT_FALSE(stage->isPlaying());
        leaveStage();
        director->setOpenGLView(nullptr);
        ownView = false;
    }
}

}  // namespace
