#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/UIMapDifficulty.h"
#include "game/screens/frontend/UIMapDifficultyItem.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/UIMapSelection.h"
#include "game/screens/map/UIMapSelectionItem.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/UIMapCurrencies.h"
#include "game/uikit/GVRadioButton.h"
#include "system/gamekit/AccessPoint.h"
#include "system/uikit/Application.h"
#include "tests/game/app/FrontEndRoad.h"
#include "tests/support/MissingAssetLog.h"

namespace {

using test::countNear;

// The world selector and the difficulty room in the game on the sample
// bundle, reached from a saved game whose wasteland is won to its end, so
// that the swamp is open.
class WorldSelectorRoadTest : public test::FrontEndRoadTest {
protected:
    // Pixels of the access point's purple bubble inside its frame (screen
    // points, top left) of a captured frame.
    static int purpleInCorner(const CapturedFrame& frame, const uik::CGRect& corner) {
        const double scale = frame.width / uik::Screen::mainScreen().bounds().size.width;
        int found = 0;
        for (int y = int(corner.origin.y * scale); y < int((corner.origin.y + corner.size.height) * scale); ++y) {
            for (int x = int(corner.origin.x * scale); x < int((corner.origin.x + corner.size.width) * scale); ++x) {
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
                found += test::near(&frame.rgba[size_t(y * frame.width + x) * 4], 0x9b, 0x59, 0xd0) ? 1 : 0;
            }
        }
        return found;
    }

    // Each world's card, with its focus ring, stands whole inside the window.
    static void expectCardsInsideWindow(UIMapSelection* selection) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        for (const char* key : {"wasteland", "swamp", "coming_soon"}) {
            UIMapSelectionItem* card = selection->getCard(key);
            ASSERT_NE(card, nullptr) << key;
            engine::Node* ring = card->getFocusSprite();
            engine::Node* outer = ring != nullptr ? ring : card;
            const engine::Size size = outer->getContentSize();
            const engine::Vec2 low = outer->convertToWorldSpace(engine::Vec2(0, 0));
            const engine::Vec2 high = outer->convertToWorldSpace(engine::Vec2(size.width, size.height));
            EXPECT_GE(low.x, 0) << key;
            EXPECT_LE(high.x, window.width) << key;
            EXPECT_GE(low.y, 0) << key;
            EXPECT_LE(high.y, window.height) << key;
        }
    }

    static MapLayerUI* arriveAtWorld(const std::string& world, double seconds) {
        MapScene* map = arriveAtMap(seconds, [&](MapScene* scene) { return scene->getMapKey() == world; });
        return map != nullptr ? map->getMapLayerUI() : nullptr;
    }
};

