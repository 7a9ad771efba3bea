#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "game/screens/VLOptionsGeneral.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

// The privacy button of the title screen's options, tapped as a player does.
class PrivacyRoadTest : public test::FrontEndRoadTest {
protected:
    static void TearDownTestSuite() {
        engine::UserDefault::getInstance()->deleteValueForKey("urlPrivacy");
        FrontEndRoadTest::TearDownTestSuite();
    }
};

TEST_F(PrivacyRoadTest, ThePrivacyButtonOpensTheBundlesAddressAndNothingThatIsNoSecureWebAddress) {
    MainMenu* menu = titleScreen(8);
    ASSERT_NE(menu, nullptr) << "the main screen after the intro";
    tap(worldCentre(menu->getSettingsButton()));
    VLOptionsGeneral* options = nullptr;
    ASSERT_TRUE(runUntil(3, [&] {
        options = menu->getOptionsMenu();
        return options != nullptr && options->getPrivacyButton() != nullptr &&
               options->getPrivacyButton()->getDisplayedOpacity() == 255;
    })) << "the settings button opens the options";
    const std::vector<std::string>& opened = launch_.host->openedURLs();
    const size_t before = opened.size();

    tap(worldCentre(options->getPrivacyButton()));
    ASSERT_EQ(opened.size(), before + 1) << "the desktop is asked to open the page";
    EXPECT_EQ(opened.back(), "https://www.velmora-game.com/PrivacyPolicy?culture=en") << "from Info.plist";

    // A stored address that the desktop's opener would take as a file or a
    // program is not handed on.
    for (const char* stored : {"file:///etc/passwd", "--help", "https://a b", "http://example.org/"}) {
        SCOPED_TRACE(stored);
        engine::UserDefault::getInstance()->setStringForKey("urlPrivacy", stored);
        tap(worldCentre(options->getPrivacyButton()));
        EXPECT_EQ(opened.size(), before + 1);
    }
    engine::UserDefault::getInstance()->setStringForKey("urlPrivacy", "https://example.org/privacy");
    tap(worldCentre(options->getPrivacyButton()));
    ASSERT_EQ(opened.size(), before + 2);
    EXPECT_EQ(opened.back(), "https://example.org/privacy?culture=en") << "the stored address comes first";
}

}  // namespace
