#include "engine/2d/ActionManager.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/screens/deck/PowerUpDescriptionPopUp.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderItem.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using test::countNear;

// The deck screen in the game on the sample bundle, opened by the map's
// deck button once the wasteland's first two stages are won.
class DeckBuilderRoadTest : public test::FrontEndRoadTest {
protected:
    // Slot one with the wasteland's first two stages won, its map shown and
    // the deck screen opened by the map's deck button, its list at rest.
    VLUIMapDeckBuilder* openDeckScreen() {
        GameSave* save = GameSave::getInstance();
        EXPECT_TRUE(seasonSlotOne(2));
        // The archer bought (and its unlock already announced), so its
        // level earns skill points.
        CardManager::getInstance()->addShownCard("card_tower_archer");
        CardManager::getInstance()->load(
            {{"cards", engine::Value(engine::ValueMap{
                           {"card_tower_archer",
                            engine::Value(engine::ValueMap{{"level", engine::Value(1)},
                                                           {"purchased", engine::Value(1)}})}})}});
        save->setSavePending(true);
        save->save();
        if (!chooseSlot(1)) {
            ADD_FAILURE() << "slot one";
            return nullptr;
        }

        MapScene* map = arriveAtMap(15);
        if (map == nullptr) {
            ADD_FAILURE() << "the map's hud";
            return nullptr;
        }
        MapLayerUI* hud = map->getMapLayerUI();
        GVButton* deckButton = hud->getButton(MapLayerUI::Deck);
        EXPECT_TRUE(deckButton->isVisible());
        if (!runUntil(3, [&] { return worldCentre(deckButton).y > 40; })) return nullptr;
        launch_.host->runTurns(30);
        tap(worldCentre(deckButton));
        if (hud->getMenuStack().empty()) {
            ADD_FAILURE() << "no menu opened";
            return nullptr;
        }
        auto* screen = dynamic_cast<VLUIMapDeckBuilder*>(hud->getMenuStack().back());
        if (screen == nullptr) return nullptr;
        EXPECT_TRUE(runUntil(2, [&] {
            return screen->getListView()->getActionManager()->getNumberOfRunningActionsInTarget(
                       screen->getListView()) == 0;
        }));
        return screen;
    }
    static VLUIMapDeckBuilderItem* findItem(VLUIMapDeckBuilder* screen, const std::string& key) {
        for (const auto* items : {&screen->getDeckItems(), &screen->getCollectionItems()}) {
            for (VLUIMapDeckBuilderItem* item : *items) {
                if (item->getCardKey() == key) return item;
            }
        }
        return nullptr;
    }
    static VLUIMapDeckBuilderPopup* openPopup(VLUIMapDeckBuilder* screen) {
        for (engine::Node* child : screen->getChildren()) {
            if (auto* found = dynamic_cast<VLUIMapDeckBuilderPopup*>(child)) return found;
        }
        return nullptr;
    }
    CapturedFrame capture() {
        FrameCapture capture;
        launch_.host->runTurns(1);
        return capture.wait();
    }
};

