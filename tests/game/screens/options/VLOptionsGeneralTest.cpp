/*
 * Opens VLOptionsGeneral in a running scene and reads back its pages, positions, picture sizes,
 * saved options and event counts. A fixture registers sprite frames of chosen sizes, picks a phone
 * profile and supplies the node that opens the menu; open() then creates the menu, adds it and
 * steps a frame before a test looks at it. The static tables and choices are read straight from
 * the class, with no menu. Save, platform, focus and service state lives in singletons shared
 * between tests, so the fixtures reset parts of it, and a test needing a desktop or a controller
 * arranges that before it calls open().
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/GameDifficulty.h"
#include "game/save/GVSaveFiles.h"
#include "game/screens/options/UIMapOptionsCredits.h"
#include "game/screens/options/UIMapOptionsLanguage.h"
#include "game/screens/options/VLUIMenuBackground.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/AlertPresenter.h"
#include "game/services/AlertController.h"
#include "game/services/ServiceAchievements.h"
#include "game/services/ServicesController.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/GVRadioButton.h"
#include "game/uikit/GVSlider.h"
#include "game/uikit/focus/GVFocusController.h"
#include "system/foundation/AtomicFile.h"
#include "tests/game/screens/AccessPointSpy.h"
#include "tests/game/screens/options/OptionsTestSupport.h"
#include "tests/support/VirtualPad.h"

namespace test {
namespace {

using engine::Size;
using engine::Vec2;
using Key = engine::EventKeyboard::KeyCode;

// Visits a node before its children, depth first, so among siblings the later child is seen later.
// The visitor must not add or remove children, because the child list is being iterated while it
// runs.
void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    visit(node);
    for (engine::Node* child : node->getChildren()) walk(child, visit);
}

// The general page's pictures differ in width, so a button's size tells
// which one it shows.
int widthOf(const std::string& frame) {
    // The prefix is 19 characters long, so the two digits after it give the number:
    // settings_buttons_0012.png becomes 60 + 12 = 72.
    if (frame.rfind("settings_buttons_00", 0) == 0) return 60 + std::stoi(frame.substr(19, 2));
    // Here the prefix has 25 characters: settings_sound_buttons_0003.png becomes 43. The sound
    // pictures span 41 to 45 and the others 61 to 74, so no width belongs to both families.
    if (frame.rfind("settings_sound_buttons_00", 0) == 0) return 40 + std::stoi(frame.substr(25, 2));
    return 0;
}

// Fixture for tests that open a menu. It adds the menu's sprite frames, the opener node and
// helpers to the set-up of OptionsTest.
class OptionsMenuTest : public OptionsTest {
protected:
    // Supplies the frames by name and size. Sizes matter where a test tells pictures apart by
    // width; elsewhere the frame needs just to exist under its name.
    std::vector<Frame> moreFrames() const override {
        std::vector<Frame> frames;
        for (int n = 1; n <= 9; ++n) {
            frames.push_back({GVUtils::formatString("asst_settings_menu_button%04d.png", n), 0, 0, 70, 60});
        }
        // Widths come from widthOf(), the same function the assertions use, so a frame and its
        // expected width cannot drift apart.
        for (int n = 1; n <= 14; ++n) {
            const std::string name = GVUtils::formatString("settings_buttons_%04d.png", n);
            frames.push_back({name, 0, 0, widthOf(name), 60});
        }
        for (int n = 1; n <= 5; ++n) {
            const std::string name = GVUtils::formatString("settings_sound_buttons_%04d.png", n);
            frames.push_back({name, 0, 0, widthOf(name), 60});
        }
        for (int n = 1; n <= 4; ++n) {
            frames.push_back({GVUtils::formatString("settings_main_buttons_%04d.png", n), 0, 0, 90, 90});
            frames.push_back({GVUtils::formatString("asst_settings_keyboard%04d.png", n), 0, 0, 80, 76});
        }
        // These names do not fit the numbered loops, apart from keyboard0005, which follows the
        // four made above but has the common 100 by 80 size.
        for (const char* name : {"asst_settings_keyboard0005.png", "asst_settings_buttons_hover.png",
                                 "asst_settings_joystick0001.png",
                                 "asst_settings_box_slider_controller_ingame_and_map0001.png",
                                 "asst_settings_only_slider_controller_ingame_and_map0001.png",
                                 "asst_settings_only_slider_controller_ingame_and_map0002.png",
                                 "asst_settings_only_slider_controller_ingame_and_map0003.png",
                                 "asst_settings_button_slider_controller_ingame_and_map0001.png",
                                 "asst_settings_button_slider_controller_ingame_and_map0002.png"}) {
            frames.push_back({name, 0, 0, 100, 80});
        }
        return frames;
    }
    // The base set-up runs first, as the opener is added to the running scene it provides.
    void SetUp() override {
        OptionsTest::SetUp();
        // Each profile change in these tests is followed by setupDeviceInfo(). A test for another
        // device repeats the pair after this one and before open().
        GVPlatform::setDeviceProfile(GVPlatform::Profile::Phone);
        GVPlatform::setupDeviceInfo();
        opener = keep(engine::Node::create());
        // A position away from the origin matters to the test that compares a tab's place with the
        // opener's: with both at zero, a missing conversion would go unnoticed.
        opener->setPosition(Vec2(300, 500));
        running()->addChild(opener);
    }
    // Undoes this fixture's own state before the base takes down its part, so focus and device
    // profile do not leak into the next test.
    void TearDown() override {
        GVFocusController::getInstance()->reset();
        GVPlatform::setDeviceProfile(GVPlatform::Profile::Unset);
        GVPlatform::setupDeviceInfo();
        OptionsTest::TearDown();
    }
    // Returns a menu that is in the scene and has had one frame. The host is optional; the quit
    // test passes one and finds the prompt among its children.
    VLOptionsGeneral* open(const std::string& mode, engine::Ref* host = nullptr) {
        VLOptionsGeneral* menu = VLOptionsGeneral::create(opener, mode, host);
        // EXPECT with a plain return is used because the ASSERT macros need a function returning
        // void. A caller gets null after a failed creation.
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr) return nullptr;
        running()->addChild(menu);
        frame();
        return menu;
    }
    // Reads the text actually on the panel, so a page change that forgot to update the title is
    // caught.
    static std::string title(VLOptionsGeneral* menu) {
        return menu->getMenuBackground()->getTitleLabel()->getString();
    }

    // Set in SetUp() and passed to each menu opened through open(). The menu hides it while open
    // and shows it again on closing.
    engine::Node* opener = nullptr;
};

TEST(OptionsPageListTest, DeviceControllerAndModeGiveTheTabsInOrder) {
    using Pages = std::vector<std::string>;
    // One row of the table: the inputs that vary and the tabs expected from left to right in the
    // list. The order counts, since whole vectors are compared.
    struct Case {
        int deviceClass;
        bool controller;
        const char* mode;
        Pages pages;
    };
    // In these rows keyboard_shortcuts appears for class 3 alone and comes last. The two gamepad
    // pages need a controller in classes 1 to 3, while class 4 has them without one.
    const Case cases[] = {
        {1, false, "main", {"options"}},
        {1, true, "main", {"options", "gamepad_help", "gamepad_options"}},
        {2, true, "ingame", {"options", "gamepad_help", "gamepad_options"}},
        // No tab for the display page: it would open empty.
        {3, false, "main", {"options", "keyboard_shortcuts"}},
        {3, true, "map", {"options", "gamepad_help", "gamepad_options", "keyboard_shortcuts"}},
        {3, false, "ingame", {"options", "keyboard_shortcuts"}},
        {4, false, "main", {"options", "gamepad_help", "gamepad_options"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.deviceClass << " " << c.mode);
        EXPECT_EQ(VLOptionsGeneral::pageList(c.deviceClass, 1, c.controller, false, c.mode), c.pages);
    }
    // With 2 as the second argument and true as the fourth, class 4 gets the remote's pages in
    // place of the gamepad's, though the controller flag is true as well.
    EXPECT_EQ(VLOptionsGeneral::pageList(4, 2, true, true, "main"),
              (Pages{"options", "siri_remote_help", "siri_remote_options"}))
        << "the remote alone is no game controller";
}

TEST_F(OptionsMenuTest, APhoneInMainShowsOneTabAndTheCommonPage) {
    VLOptionsGeneral* menu = open("main");
    ASSERT_EQ(menu->getPageButtons().size(), 1u);
    EXPECT_EQ(title(menu), GVUtils::getLocalizedString("GENERAL_OPTIONS"));
    EXPECT_TRUE(menu->getPageButtons()[0]->isSelected());
    EXPECT_FALSE(opener->isVisible()) << "the opener hides while the menu is open";

    // The six buttons form a grid with columns at -135, 0 and 135 and rows at 56 and 146. Music,
    // the upper left one, takes the first focus.
    engine::Layer* page = menu->getPageLayers()[0];
    EXPECT_TRUE(sameSize(page->getContentSize(), Size(500, 186)));
    EXPECT_EQ(menu->getPrivacyButton()->getPosition(), Vec2(-135, 56));
    EXPECT_EQ(menu->getCloudButton()->getPosition(), Vec2(0, 56));
    EXPECT_EQ(menu->getCreditsButton()->getPosition(), Vec2(135, 56));
    EXPECT_EQ(menu->getMusicButton()->getPosition(), Vec2(-135, 146));
    EXPECT_EQ(menu->getSfxButton()->getPosition(), Vec2(0, 146));
    EXPECT_EQ(menu->getLanguageButton()->getPosition(), Vec2(135, 146));
    EXPECT_EQ(menu->getFirstFocusItem(), menu->getMusicButton());
    // The difficulty button is absent in main mode but present on the map, so callers must expect
    // null here.
    EXPECT_EQ(menu->getDifficultyButton(), nullptr);
}

TEST_F(OptionsMenuTest, PagesClampAndTheKeysStopAtTheEnds) {
    // A phone without a controller has a single page in main mode, which would leave nothing to
    // step through. The desktop gives two.
    GVPlatform::setDeviceProfile(GVPlatform::Profile::Desktop);
    GVPlatform::setupDeviceInfo();
    VLOptionsGeneral* menu = open("main");
    ASSERT_EQ(menu->getPageNames(), (std::vector<std::string>{"options", "keyboard_shortcuts"}));
    // With two pages the valid indexes are 0 and 1, so -3 ends at 0 and 99 at 1 instead of being
    // refused.
    menu->showPage(-3);
    EXPECT_EQ(menu->getCurrentPage(), 0);
    menu->showPage(99);
    EXPECT_EQ(menu->getCurrentPage(), 1);
    EXPECT_TRUE(menu->getPageLayers()[1]->isVisible());
    EXPECT_FALSE(menu->getPageLayers()[0]->isVisible());
    EXPECT_TRUE(menu->getPageButtons()[1]->isSelected());
    EXPECT_EQ(title(menu), GVUtils::getLocalizedString("OPTIONS_PAGE_SHORTCUTS"));

    menu->onKeyPressed(25, nullptr);
    EXPECT_EQ(menu->getCurrentPage(), 1) << "no page past the last";
    // Code 22 goes back one page, from 1 to 0; the same key pressed again must leave the index at
    // 0 rather than wrap round to 1.
    menu->onKeyPressed(22, nullptr);
    EXPECT_EQ(menu->getCurrentPage(), 0);
    menu->onKeyPressed(22, nullptr);
    EXPECT_EQ(menu->getCurrentPage(), 0) << "no page before the first";
    EXPECT_EQ(title(menu), GVUtils::getLocalizedString("GENERAL_OPTIONS"));
}

TEST_F(OptionsMenuTest, TheBackKeyClosesCreditsThenLanguageThenTheMenuButNeverInGame) {
    VLOptionsGeneral* menu = open("main");
    // Both sub-menus are created with the menu as their argument and nothing else links them, yet
    // the menu must report them through its getters afterwards.
    UIMapOptionsLanguage* language = UIMapOptionsLanguage::create(menu);
    UIMapOptionsCredits* credits = UIMapOptionsCredits::create(menu);
    ASSERT_NE(language, nullptr);
    ASSERT_NE(credits, nullptr);
    running()->addChild(language, 9);
    running()->addChild(credits, 10);
    frame();

    // One press closes one thing: credits go first while language stays, then language goes while
    // the menu stays, and the third press hides the menu itself.
    menu->onKeyPressed(6, nullptr);
    EXPECT_EQ(menu->getCreditsMenu(), nullptr);
    EXPECT_EQ(menu->getLanguageMenu(), language);
    EXPECT_FALSE(menu->isHiding());
    menu->onKeyPressed(6, nullptr);
    EXPECT_EQ(menu->getLanguageMenu(), nullptr);
    EXPECT_FALSE(menu->isHiding());
    menu->onKeyPressed(6, nullptr);
    EXPECT_TRUE(menu->isHiding());
    // Lets the first menu finish hiding before a second one opens on the same opener.
    run(0.5f);

    VLOptionsGeneral* inGame = open("ingame");
    inGame->onKeyPressed(6, nullptr);
    EXPECT_FALSE(inGame->isHiding()) << "the stage decides what its back key does";
}

TEST_F(OptionsMenuTest, ClosingDoesWhatItsModeAsksOnceAndSavesTheNavigation) {
    int menusClosed = 0;
    auto* listener = engine::EventListenerCustom::create(
        "vl_menu_closed", [&](engine::EventCustom*) { ++menusClosed; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    VLOptionsGeneral* map = open("map");
    // Tab position and size are read before hide(), while the menu is still laid out.
    const Vec2 tab = map->getPageButtons()[0]->getPosition();
    const Size tabSize = map->getPageButtons()[0]->getContentSize();
    // The tab's lower left corner lies at (1.5, 2) in the opener's space. A tab of 70 by 60 would
    // have its centre at (36.5, 32) there. The point goes through world space because opener and
    // menu have different parents and positions.
    const Vec2 expected = map->convertToNodeSpace(
        opener->convertToWorldSpace(Vec2(1.5f + tabSize.width / 2, 2 + tabSize.height / 2)));
    EXPECT_NEAR(tab.x, expected.x, 0.01f);
    EXPECT_NEAR(tab.y, expected.y, 0.01f);
    // An arbitrary value set while the menu is open, so finding it in the save afterwards shows
    // that hide() stored the current speed.
    GVFocusController::getInstance()->setJoystickSpeed(777);
    map->hide();
    // The second call comes while the menu is already hiding and must not send the event again.
    map->hide();
    EXPECT_EQ(menusClosed, 1);
    EXPECT_TRUE(opener->isVisible());
    EXPECT_FLOAT_EQ(GameSave::getInstance()->getJoystickSettings()["JoystickSpeed"].asFloat(), 777);
    run(0.5f);
    EXPECT_EQ(map->getParent(), nullptr) << "gone after its fade";

    int resumed = 0;
    VLOptionsGeneral* inGame = open("ingame");
    // The first action is the one hide() runs in game, and runs once for two calls. The other two
    // are left empty, as this path does not need them.
    inGame->setStageActions({[&] { ++resumed; }, nullptr, nullptr});
    inGame->hide();
    inGame->hide();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(menusClosed, 1) << "only the map hears of a closed menu";
    // The listener captures a local counter by reference, so it has to be removed before the test
    // returns.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(OptionsMenuTest, ACoverTouchInsideThePanelKeepsItOutsideClosesIt) {
    VLOptionsGeneral* menu = open("main");
    // Gives the opening time to finish, so the points computed next match the panel at its final
    // place.
    run(0.5f);
    VLUIMenuBackground* panel = menu->getMenuBackground();
    const Size size = panel->getContentSize();
    const Vec2 inside = panel->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    // Twenty units left of and below the panel's lower left corner, converted to world coordinates
    // because touches are given in those.
    const Vec2 outside = panel->convertToWorldSpace(Vec2(-20, -20));
    // Dragging from a point to itself is a press and release on the spot.
    drag(inside, inside);
    EXPECT_FALSE(menu->isHiding());
    drag(outside, outside);
    EXPECT_TRUE(menu->isHiding());
}

TEST_F(OptionsMenuTest, TheSoundAndCloudButtonsFlipTheirOptionAndTheirPicture) {
    // The same muted state has a different picture in each mode: width 43 in game and 72 on the
    // map.
    struct Case {
        const char* mode;
        const char* mutedMusic;
    };
    for (const Case& c : {Case{"ingame", "settings_sound_buttons_0003.png"},
                          Case{"map", "settings_buttons_0012.png"}}) {
        SCOPED_TRACE(c.mode);
        // The previous round left the music muted in the shared save, and toggling from there
        // would unmute it.
        GameSave::getInstance()->setMusicMuted(false);
        VLOptionsGeneral* menu = open(c.mode);
        menu->onToggleMusic();
        EXPECT_TRUE(GameSave::getInstance()->isMusicMuted());
        EXPECT_EQ(menu->getMusicButton()->getContentSize().width, widthOf(c.mutedMusic));
        menu->hide();
        run(0.3f);
    }

    GameSave::getInstance()->setCloudSaveEnabled(false);
    VLOptionsGeneral* menu = open("main");
    // The same button object is kept through the toggles, so its size must change in place rather
    // than by building a new button.
    GVButton* cloud = menu->getCloudButton();
    EXPECT_EQ(cloud->getContentSize().width, widthOf("settings_buttons_0014.png"));
    menu->onToggleCloudSave();
    EXPECT_TRUE(GameSave::getInstance()->isCloudSaveEnabled());
    EXPECT_EQ(cloud->getContentSize().width, widthOf("settings_buttons_0005.png"));
    // Dropping the state in memory and loading again means that a true value can come just from
    // what the toggle wrote.
    GameSave::getInstance()->resetForTesting();
    GameSave::getInstance()->loadConfig(true);
    EXPECT_TRUE(GameSave::getInstance()->isCloudSaveEnabled()) << "written at once";
    menu->onToggleCloudSave();
    EXPECT_EQ(cloud->getContentSize().width, widthOf("settings_buttons_0014.png"));
}

TEST_F(OptionsMenuTest, TheDifficultyButtonFollowsTheDifficulty) {
    VLOptionsGeneral* menu = open("map");
    ASSERT_NE(menu->getDifficultyButton(), nullptr);
    GameDifficulty::getInstance()->setDifficulty(3);
    // The button changes on this event, so the new difficulty has to be set before it is sent.
    director->getEventDispatcher()->dispatchCustomEvent("on_difficulty_change");
    EXPECT_EQ(menu->getDifficultyButton()->getTitleText(),
              GVUtils::getLocalizedString("UI_DIFFICULTY_ROOM_IMPOSSIBLE"));
}

TEST_F(OptionsMenuTest, RestartAsksForTheConfirmationUnlessABoosterCanBeOffered) {
    engine::ValueMap plain;
    engine::ValueMap challenge;
    challenge["challenge_id"] = engine::Value(7);
    engine::ValueMap notANumber;
    notANumber["challenge_id"] = engine::Value("soon");
    // The last call offers boosters; each of the others differs from it in one deciding input: 1
    // instead of 4, a numeric challenge_id, or a false flag. A challenge_id that is text, such as
    // "soon", does not count as a challenge.
    EXPECT_EQ(VLOptionsGeneral::restartChoice(plain, true, 1), "restart");
    EXPECT_EQ(VLOptionsGeneral::restartChoice(challenge, true, 4), "restart");
    EXPECT_EQ(VLOptionsGeneral::restartChoice(plain, false, 4), "restart");
    EXPECT_EQ(VLOptionsGeneral::restartChoice(notANumber, true, 4), "boosters");
}

TEST_F(OptionsMenuTest, PrivacyAsksForThePageInThePlayersLanguage) {
    EXPECT_EQ(GVUtils::getPrivacyCulture(12), "zh-Hant");
    EXPECT_EQ(GVUtils::getPrivacyCulture(2), "es");
    EXPECT_EQ(GVUtils::getPrivacyCulture(15), "en");
}

// The title screen's Quit on a desktop asks before the program ends; when
// the slot's progress could not be saved, the question says it is lost,
// with the reason.
TEST_F(OptionsMenuTest, QuitSaysWhenTheProgressItEndsWasNotSaved) {
    GVPlatform::setDeviceProfile(GVPlatform::Profile::Desktop);
    GVPlatform::setupDeviceInfo();
    // Built from the save directory and the system's text for EIO, the error the replaced fsync
    // reports below, so the prompt must carry the real cause.
    const std::string reason = GVSaveFiles::getSaveDirectory() + ": " + std::strerror(EIO);
    struct Case {
        bool saveFails;
        std::string text;
    };
    const Case cases[] = {
        {false, GVUtils::getLocalizedString("QUIT_CONFIRMATION")},
        {true, alert_presenter::withDetail(GVUtils::getLocalizedString("QUIT_CONFIRMATION_UNSAVED"), reason)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveFails ? "not saved" : "saved");
        // Each round has its own host, so a prompt found among its children belongs to that round.
        engine::Node* host = keep(engine::Node::create());
        running()->addChild(host);
        open("main", host);
        // Makes the flush to disk fail with EIO. The replacement covers just the save below and is
        // taken out straight after it, so later file work uses the normal calls.
        if (c.saveFails) fnd::fileSystemCalls().fsync = [](int) { errno = EIO; return -1; };
        // Marks a save as pending so that save() has work to do and its result reflects this
        // round.
        GameSave::getInstance()->setSavePending(true);
        GameSave::getInstance()->save();
        fnd::resetFileSystemCalls();
        // Drops any alert left waiting by the save, so it cannot be mistaken for the quit
        // question.
        AlertController::getInstance()->clearPendingAlert();

        GVButton* quit = nullptr;
        // The last match wins. If the menu of an earlier round is still in the scene, the newer
        // one comes after it among the children and its button is taken.
        walk(running(), [&](engine::Node* node) {
            auto* button = dynamic_cast<GVButton*>(node);
            if (button != nullptr && button->getTitleText() == GVUtils::getLocalizedString("BUTTON_QUIT")) quit = button;
        });
        ASSERT_NE(quit, nullptr) << "no Quit on the desktop's title screen menu";
        // A real touch at the button's centre also checks that nothing on top of it swallows the
        // press.
        drag(worldCentre(quit), worldCentre(quit));
        frame();
        UIAlertPopup* prompt = nullptr;
        for (engine::Node* child : host->getChildren()) {
            if (auto* alert = dynamic_cast<UIAlertPopup*>(child)) prompt = alert;
        }
        ASSERT_NE(prompt, nullptr) << "Quit asks nothing";
        ASSERT_NE(prompt->getTextLabel(), nullptr);
        EXPECT_EQ(prompt->getTextLabel()->getString(), c.text);
        // The longer question and its reason get a box of their own in the
        // panel, above the answers.
        if (c.saveFails) {
            // The label's box, the button's position and the panel's height are compared in the
            // panel's coordinates. The button's top edge is its centre plus half its height, and
            // the text must fit between that and the panel's top.
            const engine::Rect text = prompt->getTextLabel()->getBoundingBox();
            const GVButton* yes = prompt->getOkButton();
            ASSERT_NE(yes, nullptr);
            EXPECT_GT(text.getMinY(), yes->getPositionY() + yes->getContentSize().height / 2);
            EXPECT_LT(text.getMaxY(), prompt->getContainer()->getContentSize().height);
        }
        // Takes the prompt out of the scene together with its host before the next round.
        host->removeFromParent();
    }
}

TEST(OptionsQuitTest, TheQuestionSitsHigherInArabicAndNeverForcesAnAnswer) {
    // Language 14 is the Arabic case, with the text at 90; 0 stands for the ordinary layout at 60.
    for (int language : {0, 14}) {
        const engine::ValueMap config = VLOptionsGeneral::quitAlertConfig(language);
        // Without a close button, the touch on the cover is what lets the player leave the
        // question unanswered.
        EXPECT_FALSE(config.at("show_close").asBool());
        EXPECT_TRUE(config.at("enable_cover_touch").asBool());
        EXPECT_FALSE(config.at("force_confirm").asBool());
        EXPECT_EQ(config.at("text_position_y").asInt(), language == 14 ? 90 : 60);
        EXPECT_EQ(config.at("text_key").asString(), "QUIT_CONFIRMATION");
    }
}

TEST(OptionsHelpTablesTest, EachModeExplainsItsOwnControls) {
    struct Case {
        const char* mode;
        size_t gamepad, remote, keyboard;
    };
    // The numbers are table sizes for gamepad, remote and keyboard. Adding or removing a control
    // in one mode means changing its count here too.
    for (const Case& c : {Case{"main", 5, 3, 3}, Case{"map", 7, 4, 3}, Case{"ingame", 15, 5, 13}}) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(VLOptionsGeneral::gamepadHelpTable().at(c.mode).size(), c.gamepad);
        EXPECT_EQ(VLOptionsGeneral::remoteHelpTable().at(c.mode).size(), c.remote);
        EXPECT_EQ(VLOptionsGeneral::shortcutTable().at(c.mode).size(), c.keyboard);
        // Each callout has to have between 2 and 4 points; the text key in the message tells which
        // one breaks the range.
        for (const HelpCallout& callout : VLOptionsGeneral::gamepadHelpTable().at(c.mode)) {
            EXPECT_GE(callout.points.size(), 2u) << callout.textKey;
            EXPECT_LE(callout.points.size(), 4u) << callout.textKey;
        }
    }
}

TEST_F(OptionsMenuTest, KeyCapsAreWideForWordsAndAFullColumnStartsASecond) {
    // Six different keys come first and "E" rows fill up to 25, one full column. The "W" row is
    // then the 26th and must open the second column.
    std::vector<ShortcutRow> rows;
    for (const char* key : {".", "R", "TAB", "SPACE", "RETURN", "ESCAPE"}) {
        rows.push_back({{key}, "JOYSTICK_HELP_INGAME_A"});
    }
    while (rows.size() < 25) rows.push_back({{"E"}, "JOYSTICK_HELP_INGAME_A"});
    rows.push_back({{"W"}, "JOYSTICK_HELP_LAST"});
    engine::Layer* layer = engine::Layer::create();
    VLOptionsGeneral::buildShortcutsPage(layer, rows);
    for (const char* key : {".", "R", "TAB", "SPACE", "RETURN", "ESCAPE"}) {
        // A cap is looked up by its key's text, so the distinct keys can be found while the
        // repeated "E" rows are not asked for.
        engine::Node* cap = layer->getChildByName(key);
        ASSERT_NE(cap, nullptr) << key;
        // A single character gives 92 and anything longer twice that: "." is 92 wide, "TAB" is
        // 184.
        EXPECT_EQ(cap->getContentSize().width, std::string(key).size() < 2 ? 92 : 184) << key;
    }
    engine::Node* last = layer->getChildByName("JOYSTICK_HELP_LAST");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getPosition(), Vec2(-605, -20)) << "alone at the top of the second column";
    EXPECT_EQ(layer->getContentSize().width, 760);
}

TEST_F(OptionsMenuTest, SettingSlidersClampWithoutWritingAndAResetWritesBackWhatTheyShow) {
    // A game controller plugged in gives the controller pages.
    test::VirtualPad pad;
    ASSERT_TRUE(pad.attach()) << test::VirtualPad::error();
    GVFocusController* focus = GVFocusController::getInstance();
    // Above the slider's upper end of 1500, so the shown value and the stored one can be told
    // apart.
    focus->setJoystickSpeed(2000);
    VLOptionsGeneral* menu = open("main");
    // Unplugged once the menu exists: its controller pages stay, as the list was settled when it
    // opened.
    pad.detach();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getPageNames().back(), "gamepad_options");
    const int page = menu->getControlsPageIndex();
    // The pages are options, gamepad_help and gamepad_options, which puts the controls at index 2.
    ASSERT_EQ(page, 2);
    GVSlider* speed = dynamic_cast<GVSlider*>(
        VLOptionsGeneral::findChildByName(menu->getPageLayers()[page], "JOYSTICK_CONFIG_POINTER_SPEED"));
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(speed->getValue(), 1500);
    EXPECT_FLOAT_EQ(focus->getJoystickSpeed(), 2000) << "showing is no writing";

    // The reset moves the slider to 590 and, unlike merely opening the page, must store that value
    // as well.
    menu->onResetControls();
    EXPECT_FLOAT_EQ(speed->getValue(), 590);
    EXPECT_FLOAT_EQ(focus->getJoystickSpeed(), 590) << "the slider writes back what it shows";
}

// Adds a service that records calls for the access point, so tests can count them without the
// platform.
class OptionsAccessPointTest : public OptionsMenuTest {
protected:
    void SetUp() override {
        OptionsMenuTest::SetUp();
        // Added after the base set-up and before any menu opens, so the menu finds the service in
        // place.
        ServicesController::getInstance()->addService(new AccessPointSpy(log));
    }
    void TearDown() override {
        // The spy writes to the log member, so the services are destroyed while the fixture still
        // exists.
        ServicesController::destroyInstance();
        OptionsMenuTest::TearDown();
    }
    // Works in both directions: tests read its counters, and set available and presenting to steer
    // what the spy answers.
    AccessPointSpy::Log log;
};

TEST_F(OptionsAccessPointTest, TheTitleScreensMenuLeavesTheAccessPointAlone) {
    VLOptionsGeneral* menu = open("main");
    EXPECT_EQ(menu->getAccessPointPlaceholder(), nullptr);
    // The call that shows the access point again on the map; here it must have no effect, nor may
    // hiding and the fade.
    menu->setVisible(true);
    menu->hide();
    run(0.5f);
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_EQ(log.shown, 0);
    EXPECT_EQ(log.hidden, 0);
}

TEST_F(OptionsAccessPointTest, OnTheMapTheMenuShowsTheAccessPointWhileItIsInView) {
    VLOptionsGeneral* menu = open("map");
    GVButton* placeholder = menu->getAccessPointPlaceholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getName(), "Game Center Access Point placeholder");
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_TRUE(menu->isAccessPointEnabled());
    EXPECT_EQ(log.shown, 1);
    // It stands in the screen's bottom right corner, below the last tab.
    const Vec2 corner = placeholder->convertToWorldSpace(Vec2::ZERO);
    const Size window = director->getWinSize();
    EXPECT_GT(corner.x, window.width / 2);
    EXPECT_LT(corner.y, window.height / 2);
    // The focus link is checked both ways, since a one-way link would leave a controller user
    // stuck on the placeholder.
    EXPECT_EQ(menu->getPageButtons().back()->getNeighbour(GVFocus::kDown), placeholder);
    EXPECT_EQ(placeholder->getNeighbour(GVFocus::kUp), menu->getPageButtons().back());

    // A menu over it hid it; back in view, the access point shows again
    // (the service never reports it as visible).
    menu->setVisible(false);
    // The count goes from 1 on opening to 2 here, so coming back into view asks again.
    menu->setVisible(true);
    EXPECT_EQ(log.shown, 2);

    GVFocus::changeFocus(nullptr, placeholder);
    EXPECT_EQ(placeholder->getOpacity(), 255);
    EXPECT_TRUE(log.focus.empty()) << "the platform's focus only on the television";
    placeholder->click();
    EXPECT_EQ(log.triggered, 1);
    log.presenting = true;
    placeholder->click();
    EXPECT_EQ(log.triggered, 1) << "Game Center is already up";
    // Cleared so that the click after hide() is refused because the menu is closed, not because
    // something is being presented.
    log.presenting = false;

    menu->hide();
    EXPECT_FALSE(menu->isAccessPointEnabled());
    EXPECT_FALSE(placeholder->isVisible());
    // At least one, because covering the menu earlier may already have hidden the access point.
    EXPECT_GE(log.hidden, 1);
    placeholder->click();
    EXPECT_EQ(log.triggered, 1) << "no longer the menu's";
}

TEST_F(OptionsAccessPointTest, NoSignedInPlayerNoAccessPoint) {
    log.available = false;
    VLOptionsGeneral* menu = open("ingame");
    ASSERT_NE(menu->getAccessPointPlaceholder(), nullptr);
    menu->getAccessPointPlaceholder()->click();
    menu->hide();
    // One sum covers three counters: as they count calls, it is zero just when none was made. The
    // placeholder exists even so, but clicking it does nothing.
    EXPECT_EQ(log.shown + log.hidden + log.triggered, 0);
}

}  // namespace
}  // namespace test
