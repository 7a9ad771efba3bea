#include <functional>
#include <string>

#include "engine/text/Label.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderItem.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/encyclopedia/UIMapEncyclopediaMenu.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/UIMapDailyGift.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/UIMapQuests.h"
#include "game/screens/map/UIMapSelection.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/UIMapCurrencies.h"
#include "tests/game/app/FrontEndRoad.h"
#include "tests/game/settings/SettingsTestSupport.h"
#include "tests/support/MissingAssetLog.h"

namespace {

// The map of a player who has won the whole wasteland, and every screen its
// HUD opens, in the game on the sample bundle: none of them asks for art
// or text the bundle lacks.
class MapScreensAssetsRoadTest : public test::FrontEndRoadTest {
protected:
    // Opens a HUD screen as a player does, gives it time to come in and
    // closes it again; false when it does not open or close.
    template <typename T>
    bool openAndClose(MapLayerUI* hud, MapLayerUI::ButtonId which, const char* name) {
        T* menu = openFromHud<T>(hud, which);
        if (menu == nullptr) {
            ADD_FAILURE() << name << " does not open";
            return false;
        }
        launch_.host->runTurns(60);
        return closeTop(hud, name);
    }
    bool closeTop(MapLayerUI* hud, const char* name) {
        hud->closeTopMenu(false);
        if (!runUntil(3, [&] { return hud->getMenuStack().empty(); })) {
            ADD_FAILURE() << name << " does not close";
            return false;
        }
        return true;
    }
};

TEST_F(MapScreensAssetsRoadTest, TheMapAndEachOfItsScreensFindAllTheirArtAndTexts) {
    // The engine's log goes to the standard output, which the launch keeps.
    test::LogLines log;
    MapLayerUI* hud = arriveAtSeasonedMap(6);
    ASSERT_NE(hud, nullptr);
    launch_.host->runTurns(30);

    ASSERT_TRUE((openAndClose<UIMapDailyGift>(hud, MapLayerUI::DailyGifts, "the daily gifts")));
    ASSERT_TRUE((openAndClose<UIMapHeroRoom>(hud, MapLayerUI::HeroRoom, "the hero room")));
    ASSERT_TRUE((openAndClose<UIMapEncyclopediaMenu>(hud, MapLayerUI::Encyclopedia, "the encyclopedia")));
    ASSERT_TRUE((openAndClose<UIMapQuests>(hud, MapLayerUI::Quests, "the quests")));
    ASSERT_TRUE((openAndClose<VLUIMapMissions>(hud, MapLayerUI::Missions, "the missions")));
    ASSERT_TRUE((openAndClose<UIMapSelection>(hud, MapLayerUI::Maps, "the world selector")));

    // The deck, and the first card's pop-up with its stats.
    auto* deck = openFromHud<VLUIMapDeckBuilder>(hud, MapLayerUI::Deck);
    ASSERT_NE(deck, nullptr) << "the deck does not open";
    launch_.host->runTurns(40);
    ASSERT_FALSE(deck->getDeckItems().empty());
    tap(worldCentre(deck->getDeckItems()[0]->getIcon()));
    ASSERT_TRUE(runUntil(2, [&] { return deck->hasOpenPopup(); })) << "a card's pop-up does not open";
    launch_.host->runTurns(40);
    // The back key closes the pop-up first, then the deck under it.
    hud->closeTopMenu(false);
    ASSERT_TRUE(runUntil(2, [&] { return !deck->hasOpenPopup(); })) << "the card's pop-up does not close";
    ASSERT_TRUE(closeTop(hud, "the deck"));

    // The options, which the back key opens on a bare map.
    hud->closeTopMenu(false);
    ASSERT_TRUE(runUntil(2, [&] { return topMenu<VLOptionsGeneral>(hud) != nullptr; })) << "no options";
    launch_.host->runTurns(40);
    // The map's page names the version with its build, both from the
    // sample bundle's information.
    std::function<bool(engine::Node*)> showsVersion = [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label != nullptr && label->getString() == "1.0.0 (1)") return true;
        for (engine::Node* child : node->getChildren()) {
            if (showsVersion(child)) return true;
        }
        return false;
    };
    EXPECT_TRUE(showsVersion(topMenu<VLOptionsGeneral>(hud))) << "no version and build";
    ASSERT_TRUE(closeTop(hud, "the options"));

    EXPECT_EQ(log.takeMissingAssets(), "");
}

}  // namespace
