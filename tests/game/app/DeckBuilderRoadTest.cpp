#include "engine/2d/ActionManager.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/screens/MapLayerUI.h"
#include "game/screens/MapScene.h"
#include "game/screens/VLUIMapDeckBuilder.h"
#include "game/screens/VLUIMapDeckBuilderItem.h"
#include "game/screens/VLUIMapDeckBuilderPopup.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using test::countNear;

// The deck screen in the game on the sample bundle, opened by the map's
// deck button once the wasteland's first two stages are won.
class DeckBuilderRoadTest : public test::FrontEndRoadTest {};

TEST_F(DeckBuilderRoadTest, TheDeckButtonShowsTheDeckAndTheCollectionAndACardsPopup) {
    GameSave* save = GameSave::getInstance();
    ASSERT_TRUE(seasonSlotOne(2));
    save->setSavePending(true);
    save->save();
    ASSERT_TRUE(chooseSlot(1));

    MapScene* map = arriveAtMap(15);
    ASSERT_NE(map, nullptr);
    MapLayerUI* hud = map->getMapLayerUI();
    GVButton* deckButton = hud->getButton(MapLayerUI::Deck);
    ASSERT_TRUE(deckButton->isVisible());
    ASSERT_TRUE(runUntil(3, [&] { return worldCentre(deckButton).y > 40; }));
    launch_.host->runTurns(30);
    tap(worldCentre(deckButton));
    ASSERT_FALSE(hud->getMenuStack().empty());
    auto* screen = dynamic_cast<VLUIMapDeckBuilder*>(hud->getMenuStack().back());
    ASSERT_NE(screen, nullptr) << "the deck button opens the deck screen";
    ASSERT_TRUE(runUntil(2, [&] {
        return screen->getListView()->getActionManager()->getNumberOfRunningActionsInTarget(
                   screen->getListView()) == 0;
    }));

    ASSERT_EQ(screen->getDeckItems().size(), 8u);
    ASSERT_FALSE(screen->getCollectionItems().empty());
    VLUIMapDeckBuilderItem* archer = screen->getDeckItems()[0];
    VLUIMapDeckBuilderItem* outpost = nullptr;
    for (VLUIMapDeckBuilderItem* item : screen->getCollectionItems()) {
        if (item->getCardKey() == "card_tower_outpost") outpost = item;
    }
    ASSERT_NE(outpost, nullptr) << "the locked outpost is in the collection";
    {
        // The deck row's archer face (common: slate) and the outpost's
        // picture (rare: blue) on their containers.
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        EXPECT_GT(countNear(frame, worldCentre(archer->getIcon()), 30, 120, 150, 170), 100)
            << "the deck row";
        EXPECT_GT(countNear(frame, worldCentre(outpost->getIcon()), 25, 60, 110, 210), 60)
            << "the collection";
        EXPECT_GT(
            countNear(frame, worldCentre(screen->getSectionBackground(0)), 40, 240, 196, 60) +
                countNear(frame, worldCentre(screen->getSectionBackground(0)), 40, 34, 44, 66),
            100)
            << "the towers' container";
    }

    tap(worldCentre(outpost->getIcon()));
    VLUIMapDeckBuilderPopup* popup = nullptr;
    for (engine::Node* child : screen->getChildren()) {
        if (auto* found = dynamic_cast<VLUIMapDeckBuilderPopup*>(child)) popup = found;
    }
    ASSERT_NE(popup, nullptr) << "a tap on the card opens its pop-up";
    EXPECT_EQ(popup->getUnlockState(), 4) << "locked by stars";
    launch_.host->runTurns(5);
    FrameCapture capture;
    launch_.host->runTurns(1);
    const CapturedFrame frame = capture.wait();
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(countNear(frame, worldCentre(popup->getPanel()), 60, 46, 58, 84), 1000)
        << "the pop-up's panel";
}

}  // namespace
