#include "tests/game/app/FrontEndRoad.h"

namespace {

using FrontEndRoadTest = test::FrontEndRoadTest;
using test::countNear;

TEST_F(FrontEndRoadTest, StartAndAnEmptySlotLeadThroughTheDoorsIntoTheFirstStage) {
    MainMenu* menu = nullptr;
    ASSERT_TRUE(runUntil(8, [&] {
        menu = dynamic_cast<MainMenu*>(running());
        return menu != nullptr && menu->isMainScreenActive() && menu->getStartButton() != nullptr &&
               menu->getStartButton()->getDisplayedOpacity() == 255;
    })) << "the main screen after the intro";

    tap(worldCentre(menu->getStartButton()));
    SaveSlotsMenu* slots = menu->getSaveSlotsMenu();
    ASSERT_NE(slots, nullptr) << "Start opens the save slots";
    SaveSlotItem* empty = slots->getSlotCard(1);
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(runUntil(3, [&] { return !slots->getSlotCard(3)->isLocked(); })) << "the cards' entrance";
    {
        // Three cards on screen: their deep blue faces in a row.
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        for (int slot = 1; slot <= 3; ++slot) {
            SaveSlotItem* card = slots->getSlotCard(slot);
            // Low on the card, below what a slot's content shows.
            const engine::Vec2 face = card->convertToWorldSpace(engine::Vec2(card->getContentSize().width / 2, 40));
            EXPECT_GT(countNear(frame, face, 20, 36, 52, 110), 600) << "card " << slot;
        }
    }
    tap(worldCentre(empty));

    auto* doors = dynamic_cast<GVLoadingLayer*>(menu->getChildByName("GVLoadingLayer"));
    ASSERT_NE(doors, nullptr) << "the slot starts the change";
    EXPECT_EQ(doors->getToScene(), kSceneGameplay);
    ASSERT_NE(doors->getDoors(), nullptr);
    EXPECT_TRUE(doors->getDoors()->hasAnimation("in"));
    EXPECT_TRUE(doors->getDoors()->hasAnimation("hold"));

    // The doors close and the loading scene takes over behind them.
    GVLoadingScene* loading = nullptr;
    ASSERT_TRUE(runUntil(5, [&] { return (loading = dynamic_cast<GVLoadingScene*>(running())); }));
    EXPECT_NE(loading->getProgressBar(), nullptr) << "the bar from the bundle's art";
    int progress = 0;
    GVGameplayScene* stage = nullptr;
    ASSERT_TRUE(runUntil(10, [&] {
        if (running() == loading) progress = loading->getProgress();
        return (stage = dynamic_cast<GVGameplayScene*>(running())) != nullptr;
    }));
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(stage->getWorldName(), "wasteland");
    EXPECT_EQ(stage->getStageIndex(), 1);
    EXPECT_TRUE(runUntil(3, [&] { return stage->getLayerEntities() != nullptr; }))
        << "the stage's level loads and play starts";
}

}  // namespace