TEST_F(WorldSelectorRoadTest, TheMapsButtonLeadsToTheSwampAndTheOptionsToAHarderGame) {
    GameSave* save = GameSave::getInstance();
    ASSERT_TRUE(seasonSlotOne(6));
    save->setSavePending(true);
    save->save();

    ASSERT_TRUE(chooseSlot(1));

    MapLayerUI* hud = arriveAtWorld("wasteland", 15);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->getButton(MapLayerUI::Maps)->isVisible());
    // The bottom row slides back in after the arrival.
    ASSERT_TRUE(runUntil(3, [&] { return buttonCentre(hud->getButton(MapLayerUI::Maps)).y > 40; }));
    tap(buttonCentre(hud->getButton(MapLayerUI::Maps)));
    UIMapSelection* selection = topMenu<UIMapSelection>(hud);
    ASSERT_NE(selection, nullptr) << "the maps button opens the world selector";
    ASSERT_TRUE(runUntil(2, [&] { return selection->getListView()->getDisplayedOpacity() == 255; }));

    UIMapSelectionItem* swamp = selection->getCard("swamp");
    ASSERT_NE(swamp, nullptr);
    ASSERT_NE(selection->getCard("coming_soon"), nullptr);
    // Every card stands whole inside the window before any scroll (the
    // third stood 62 points past the right edge).
    expectCardsInsideWindow(selection);
    {
        // The cards on screen: the parchment frames, the wasteland's sand
        // and the swamp's green pictures.
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        UIMapSelectionItem* wasteland = selection->getCard("wasteland");
        EXPECT_GT(countNear(frame, worldCentre(wasteland->getImage()), 20, 214, 168, 90), 300) << "the sand";
        EXPECT_GT(countNear(frame, worldCentre(swamp->getImage()), 20, 70, 130, 80), 300) << "the swamp";
        const engine::Vec2 board = wasteland->convertToWorldSpace(engine::Vec2(150, 285));
        EXPECT_GT(countNear(frame, board, 10, 236, 214, 160), 100) << "the card's parchment";
    }

    // The swamp's map with its flags finds all its art.
    test::LogLines log;
    tap(worldCentre(swamp));
    hud = arriveAtWorld("swamp", 15);
    ASSERT_NE(hud, nullptr) << "the map is rebuilt for the swamp";
    EXPECT_EQ(GameWorlds::getInstance()->getSelectedWorld(), "swamp");
    EXPECT_EQ(log.takeMissingAssets(), "");

    // The options' difficulty entry, then the HARD bar.
    GVButton* settings = hud->getCurrenciesBar()->getOptionsButton();
    // The bar has slid in and stands still.
    engine::Vec2 last(-1, -1);
    ASSERT_TRUE(runUntil(5, [&] {
        const engine::Vec2 at = buttonCentre(settings);
        const bool still = at.equals(last);
        last = at;
        return still && at.y > 0 && at.y < 600 && settings->getDisplayedOpacity() == 255;
    }));
    // The bar takes taps once the swamp's opening has handed the HUD back:
    // the button is pressed until the options open, as a player would.
    VLOptionsGeneral* options = nullptr;
    runUntil(5, [&] {
        if ((options = topMenu<VLOptionsGeneral>(hud)) != nullptr) return true;
        tap(buttonCentre(settings));
        launch_.host->runTurns(10);
        return (options = topMenu<VLOptionsGeneral>(hud)) != nullptr;
    });
    ASSERT_NE(options, nullptr);
    launch_.host->runTurns(30);
    {
        // The first tab lies over the gear that opened the options (its
        // column starts 1.5 and 2 points off the gear's corner), all but
        // those 2 points inside the window.
        ASSERT_FALSE(options->getPageButtons().empty());
        engine::Node* tab = options->getPageButtons().front();
        const engine::Size size = tab->getContentSize();
        const engine::Vec2 low = tab->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 high = tab->convertToWorldSpace(engine::Vec2(size.width, size.height));
        EXPECT_NEAR((low.x + high.x) / 2, buttonCentre(settings).x + 1.5f, 1.0f);
        EXPECT_NEAR((low.y + high.y) / 2, buttonCentre(settings).y + 2, 1.0f);
        EXPECT_LE(high.y, 602.5f) << "the tab runs past the window's top";
        EXPECT_LE(high.x, 1068.5f);
    }
    {
        // Over the map's options the Game Center access point floats in the
        // screen's bottom trailing corner, its purple bubble on show.
        const gk::AccessPoint& accessPoint = gk::AccessPoint::shared();
        EXPECT_TRUE(accessPoint.isVisible()) << "the options show the access point";
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        EXPECT_GT(purpleInCorner(frame, accessPoint.frameInScreenCoordinates()), 60);
    }
    ASSERT_NE(options->getDifficultyButton(), nullptr);
    tap(worldCentre(options->getDifficultyButton()));
    UIMapDifficulty* room = topMenu<UIMapDifficulty>(hud);
    ASSERT_NE(room, nullptr) << "the entry opens the difficulty room";
    launch_.host->runTurns(30);
    const float normal = GameDifficulty::getInstance()->getHealthModifier("wasteland", "grunt", 1, 0);
    tap(worldCentre(room->getItem(GameDifficulty::HARD)));
    EXPECT_EQ(GameDifficulty::getInstance()->getDifficulty(), GameDifficulty::HARD);
    EXPECT_FLOAT_EQ(GameDifficulty::getInstance()->getHealthModifier("wasteland", "grunt", 1, 0), normal * 1.4f)
        << "the wasteland's HARD factor";
}

// The world selector at the window shapes the game runs at, from the 4:3
// tablet to the 19.5:9 phone, each launched afresh on a screen of that
// shape and opened as the map opens on it after a change of world: every
// card stands whole inside the window. Just past 2:1 the strip's gaps widen
// from 60 to 100 points while the cards keep their size, and the third card
// stood 30 points past the right edge.
class WorldSelectorWindowsRoadTest : public WorldSelectorRoadTest {
protected:
    // The test launches the game itself, once per window.
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    // A launch that a failed assertion left running ends here.
    void TearDown() override {
        if (launch_.writable != nullptr) launch_.end(2);
    }
};

