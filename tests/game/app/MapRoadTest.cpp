#include "game/hud/MenuEndGame.h"
#include "game/meta/GameCampaign.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/MapUIFlag.h"
#include "game/screens/popups/UIMapStageBriefing.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using test::countNear;

// The way from the title screen to the campaign map with a saved game, from
// the map into its first stage and, won, back to the map.
class MapRoadTest : public test::FrontEndRoadTest {
protected:
    // The map, once its HUD is back and its flags take taps.
    static MapScene* arriveAtFirstFlag(double seconds) {
        return arriveAtMap(seconds, [](MapScene* map) { return map->getFlag(1) != nullptr && map->getFlag(1)->isSelectable(); });
    }
};


TEST_F(MapRoadTest, ASavedSlotLeadsToTheMapWhoseFirstFlagPlaysTheStageAndWelcomesItsWin) {
    GameSave* save = GameSave::getInstance();
    ASSERT_TRUE(save->resetSlot(1));
    save->setSavePending(true);
    save->save();

    ASSERT_TRUE(chooseSlot(1));

    MapScene* map = arriveAtFirstFlag(15);
    ASSERT_NE(map, nullptr) << "the saved slot leads to the map";
    EXPECT_EQ(map->getMapKey(), "wasteland");
    EXPECT_EQ(map->getCreatedStages(), std::vector<int>{1}) << "nothing won yet: one flag";

    {
        // The map on screen: the first flag's red pennant where the flag
        // stands, the daily gifts' gold icon at the top right.
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        EXPECT_GT(countNear(frame, onFlag(map->getFlag(1)) + engine::Vec2(10, 40), 14, 225, 40, 40), 40);
        const engine::Vec2 daily = map->getMapLayerUI()->getButton(MapLayerUI::DailyGifts)->getParent()->convertToWorldSpace(
            map->getMapLayerUI()->getButton(MapLayerUI::DailyGifts)->getPosition());
        EXPECT_GT(countNear(frame, daily, 30, 230, 170, 40), 400);
    }

    tap(onFlag(map->getFlag(1)));
    auto* briefing = dynamic_cast<UIMapStageBriefing*>(
        map->getMapLayerUI()->getMenuStack().empty() ? nullptr : map->getMapLayerUI()->getMenuStack().back());
    ASSERT_NE(briefing, nullptr) << "the flag opens its briefing";
    EXPECT_EQ(briefing->getStage(), 1);
    launch_.host->runTurns(40);
    ASSERT_NE(briefing->getPlayButton(), nullptr);
    {
        // The briefing on screen, in its generated colours: the slate panel,
        // the first stage's one lit skull of five, the green play button.
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        engine::Node* panel = briefing->getContainer();
        EXPECT_GT(countNear(frame, panel->convertToWorldSpace(engine::Vec2(480, 70)), 15, 58, 84, 110), 400)
            << "the briefing's panel";
        const auto skull = [&](int i) { return worldCentre(briefing->getSkull(i)); };
        EXPECT_GT(countNear(frame, skull(0), 10, 240, 232, 205), 60) << "a lit skull";
        EXPECT_GT(countNear(frame, skull(3), 10, 70, 70, 76), 60) << "an unlit skull";
        EXPECT_EQ(countNear(frame, skull(3), 10, 240, 232, 205), 0);
        EXPECT_GT(countNear(frame, worldCentre(briefing->getPlayButton()), 20, 60, 170, 70), 600)
            << "the play button";
    }
    tap(worldCentre(briefing->getPlayButton()));

    GVGameplayScene* stage = nullptr;
    ASSERT_TRUE(runUntil(15, [&] { return (stage = dynamic_cast<GVGameplayScene*>(running())) != nullptr; }))
        << "play starts the stage";
    EXPECT_EQ(stage->getWorldName(), "wasteland");
    EXPECT_EQ(stage->getStageIndex(), 1);
    ASSERT_TRUE(runUntil(5, [&] { return stage->getLayerEntities() != nullptr; }));

    stage->winStage();
    MenuEndGame* end = nullptr;
    ASSERT_TRUE(runUntil(10, [&] {
        end = find<MenuEndGame>(stage);
        return end != nullptr && end->getContinueButton() != nullptr &&
               end->getContinueButton()->isEnabled() && end->getContinueButton()->getDisplayedOpacity() == 255;
    })) << "the won stage's menu";
    tap(worldCentre(end->getContinueButton()));

    ASSERT_TRUE(runUntil(15, [&] { return (map = dynamic_cast<MapScene*>(running())) != nullptr; }))
        << "Continue goes back to the map";
    EXPECT_EQ(map->getStage(), 1);
    EXPECT_TRUE(map->isRecentlyWon());
    EXPECT_GT(GameCampaign::getInstance()->getStageStars("wasteland", 1), 0);
    ASSERT_NE(map->getFlag(2), nullptr) << "the win opened stage 2";
    EXPECT_TRUE(map->getFlag(1)->isAnimating()) << "flag 1 plays its completion";
    EXPECT_TRUE(map->getFlag(2)->isAnimating()) << "flag 2 arrives";
    EXPECT_TRUE(runUntil(8, [&] { return !map->getFlag(1)->isAnimating() && !map->getFlag(2)->isAnimating(); }));
    // The HUD comes back, and the flag of the next stage takes taps (while
    // the next-stage lesson points at it, it is the only one that does).
    EXPECT_TRUE(arriveAtMap(3, [](MapScene* back) {
                    return back->getFlag(2) != nullptr && back->getFlag(2)->isSelectable();
                }) != nullptr)
        << "the HUD comes back after the arrival";
}

}  // namespace
