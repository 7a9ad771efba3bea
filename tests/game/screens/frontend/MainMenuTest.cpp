/*
 * Simulated touches, keys and passing time drive the title screen, and the tests check which of
 * its parts stand: intro, main screen, input panel, menus and alerts. A test enters either through
 * the intro or by the short way, which waits until the main screen is built. The launch count kept
 * in the save decides whether the intro may be cut, and a set of callbacks plays the restore
 * service. Both outlive a menu, so they are set before the menu is shown and cleared after the
 * test.
 */
#include <gtest/gtest.h>

#include "engine/2d/SpriteFrameCache.h"

#include <string>

#include "engine/base/EventKeyboard.h"
#include "engine/text/Label.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/SaveSlotsMenu.h"
#include "game/services/ServicesController.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/screens/AccessPointSpy.h"
#include "tests/game/screens/BundleAnimations.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The title screen with its art stood in for by plain frames.
class MainMenuTest : public test::ScreensTest {
protected:
    void SetUp() override {
        // The base fixture comes first; the frames and the save are then prepared before a test
        // creates a menu that uses them.
        ScreensTest::SetUp();
        // Drops the launch count and the other options that an earlier test may have saved.
        GameSave::getInstance()->resetForTesting();
        addFrames({{"Start_button0001.png", 0, 0, 80, 30},
                   {"Start_button0002.png", 0, 0, 80, 30},
                   {"asst_settings_menu_button0001.png", 0, 0, 20, 20},
                   {"asst_settings_button_hover.png", 0, 0, 20, 20},
                   {"supp_input_bg.png", 0, 0, 90, 90},
                   {"supp_input_joystick.png", 0, 0, 20, 10},
                   {"supp_input_touch.png", 0, 0, 10, 14}});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("save-slots.plist");
    }
    void TearDown() override {
        // The client is static, and its callbacks capture a test's locals by reference, so it must
        // not outlast the test.
        MainMenu::setRestoreClient({});
        GameSave::getInstance()->resetForTesting();
        ScreensTest::TearDown();
    }

