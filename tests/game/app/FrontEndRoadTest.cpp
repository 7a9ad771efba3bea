#include <string>

#include "engine/2d/ActionManager.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using FrontEndRoadTest = test::FrontEndRoadTest;
using test::countNear;

// Start-up shows the sample bundle's art at two pixels a point: the title's
// settings button is 64 points square, drawn from the sprite root's sheet
// in 128 pixels.
TEST_F(FrontEndRoadTest, TheSampleBundlesArtShowsAtTwoPixelsAPoint) {
    ASSERT_NE(titleScreen(8), nullptr);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 2.0f);
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("asst_settings_menu_button0001.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getOriginalSize().width, 64.0f);
    EXPECT_EQ(frame->getOriginalSize().height, 64.0f);
    EXPECT_EQ(frame->getOriginalSizeInPixels().width, 128.0f);
    EXPECT_EQ(frame->getOriginalSizeInPixels().height, 128.0f);
    const std::string sheet = engine::FileUtils::getInstance()->fullPathForFilename("frontend.plist");
    EXPECT_NE(sheet.find("/GV4/Sprites/HD/frontend.plist"), std::string::npos) << sheet;
}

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

namespace {

// A played slot's card on the save-slots screen.
class SaveSlotCardRoadTest : public test::FrontEndRoadTest {};

TEST_F(SaveSlotCardRoadTest, APlayedSlotsNameDateAndDeleteButtonStandApart) {
    ASSERT_TRUE(seasonSlotOne(2));
    GameSave* save = GameSave::getInstance();
    save->setSavePending(true);
    save->save();
    MainMenu* menu = titleScreen(8);
    ASSERT_NE(menu, nullptr);
    tap(worldCentre(menu->getStartButton()));
    SaveSlotsMenu* slots = menu->getSaveSlotsMenu();
    ASSERT_NE(slots, nullptr);
    ASSERT_TRUE(runUntil(3, [&] { return !slots->getSlotCard(3)->isLocked(); }));
    SaveSlotItem* card = slots->getSlotCard(1);
    engine::Node* remove = card->getChildByName("delete_button");
    for (engine::Node* child : card->getChildren()) {
        if (remove == nullptr) remove = child->getChildByName("delete_button");
    }
    ASSERT_NE(remove, nullptr) << "a played slot has its delete button";
    // Until the button has slid into place.
    ASSERT_TRUE(runUntil(2, [&] {
        engine::ActionManager* actions = card->getActionManager();
        return actions->getNumberOfRunningActionsInTarget(remove) == 0 &&
               actions->getNumberOfRunningActionsInTarget(card) == 0;
    }));
    FrameCapture capture;
    launch_.host->runTurns(1);
    const CapturedFrame frame = capture.wait();
    ASSERT_FALSE(frame.empty());
    const engine::Size size = card->getContentSize();
    const auto at = [&](float x, float y) { return card->convertToWorldSpace(engine::Vec2(x, y)); };
    // The name (dark letters, centred 120 under the card's top) stands on the
    // info plate's light band: light plate just above and below its letters.
    for (float dy : {-8.0f, 12.0f}) {
        EXPECT_GT(countNear(frame, at(size.width / 2 - 45, size.height - 120 + dy), 2, 250, 236, 200), 8)
            << "plate at " << dy;
    }
    // The date under it stands on the plate's dark band.
    EXPECT_GT(countNear(frame, at(size.width / 2 - 95, size.height - 142), 2, 80, 52, 30), 8);
    // No letter of the name under the delete button's disc.
    const engine::Vec2 button = remove->getParent()->convertToWorldSpace(remove->getPosition());
    const float radius = remove->getContentSize().width / 2;
    int letters = 0;
    for (float x = button.x - radius; x < button.x; x += 2) {
        letters += countNear(frame, engine::Vec2(x, at(0, size.height - 120).y), 1, 51, 28, 5);
    }
    EXPECT_EQ(letters, 0);
}

}  // namespace
