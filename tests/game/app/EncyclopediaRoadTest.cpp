#include "engine/ui/ListView.h"
#include "game/hud/GVNotificationController.h"
#include "game/screens/encyclopedia/UIMapEncyclopediaMenu.h"
#include "game/screens/encyclopedia/UIMapEncyclopediaMenuItem.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/uikit/GVButton.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using engine::Value;
using engine::ValueMap;
using test::countNear;

// The encyclopedia in the game on the sample bundle, opened from the map's
// bottom bar of a saved game.
class EncyclopediaRoadTest : public test::FrontEndRoadTest {
protected:
    // Opens the encyclopedia and waits until its cards have faded in.
    static UIMapEncyclopediaMenu* openEncyclopedia(MapLayerUI* hud) {
        UIMapEncyclopediaMenu* menu = openFromHud<UIMapEncyclopediaMenu>(hud, MapLayerUI::Encyclopedia);
        if (menu == nullptr || menu->getEntries().empty()) return nullptr;
        runUntil(2, [&] { return menu->getEntries().front()->getDisplayedOpacity() == 255; });
        launch_.host->runTurns(20);
        return menu;
    }
    // The first card's polaroid in a captured frame: pixels of a colour.
    static int polaroidPixels(UIMapEncyclopediaMenu* menu, int r, int g, int b) {
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        if (frame.empty()) return -1;
        UIMapEncyclopediaMenuItem* first = menu->getEntries().front();
        return countNear(frame, first->convertToWorldSpace(engine::Vec2(125, 126)), 45, r, g, b);
    }
};

TEST_F(EncyclopediaRoadTest, TheMapOpensItAndAMetGruntShowsInFull) {
    // The wasteland won: its bottom bar is complete and the swamp is open.
    // Nothing met yet: the wasteland's six enemies and the swamp's two are
    // unknown cards.
    MapLayerUI* hud = arriveAtSeasonedMap(6);
    ASSERT_NE(hud, nullptr);
    UIMapEncyclopediaMenu* menu = openEncyclopedia(hud);
    ASSERT_NE(menu, nullptr) << "the bottom bar's button opens the encyclopedia";
    ASSERT_EQ(menu->getEntries().size(), 8u);
    EXPECT_TRUE(menu->getEntries().front()->isUnknown());
    EXPECT_GT(polaroidPixels(menu, 90, 96, 110), 2000) << "the unknown polaroid's slate";
    EXPECT_LT(polaroidPixels(menu, 60, 170, 90), 50) << "no grunt";

    menu->hide();
    ASSERT_TRUE(runUntil(2, [&] { return hud->getMenuStack().empty(); }));

    GVNotificationController* controller = GVNotificationController::getInstance();
    ValueMap record = controller->getShownRecord();
    record["enemies"] = Value(ValueMap{{"grunt", Value("wasteland")}});
    controller->loadShownRecord(record);
    launch_.host->runTurns(20);
    menu = openEncyclopedia(hud);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getEntries().front()->getEnemyKey(), "grunt");
    EXPECT_TRUE(menu->getEntries()[1]->isUnknown());
    EXPECT_GT(polaroidPixels(menu, 60, 170, 90), 2000) << "the grunt's polaroid";
    EXPECT_LT(polaroidPixels(menu, 90, 96, 110), 50);
}

}  // namespace