TEST_F(DeckBuilderRoadTest, TheDeckButtonShowsTheDeckAndTheCollectionAndACardsPopup) {
    VLUIMapDeckBuilder* screen = openDeckScreen();
    ASSERT_NE(screen, nullptr) << "the deck button opens the deck screen";

    ASSERT_EQ(screen->getDeckItems().size(), 8u) << "the sample deck and its two free tower slots";
    ASSERT_FALSE(screen->getCollectionItems().empty());
    VLUIMapDeckBuilderItem* archer = screen->getDeckItems()[0];
    VLUIMapDeckBuilderItem* outpost = findItem(screen, "card_tower_outpost");
    ASSERT_NE(outpost, nullptr) << "the locked outpost is in the collection";
    // The bodies the cards and the pop-up play come with the map.
    for (const char* skeleton : {"daily_gift_reloj", "daily_gift_relojfire", "glowwthite",
                                 "heartstatbooster1", "arrow", "card_info_stats"}) {
        EXPECT_NE(GVExoSkeletonDataCache::getInstance()->find(skeleton), nullptr) << skeleton;
    }
    {
        // The deck row's archer face (common: slate) and the outpost's
        // portrait (rare: the dark violet around the barracks in its
        // middle) on their containers.
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        EXPECT_GT(countNear(frame, worldCentre(archer->getIcon()), 30, 120, 150, 170), 100)
            << "the deck row";
        EXPECT_GT(countNear(frame, worldCentre(outpost->getIcon()), 25, 81, 38, 105), 30)
            << "the collection";
        EXPECT_GT(
            countNear(frame, worldCentre(screen->getSectionBackground(0)), 40, 240, 196, 60) +
                countNear(frame, worldCentre(screen->getSectionBackground(0)), 40, 34, 44, 66),
            100)
            << "the towers' container";
        // The section's title hangs 11 points under its bar, over the
        // container's top edge: the container's rim runs below it.
        engine::Node* container = screen->getSectionBackground(0);
        const engine::Vec2 top = container->convertToWorldSpace(
            engine::Vec2(200, container->getContentSize().height));
        EXPECT_EQ(countNear(frame, top - engine::Vec2(0, 6), 5, 240, 196, 60), 0)
            << "the container's rim runs through the section's title";
        EXPECT_GT(countNear(frame, top - engine::Vec2(0, 16), 3, 240, 196, 60), 0) << "the container's rim";
    }
    {
        // Scrolled down, the list passes under the row of the back button
        // and the currencies bar: none of its containers shows there.
        screen->getListView()->scrollToBottom(0, false);
        launch_.host->runTurns(5);
        const CapturedFrame frame = capture();
        ASSERT_FALSE(frame.empty());
        const engine::Vec2 row(534, float(frame.height) - 28);
        EXPECT_EQ(countNear(frame, row, 20, 34, 44, 66) + countNear(frame, row, 20, 240, 196, 60), 0)
            << "the list shows through the top row";
        screen->getListView()->scrollToTop(0, false);
        launch_.host->runTurns(5);
    }

    tap(worldCentre(outpost->getIcon()));
    VLUIMapDeckBuilderPopup* popup = openPopup(screen);
    ASSERT_NE(popup, nullptr) << "a tap on the card opens its pop-up";
    EXPECT_EQ(popup->getUnlockState(), 4) << "locked by stars";
    launch_.host->runTurns(5);
    const CapturedFrame frame = capture();
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(countNear(frame, worldCentre(popup->getPanel()), 60, 46, 58, 84), 1000)
        << "the pop-up's panel";
}

// A suite of its own: the program is launched once per suite, and the test
// starts from the title screen.
class CardSkillsRoadTest : public DeckBuilderRoadTest {};

TEST_F(CardSkillsRoadTest, BuyingASkillLevelRaisesItsPagesBars) {
    VLUIMapDeckBuilder* screen = openDeckScreen();
    ASSERT_NE(screen, nullptr);
    VLUIMapDeckBuilderItem* archer = screen->getDeckItems()[0];
    ASSERT_EQ(archer->getCardKey(), "card_tower_archer");
    CardManager* cards = CardManager::getInstance();
    ASSERT_GE(cards->getAvailableSkillPoints("card_tower_archer"), 1)
        << "the archer's first level pays the fire arrows' first level";
    tap(worldCentre(archer->getIcon()));
    VLUIMapDeckBuilderPopup* popup = openPopup(screen);
    ASSERT_NE(popup, nullptr);
    VLUIMapDeckBuilderPowerUp* fire = nullptr;
    for (VLUIMapDeckBuilderPowerUp* page : popup->getSkillPages()) {
        if (page->getBaseKey() == "fire_arrows") fire = page;
    }
    ASSERT_NE(fire, nullptr) << "the archer's pop-up shows its fire arrows";
    launch_.host->runTurns(60);
    // The level bars: green on the page's lower left.
    const auto bars = [&](const CapturedFrame& frame) {
        return countNear(frame, fire->convertToWorldSpace(engine::Vec2(28, 14)), 24, 120, 230, 90);
    };
    const CapturedFrame before = capture();
    ASSERT_FALSE(before.empty());
    EXPECT_LT(bars(before), 10) << "level 0 shows no bar";

    tap(worldCentre(fire->getBody()));
    EXPECT_TRUE(fire->isSelected()) << "the first tap selects the affordable skill";
    EXPECT_TRUE(popup->getPowerUpDescription()->isShown());
    tap(worldCentre(fire->getBody()));
    EXPECT_EQ(cards->getSkillLevel("card_tower_archer", "fire_arrows"), 1) << "the second buys";
    launch_.host->runTurns(40);
    const CapturedFrame after = capture();
    ASSERT_FALSE(after.empty());
    EXPECT_GT(bars(after), 40) << "one bar after the purchase";
}