TEST_F(WorldSelectorWindowsRoadTest, EveryCardStandsInsideTheWindowAtEveryShape) {
    // The design's 1068 points wide, so only the height tells the shape.
    const struct {
        const char* shape;
        double height;
    } windows[] = {{"4:3", 801}, {"16:10", 668}, {"2.01:1", 531}, {"19.5:9", 493}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.shape);
        RestoreContent::getInstance()->reset();
        uik::HostDescription screen;
        screen.screenBounds = uik::CGRectMake(0, 0, 1068, window.height);
        launch_.start(fnd::sourceTreePath() + "/bundle", screen, [] {
            GameSave::getInstance()->markAllTutorialsViewed();
            // The loading road to the map, which opens on the selector.
            return GVLoadingScene::create(2, 2, {{"menu", engine::Value("map_selection")}});
        });
        ASSERT_NEAR(engine::Director::getInstance()->getWinSize().height, window.height, 1);
        UIMapSelection* selection = nullptr;
        ASSERT_TRUE(runUntil(20, [&] {
            auto* map = dynamic_cast<MapScene*>(running());
            selection = map != nullptr && map->getMapLayerUI() != nullptr ? topMenu<UIMapSelection>(map->getMapLayerUI())
                                                                         : nullptr;
            return selection != nullptr && selection->getListView()->getDisplayedOpacity() == 255;
        })) << "the map opens on the world selector";
        // The strip comes to rest (the first card takes the focus and the
        // strip glides to it).
        engine::Node* inner = selection->getListView()->getInnerContainer();
        engine::Vec2 last(-1e6f, 0);
        int still = 0;
        ASSERT_TRUE(runUntil(5, [&] {
            const engine::Vec2 at = inner->getPosition();
            still = at.equals(last) ? still + 1 : 0;
            last = at;
            return still >= 10;
        }));
        expectCardsInsideWindow(selection);
        launch_.end(2);
    }
}

// The swamp just opened and not shown yet: the map entered on the world
// selector plays the unlock ceremony, whose floating card waits for a tap.
// Until then the card shows sealed (its picture, title and counters come
// when the parchment has burnt), with the hint to tap it; there stood a bare
// padlock over the darkened map.
class WorldSelectorCeremonyRoadTest : public WorldSelectorRoadTest {
protected:
    static void SetUpTestSuite() {
        RestoreContent::getInstance()->reset();
        launch_.start(fnd::sourceTreePath() + "/bundle", {}, [] {
            GameSave::getInstance()->markAllTutorialsViewed();
            engine::ValueVector levels;
            for (int stage = 1; stage <= 6; ++stage) {
                levels.emplace_back(engine::ValueMap{{"level_world", engine::Value("wasteland")},
                                                     {"level_index", engine::Value(stage)},
                                                     {"stars", engine::Value(3)}});
            }
            GameCampaign::getInstance()->load({{"levels", engine::Value(levels)}});
            // The swamp was announced on the wasteland's map; the selector has
            // yet to show it.
            GameWorlds::getInstance()->setSelectedWorld("wasteland");
            GameWorlds::getInstance()->setNewWorld("swamp");
            CardManager::getInstance()->addShownCard("swamp");
            return GVLoadingScene::create(2, 2, {{"menu", engine::Value("map_selection")}});
        });
    }
    static CapturedFrame shot() {
        FrameCapture capture;
        launch_.host->runTurns(1);
        return capture.wait();
    }
};

TEST_F(WorldSelectorCeremonyRoadTest, TheNewWorldsCardWaitsSealedForItsTapThenShowsTheWorld) {
    UIMapSelection* selection = nullptr;
    ASSERT_TRUE(runUntil(20, [&] {
        auto* map = dynamic_cast<MapScene*>(running());
        selection = map != nullptr && map->getMapLayerUI() != nullptr ? topMenu<UIMapSelection>(map->getMapLayerUI())
                                                                     : nullptr;
        return selection != nullptr && selection->getUnlockCopy() != nullptr &&
               selection->getUnlockCopy()->getLockObject() != nullptr;
    })) << "the selector opens on the swamp's ceremony";
    UIMapSelectionItem* copy = selection->getUnlockCopy();
    launch_.host->runTurns(30);
    const engine::Vec2 middle = copy->convertToWorldSpace(engine::Vec2::ZERO);
    {
        const CapturedFrame frame = shot();
        ASSERT_FALSE(frame.empty());
        EXPECT_GT(countNear(frame, middle + engine::Vec2(0, 125), 15, 200, 170, 110), 500)
            << "the card's parchment above the padlock";
        EXPECT_GT(countNear(frame, middle, 12, 200, 160, 40), 300) << "the padlock on it";
        ASSERT_NE(copy->getTapLabel(), nullptr);
        EXPECT_GT(countNear(frame, worldCentre(copy->getTapLabel()), 10, 255, 255, 255), 20) << "the hint over the card";
    }
    tap(middle);
    ASSERT_TRUE(runUntil(5, [&] { return copy->getImage()->isVisible(); })) << "the tap burns the parchment";
    launch_.host->runTurns(10);
    const CapturedFrame frame = shot();
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(countNear(frame, worldCentre(copy->getImage()), 20, 70, 130, 80), 300) << "the swamp's picture";
}

}  // namespace
