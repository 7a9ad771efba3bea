/*
 * Taps the privacy button in the title screen's options and checks which address reaches the
 * desktop, or what the player reads when there is no browser. An address stored in the user
 * defaults takes the place of the one in Info.plist, and the culture is appended to either. A
 * stored address that is refused opens nothing at all; the bundle's address does not step in for
 * it. The stored address and the browser setting outlive a single tap, so they are put back after
 * use.
 */
#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "engine/text/Label.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

// The privacy button of the title screen's options, tapped as a player does.
class PrivacyRoadTest : public test::FrontEndRoadTest {
protected:
    // The stored address is removed here as well, because a failed ASSERT_EQ leaves the first test
    // before its own delete.
    static void TearDownTestSuite() {
        engine::UserDefault::getInstance()->deleteValueForKey("urlPrivacy");
        FrontEndRoadTest::TearDownTestSuite();
    }

    void TearDown() override { launch_.host->setBrowserPresent(true); }

    // The options of the title screen, opened by its settings button.
    static VLOptionsGeneral* openOptions() {
        MainMenu* menu = titleScreen(8);
        if (menu == nullptr) return nullptr;
        // The options may still be open from an earlier test, so the settings button is tapped
        // just when they are not there.
        if (menu->getOptionsMenu() == nullptr) tap(worldCentre(menu->getSettingsButton()));
        VLOptionsGeneral* options = nullptr;
        runUntil(3, [&] {
            options = menu->getOptionsMenu();
            return options != nullptr && options->getPrivacyButton() != nullptr &&
                   options->getPrivacyButton()->getDisplayedOpacity() == 255;
        });
        return options != nullptr && options->getPrivacyButton() != nullptr ? options : nullptr;
    }
};

TEST_F(PrivacyRoadTest, ThePrivacyButtonOpensTheBundlesAddressAndNothingThatIsNoSecureWebAddress) {
    VLOptionsGeneral* options = openOptions();
    ASSERT_NE(options, nullptr) << "the settings button opens the options";
    // Held by reference, so the sizes read after each tap include the openings made since.
    const std::vector<std::string>& opened = launch_.host->openedURLs();
    const size_t before = opened.size();

    tap(worldCentre(options->getPrivacyButton()));
    ASSERT_EQ(opened.size(), before + 1) << "the desktop is asked to open the page";
    EXPECT_EQ(opened.back(), "https://www.velmora-game.com/PrivacyPolicy?culture=en") << "from Info.plist";

    // A stored address that the desktop's opener would take as a file or a
    // program is not handed on.
    for (const char* stored : {"file:///etc/passwd", "--help", "https://a b", "http://example.org/"}) {
        SCOPED_TRACE(stored);
        // Each value fails in its own way: a file scheme, no scheme, a space inside, and http
        // without the s. The count stays at the one opening made before the loop.
        engine::UserDefault::getInstance()->setStringForKey("urlPrivacy", stored);
        tap(worldCentre(options->getPrivacyButton()));
        EXPECT_EQ(opened.size(), before + 1);
    }
    engine::UserDefault::getInstance()->setStringForKey("urlPrivacy", "https://example.org/privacy");
    tap(worldCentre(options->getPrivacyButton()));
    ASSERT_EQ(opened.size(), before + 2);
    EXPECT_EQ(opened.back(), "https://example.org/privacy?culture=en") << "the stored address comes first";
    engine::UserDefault::getInstance()->deleteValueForKey("urlPrivacy");
}

// On a desktop without a browser the page cannot show: the player is told
// so, and where to read it, not only the log.
TEST_F(PrivacyRoadTest, WithoutABrowserThePlayerIsToldWhereThePolicyIs) {
    VLOptionsGeneral* options = openOptions();
    ASSERT_NE(options, nullptr) << "the settings button opens the options";
    launch_.host->setBrowserPresent(false);
    tap(worldCentre(options->getPrivacyButton()));
    UIAlertPopup* notice = nullptr;
    ASSERT_TRUE(runUntil(3, [&] {
        notice = find<UIAlertPopup>(running());
        return notice != nullptr && notice->getTextLabel() != nullptr;
    })) << "a notice comes up";
    const std::string text = notice->getTextLabel()->getString();
    EXPECT_NE(text.find("could not be opened"), std::string::npos) << text;
    EXPECT_NE(text.find("https://www.velmora-game.com/PrivacyPolicy?culture=en"), std::string::npos) << text;
    ASSERT_NE(notice->getOkButton(), nullptr);
    // The notice fades in, so the tap waits until its button is fully opaque.
    ASSERT_TRUE(runUntil(3, [&] { return notice->getOkButton()->getDisplayedOpacity() == 255; }));
    tap(worldCentre(notice->getOkButton()));
    EXPECT_TRUE(runUntil(3, [&] { return find<UIAlertPopup>(running()) == nullptr; })) << "OK closes it";
}

}  // namespace
