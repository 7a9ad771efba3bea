#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameDifficulty.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/map/VLUIMapMissionsItem.h"
#include "game/uikit/GVButton.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using test::countNear;

// The missions menu in the game on the sample bundle, opened by the map
// HUD's missions button on a saved game with the six wasteland stages won
// and the first mission won before; a mission's play runs its stage as a
// challenge, and the win records the mission's medal.
class MissionsRoadTest : public test::FrontEndRoadTest {};

// A node's box in the window.
engine::Rect worldBox(engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const Vec2 low = node->getParent()->convertToWorldSpace(Vec2(box.getMinX(), box.getMinY()));
    const Vec2 high = node->getParent()->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(MissionsRoadTest, TheMissionsButtonShowsTheCardsAndTheRoadAndAMissionIsPlayedAsAChallenge) {
    ASSERT_TRUE(seasonSlotOne(6));
    GameChallenges* challenges = GameChallenges::getInstance();
    challenges->load({{"wasteland", Value(ValueVector{Value(ValueMap{{"id", Value(1)}, {"score", Value(1)}})})},
                      {"trophy_road", Value(ValueMap{{"wasteland", Value(ValueMap{
                                                                       {"last_mission_winned", Value(1)},
                                                                       {"rewards", Value(ValueMap())}})}})}});
    MapScene* map = saveAndArriveAtMap();
    ASSERT_NE(map, nullptr) << "the saved slot leads to the map";
    MapLayerUI* hud = map->getMapLayerUI();
    auto* missions = openFromHud<VLUIMapMissions>(hud, MapLayerUI::Missions);
    ASSERT_NE(missions, nullptr) << "the missions button opens the missions";
    launch_.host->runTurns(50);
    ASSERT_EQ(missions->getItems().size(), challenges->getWorldMissions("wasteland").size());
    {
        // The header's texts and the road's chests (with the amounts on
        // their lower edge) stay above the first row of cards, inside the
        // window.
        const engine::Rect firstCard = worldBox(missions->getItems()[0]);
        engine::Label* cap = missions->getLevelCapLabel();
        ASSERT_NE(cap, nullptr);
        const engine::Rect capBox = worldBox(cap);
        EXPECT_GE(capBox.getMinX(), 0);
        EXPECT_GT(capBox.getMinY(), firstCard.getMaxY()) << "the level cap runs into the cards";
        int chests = 0;
        for (int count = 1; count <= 6; ++count) {
            engine::Sprite* chest = missions->getChestAt(count);
            if (chest == nullptr) continue;
            ++chests;
            float lowest = worldBox(chest).getMinY();
            for (engine::Node* part : chest->getChildren()) lowest = std::min(lowest, worldBox(part).getMinY());
            EXPECT_GE(lowest, firstCard.getMaxY()) << "the chest at " << count << " covers the cards";
        }
        EXPECT_GT(chests, 0) << "the road shows its chests";
    }

    {
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        // The first two rows: the won mission violet, the others blue, two
        // cards side by side.
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            VLUIMapMissionsItem* card = missions->getItems()[i];
            const Vec2 at = card->convertToWorldSpace(Vec2(300, 88));
            EXPECT_GT(at.y, 0);
            EXPECT_LT(at.y, 600);
            if (i % 2 == 1) {
                const Vec2 left = missions->getItems()[i - 1]->convertToWorldSpace(Vec2(300, 88));
                EXPECT_NEAR(at.y, left.y, 0.5) << "one row";
                EXPECT_GT(at.x, left.x + 400) << "right of its neighbour";
            }
            const bool won = i == 0;
            EXPECT_GT(countNear(frame, at, 10, won ? 110 : 40, won ? 50 : 70, won ? 140 : 150), 150);
        }
        // The road: one mission of six won fills the bar's first sixth,
        // which starts 5 points into its frame (the marker covers its start).
        engine::Sprite* road = missions->getProgressBase();
        const float middle = road->getContentSize().height / 2;
        const float filled = 5 + missions->getProgressBar()->getContentSize().width / 6;
        EXPECT_GT(countNear(frame, road->convertToWorldSpace(Vec2(filled - 30, middle)), 8, 255, 140, 20), 100)
            << "the road's fill";
        EXPECT_EQ(countNear(frame, road->convertToWorldSpace(Vec2(filled + 150, middle)), 8, 255, 140, 20), 0)
            << "the rest of the road is empty";
    }

    // The second mission replays stage 2.
    VLUIMapMissionsItem* second = missions->getItems()[1];
    ASSERT_FALSE(second->isLocked());
    tap(worldCentre(second->getPlayButton()));
    GVGameplayScene* stage = nullptr;
    ASSERT_TRUE(runUntil(15, [&] { return (stage = dynamic_cast<GVGameplayScene*>(running())) != nullptr; }))
        << "play starts the mission's stage";
    EXPECT_EQ(stage->getWorldName(), "wasteland");
    EXPECT_EQ(stage->getStageIndex(), 2);
    EXPECT_EQ(engine::valueAt(stage->getChallengeData(), "challenge_id").asInt(), 2);
    EXPECT_EQ(engine::valueAt(stage->getChallengeData(), "challenge_mode").asString(), "inverted_paths");
    ASSERT_TRUE(runUntil(5, [&] { return stage->getLayerEntities() != nullptr; }));

    const int bit = GameChallenges::getDifficultyBit(GameDifficulty::getInstance()->getDifficulty());
    EXPECT_EQ(challenges->getChallengeResult("wasteland", 2), 0);
    stage->winStage();
    EXPECT_TRUE(runUntil(10, [&] { return challenges->getChallengeResult("wasteland", 2) == bit; }))
        << "the win records the mission's medal";
}

}  // namespace