// A suite of its own (one launch per suite). The deck lesson is due: the
// second stage is won, and the fire truck it unlocked waits in the
// collection while the sample's starting deck keeps two empty tower slots.
class DeckLessonRoadTest : public DeckBuilderRoadTest {};

TEST_F(DeckLessonRoadTest, ThePlayerFollowsTheHandFromTheDeckButtonToTheEquippedCard) {
    GameSave* save = GameSave::getInstance();
    ASSERT_TRUE(seasonSlotOne(2));
    save->setTutorialDeckViewed(false);
    CardManager* cards = CardManager::getInstance();
    save->setSavePending(true);
    save->save();
    ASSERT_TRUE(chooseSlot(1));
    MapScene* map = arriveAtMap(15);
    ASSERT_NE(map, nullptr);
    DeckTutorial* lesson = DeckTutorial::getInstance();
    ASSERT_TRUE(runUntil(6, [&] { return lesson->getStep() == 2; })) << "the lesson points at the deck";
    ASSERT_TRUE(lesson->isDeckTutorial());
    GVButton* deckButton = map->getMapLayerUI()->getButton(MapLayerUI::Deck);
    tap(worldCentre(deckButton));
    auto* screen = topMenu<VLUIMapDeckBuilder>(map->getMapLayerUI());
    ASSERT_NE(screen, nullptr) << "the deck button opens the deck screen";

    VLUIMapDeckBuilderItem* truck = findItem(screen, "tower_firetrucker");
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(runUntil(2, [&] { return lesson->getStep() == 3; }));
    EXPECT_EQ(lesson->getTarget(), screen->getItemScreenPosition(truck));
    launch_.host->runTurns(40);
    ASSERT_NE(lesson->getHand(), nullptr);
    const CapturedFrame pointing = capture();
    ASSERT_FALSE(pointing.empty());
    // The hand's finger reaches the card it points at.
    EXPECT_GT(countNear(pointing, lesson->getTarget(), 40, 250, 214, 178), 40)
        << "the hand beside the fire truck, over the deck screen";

    tap(worldCentre(truck->getIcon()));
    VLUIMapDeckBuilderPopup* popup = openPopup(screen);
    ASSERT_NE(popup, nullptr) << "the card the hand points at opens";
    ASSERT_TRUE(runUntil(2, [&] { return lesson->isWaitingEquipButton(); }));
    tap(worldCentre(popup->getEquipButton()));
    ASSERT_TRUE(lesson->isWaitingCardEquipped()) << "the hand moves to the empty slot";
    VLUIMapDeckBuilderItem* slot = screen->getDeckItems()[2];
    ASSERT_EQ(slot->getCardKey(), "card_tower_locked");
    launch_.host->runTurns(20);
    tap(worldCentre(slot->getIcon()));
    EXPECT_EQ(cards->getDeck()[2].asString(), "tower_firetrucker") << "equipped in the first free slot";
    EXPECT_EQ(cards->getDeck()[3].asString(), "card_tower_locked") << "the other free slot stays free";
    EXPECT_TRUE(save->getTutorialDeckViewed());
    EXPECT_FALSE(save->isSavePending()) << "the lesson's flag is written at once";
    ASSERT_TRUE(runUntil(2, [&] { return lesson->isWaitingDeckClose(); }));

    tap(worldCentre(screen->getBackButton()));
    EXPECT_TRUE(lesson->isWaitingStageThree());
    EXPECT_TRUE(runUntil(2, [&] { return map->getMapLayerUI()->getMenuStack().empty(); }))
        << "the deck screen closes";
}

}  // namespace
