#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/save/GVSaveFiles.h"
#include "game/screens/options/UIMapOptionsLanguage.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using test::countNear;

// The language screen over the title screen of the game launched headless
// on the sample bundle. Nothing on the title screen opens it yet (the
// options menu will), so the test opens it on the running scene.
class LanguageRoadTest : public test::FrontEndRoadTest {
protected:
    static void TearDownTestSuite() {
        // The suites after this one start in English.
        GameSave::getInstance()->setLanguage(0);
        GVUtils::resetLocalization();
        FrontEndRoadTest::TearDownTestSuite();
    }

    // The text of the Start button's caption.
    static std::string startCaption(MainMenu* menu) {
        for (engine::Node* child : menu->getStartButton()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        }
        return "";
    }
};

TEST_F(LanguageRoadTest, SixteenButtonsShowAndChoosingArabicRebuildsTheTitleScreenInArabic) {
    MainMenu* menu = titleScreen(8);
    ASSERT_NE(menu, nullptr) << "the main screen after the intro";
    // Held, so that the rebuilt title screen cannot come at its address.
    menu->retain();
    ASSERT_EQ(GameSave::getInstance()->getLanguage(), 0);
    EXPECT_EQ(startCaption(menu), GVUtils::localize("MAIN_BUTTON_START"));
    const std::string english = startCaption(menu);

    UIMapOptionsLanguage* screen = UIMapOptionsLanguage::create(nullptr);
    ASSERT_NE(screen, nullptr);
    menu->addChild(screen, 100);
    launch_.host->runTurns(2);
    {
        // Each button's face where the layout puts it: the current language
        // gold, every other one blue, none grey (every language has texts).
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        int found = 0;
        for (int i = 0; i < UIMapOptionsLanguage::kLanguageCount; ++i) {
            engine::ui::Button* button = screen->getButton(i);
            ASSERT_NE(button, nullptr);
            // Left of the name in the middle, where only the face shows.
            const engine::Vec2 face = button->convertToWorldSpace(
                engine::Vec2(14, button->getContentSize().height / 2));
            const int blue = countNear(frame, face, 6, 46, 96, 160);
            const int gold = countNear(frame, face, 6, 232, 184, 56);
            const int grey = countNear(frame, face, 6, 89, 89, 89);
            SCOPED_TRACE(i);
            EXPECT_GT(i == 0 ? gold : blue, 60);
            EXPECT_LE(grey, 60);
            found += (blue > 60 || gold > 60 || grey > 60) ? 1 : 0;
        }
        EXPECT_EQ(found, 16);
    }

    tap(worldCentre(screen->getButton(GVUtils::kLanguageArabic)));
    EXPECT_EQ(GVSaveFiles::readConfigFile()["language"].asInt(), GVUtils::kLanguageArabic)
        << "the choice is in the options file before the title screen goes";
    MainMenu* rebuilt = nullptr;
    ASSERT_TRUE(runUntil(15, [&] {
        rebuilt = dynamic_cast<MainMenu*>(running());
        return rebuilt != nullptr && rebuilt != menu && rebuilt->isMainScreenActive() &&
               rebuilt->getStartButton() != nullptr;
    })) << "the doors close and the title screen is built again";
    EXPECT_EQ(startCaption(rebuilt), "\u0627\u0628\u062F\u0623") << "from Localized_ar";
    EXPECT_NE(startCaption(rebuilt), english);
    menu->release();
}

}  // namespace