    MainMenu* show(bool skipIntro, bool openDoors) {
        MainMenu* menu = MainMenu::create(skipIntro, openDoors);
        director->replaceScene(menu);
        // The director needs a frame to make the new menu the running scene.
        frame();
        return menu;
    }
    // The main screen after the short way in (no intro).
    MainMenu* mainScreen() {
        MainMenu* menu = show(true, false);
        // Half a second for the short way in, and a small margin.
        run(0.55f);
        return menu;
    }
    void releaseKey(engine::EventKeyboard::KeyCode code) {
        // The second argument tells a press from a release; false is the release.
        engine::EventKeyboard event(code, false);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    // Press and release are sent apart because the screen listens to both: the intro's test sends
    // a release, the input panel's test a press.
    void pressKey(engine::EventKeyboard::KeyCode code) {
        engine::EventKeyboard event(code, true);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void tapKey(engine::EventKeyboard::KeyCode code) {
        pressKey(code);
        releaseKey(code);
    }
};

TEST_F(MainMenuTest, TheIntroCanBeShortenedOnlyFromTheSecondLaunchOn) {
    struct Case {
        const char* name;
        Value launches;
        bool skippable;
    };
    // An option that was never saved counts like a first launch. The boundary lies between 1 and
    // 2.
    const Case cases[] = {
        {"first launch ever", Value(), false},
        {"first launch", Value(1), false},
        {"second launch", Value(2), true},
    };
    for (const Case& c : cases) {
        for (const char* input : {"tap", "key"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + input);
            GameSave::getInstance()->setOption("launch_count", c.launches);
            // A new menu for each input, since a tap that worked would leave no intro for the key
            // to skip.
            MainMenu* menu = show(false, false);
            ASSERT_NE(menu->getIntroLogo(), nullptr);
            EXPECT_EQ(menu->canIntroBeSkipped(), c.skippable);
            // Converted to a string so that the text is compared and not the two pointers.
            if (std::string(input) == "tap") {
                touch(534, 300);
            } else {
                releaseKey(engine::EventKeyboard::KeyCode::KEY_SPACE);
            }
            // Read before any time passes: the skip begins with the input itself.
            EXPECT_EQ(menu->isIntroSkipping(), c.skippable);
            run(0.55f);
            // One comparison covers both outcomes: a skippable intro has lost its logo, and the
            // others still show it after the same 0.55 s.
            EXPECT_EQ(menu->getIntroLogo() == nullptr, c.skippable)
                << "a skipped intro is over after its 0.5 s fade";
            EXPECT_EQ(menu->isMainScreenActive(), c.skippable);
        }
    }
}

TEST_F(MainMenuTest, TheInputPanelIgnoresInputForItsFirstThreeSeconds) {
    MainMenu* menu = mainScreen();
    ASSERT_NE(menu->getInputPanel(), nullptr);
    // Stays just inside the three seconds; the further 0.15 s below brings the total to 3.05 s.
    run(2.9f);
    // Both kinds of input are tried, and neither may close the panel yet.
    pressKey(engine::EventKeyboard::KeyCode::KEY_SPACE);
    touch(10, 10);
    EXPECT_NE(menu->getInputPanel(), nullptr) << "still fading in";
    run(0.15f);
    EXPECT_TRUE(menu->isInputPanelDismissable());
    pressKey(engine::EventKeyboard::KeyCode::KEY_SPACE);
    EXPECT_EQ(menu->getInputPanel(), nullptr);
    EXPECT_FALSE(menu->isInputPanelDismissable());
}

TEST_F(MainMenuTest, TheBackKeyClosesTheCurrentMenuThenTheSlotMenuUntilASlotIsChosen) {
    MainMenu* menu = mainScreen();
    ASSERT_NE(menu->getStartButton(), nullptr);
    // The handlers are called directly, without a sender; ENDED is the event of a finished click.
    menu->onStartButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    SaveSlotsMenu* slots = menu->getSaveSlotsMenu();
    ASSERT_NE(slots, nullptr);
    EXPECT_FALSE(menu->isMainScreenActive());

    menu->onSettingsButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    VLOptionsGeneral* options = menu->getOptionsMenu();
    ASSERT_NE(options, nullptr);
    menu->onSettingsButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(menu->getOptionsMenu(), options) << "one options menu at a time";

    // Two menus are open now, the options over the save slots, and one press of the key may close
    // just one of them.
    tapKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(options->isHiding());
    EXPECT_FALSE(slots->isHiding()) << "the options go first";
    // The menu forgets the options at once, although they are still playing their way out.
    EXPECT_EQ(menu->getOptionsMenu(), nullptr);
    // Lets the hiding finish; the current menu is cleared by then.
    run(0.5f);
    EXPECT_EQ(menu->getCurrentMenu(), nullptr);

    menu->setSlotSelected(true);
    tapKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_FALSE(slots->isHiding()) << "a slot was chosen";
    menu->setSlotSelected(false);
    tapKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(slots->isHiding());
    EXPECT_EQ(menu->getSaveSlotsMenu(), nullptr);
    EXPECT_TRUE(menu->isMainScreenActive()) << "the main screen comes back";
}

TEST_F(MainMenuTest, GameCenterAccessPointFollowsTheMainScreen) {
    // The spy reports into this local, so the services have to be destroyed before the test ends.
    test::AccessPointSpy::Log log;
    ServicesController::getInstance()->addService(new test::AccessPointSpy(log));
    MainMenu* menu = mainScreen();
    GVButton* point = menu->getAccessPointButton();
    ASSERT_NE(point, nullptr);
    run(1.0f);
    EXPECT_TRUE(point->isVisible());
    // At least one, because the tick may have come more than once in this time.
    EXPECT_GE(log.shown, 1) << "the main screen's tick shows the access point";
    point->click();
    EXPECT_EQ(log.triggered, 1);

    menu->onStartButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(log.hidden, 1) << "the save-slot menu hides it";
    // The number of ticks so far is not fixed, so the later checks count from this value.
    const int shown = log.shown;
    run(1.0f);
    EXPECT_EQ(log.shown, shown) << "no tick shows it under the save-slot menu";
    point->click();
    // Still 1: the second click, under the save-slot menu, triggers nothing.
    EXPECT_EQ(log.triggered, 1);

    tapKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    // No time has passed since the key, so this showing comes from the main screen's return and
    // not from a tick.
    EXPECT_EQ(log.shown, shown + 1) << "back on the main screen";
    log.available = false;
    run(1.0f);
    EXPECT_EQ(log.shown, shown + 1) << "signed out: nothing is asked";
    director->replaceScene(engine::Scene::create());
    frame();
    EXPECT_EQ(log.hidden, 2) << "leaving the title hides it";
    ServicesController::destroyInstance();
}

TEST_F(MainMenuTest, ARestoreShowsProcessingThenItsAlertWhoseConfirmationBuildsTheMainScreen) {
    // The callbacks capture these locals by reference, and the menu pointer is filled in later,
    // before the first frame that uses it.
    bool busy = false;
    int starts = 0;
    MainMenu* menu = nullptr;
    // In order: whether a restore is running, how one is started, and what happens when the scene
    // resumes after processing.
    MainMenu::setRestoreClient(MainMenu::RestoreClient{
        [&] { return busy; },
        [&] {
            ++starts;
            busy = true;
            menu->showProcessing();
        },
        [&] {
            busy = false;
            menu->addRestoreAlert("RESTORE_CONTENT_OK");
        },
    });
    GameSave::getInstance()->setOption("launch_count", Value(5));
    menu = show(false, false);
    frame();
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(menu->hasProcessingCover());
    // Without the pause, three seconds would be enough to end the intro.
    run(3.0f);
    EXPECT_NE(menu->getIntroLogo(), nullptr) << "the scene waits, paused, for the answer";
    frames(5);
    EXPECT_EQ(starts, 1) << "the client is asked once";

    // Brings the answer: the third callback clears the busy mark and adds the alert, and the intro
    // runs on from where it stopped.
    menu->resumeAfterProcessing();
    run(2.5f);
    EXPECT_EQ(menu->getIntroLogo(), nullptr);
    EXPECT_FALSE(menu->isMainScreenActive()) << "the alert comes first";
    auto* alert = dynamic_cast<UIAlertPopup*>(menu->getChildByName("UIAlertPopup"));
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->getTextLabel(), nullptr);
    EXPECT_EQ(alert->getTextLabel()->getString(), GVUtils::getLocalizedString("RESTORE_CONTENT_OK"));
    EXPECT_TRUE(alert->isForceConfirm());
    // The cover stays until the alert is confirmed, not just until the answer arrives.
    EXPECT_TRUE(menu->hasProcessingCover());

    alert->onOkTouch(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(menu->hasProcessingCover());
    EXPECT_TRUE(menu->isMainScreenActive());
}

TEST_F(MainMenuTest, AFailedRestoreAnsweredDuringTheIntroBuildsTheMainScreenOnce) {
    MainMenu* menu = nullptr;
    // Never busy, and the answer comes within the start itself, so the third callback has no work
    // here.
    MainMenu::setRestoreClient(MainMenu::RestoreClient{
        [] { return false; },
        [&] {
            // A bad link: the cover, then the error at once.
            menu->showProcessing();
            menu->addRestoreAlert("ERROR_RESTORE_CONTENT");
        },
        nullptr,
    });
    menu = show(false, false);
    frame();
    auto* alert = dynamic_cast<UIAlertPopup*>(menu->getChildByName("UIAlertPopup"));
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(menu->getIntroLogo(), nullptr) << "the intro waits under the alert";
    // Confirming builds the main screen while the intro has not ended yet.
    alert->onOkTouch(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(menu->isMainScreenActive());
    // Long enough for the intro to reach its end, which then finds the main screen already built.
    run(3.0f);
    // Counts the direct children that are game objects. A main screen built twice would give 4 of
    // them instead of 2.
    int sceneries = 0;
    for (engine::Node* child : menu->getChildren()) {
        if (dynamic_cast<GVGameObject*>(child) != nullptr) ++sceneries;
    }
    EXPECT_EQ(sceneries, 2) << "one back and one front: the intro's end does not build a second main screen";
}

TEST_F(MainMenuTest, TheLogoFadesWithTheMainScreen) {
    // Supplies the logo's animations, without which there would be no skeleton whose opacity could
    // be read.
    test::BundleAnimations art({"menulogo_animations.plist"});
    MainMenu* menu = mainScreen();
    GVGameObject* logo = menu->getMenuLogo();
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->getExoSkeleton(), nullptr);
    EXPECT_FLOAT_EQ(logo->getExoSkeleton()->getOpacityFactor(), 1.0f);
    menu->onStartButton(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    run(0.5f);
    EXPECT_FLOAT_EQ(logo->getExoSkeleton()->getOpacityFactor(), 0.0f) << "the save-slot menu hides the logo";
    menu->showMainScreen();
    run(0.5f);
    EXPECT_FLOAT_EQ(logo->getExoSkeleton()->getOpacityFactor(), 1.0f) << "and it drops back in";
    // The menu leaves while the animations still exist; they go at the end of this scope.
    director->replaceScene(engine::Scene::create());
    frame();
}

}  // namespace
