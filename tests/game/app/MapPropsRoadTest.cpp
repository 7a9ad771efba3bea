#include "engine/base/ValueLookup.h"
#include "game/core/GVGameObject.h"
#include "game/meta/GameCampaign.h"
#include "game/objects/GVCommonObject.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapUIFlag.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The props of the sample's first world on its campaign map: its boss is a
// common object of the bundle's settings, running about until its stage is
// won and lying beaten on every later visit.
class MapPropsRoadTest : public test::FrontEndRoadTest {
protected:
    // The map that a scene change from the running map to the map builds.
    static MapScene* changeMap(const ValueMap& params) {
        engine::Scene* left = running();
        left->addChild(GVLoadingLayer::create(kSceneMap, kSceneMap, params, true, true), 10);
        MapScene* map = nullptr;
        runUntil(15, [&] {
            map = dynamic_cast<MapScene*>(running());
            return map != nullptr && map != left;
        });
        return map != left ? map : nullptr;
    }
    // The map as the seasoned slot shows it, from the title screen or from
    // the map an earlier test of the suite left running.
    static MapScene* arriveSeasoned() {
        if (dynamic_cast<MapScene*>(running()) == nullptr) return saveAndArriveAtMap();
        GameSave::getInstance()->setSavePending(true);
        GameSave::getInstance()->save();
        return changeMap({}) != nullptr ? arriveAtMap(15) : nullptr;
    }
    static void winStages(int won) {
        ValueVector levels;
        for (int stage = 1; stage <= won; ++stage) {
            levels.emplace_back(ValueMap{{"level_world", Value("wasteland")},
                                         {"level_index", Value(stage)},
                                         {"stars", Value(3)}});
        }
        GameCampaign::getInstance()->load({{"levels", Value(levels)}});
    }
};

TEST_F(MapPropsRoadTest, TheBossIsACommonObjectThatLiesBeatenOnceItsStageWasWonBefore) {
    ASSERT_TRUE(seasonSlotOne(5));
    MapScene* map = arriveSeasoned();
    ASSERT_NE(map, nullptr);
    auto* boss = dynamic_cast<GVCommonObject*>(map->getBossProp());
    ASSERT_NE(boss, nullptr) << "the common-object factory builds the boss";
    EXPECT_EQ(boss->getParent(), map->getMapLayer());
    EXPECT_TRUE(boss->hasAnimation("run")) << "its body comes from its animation file";
    EXPECT_FALSE(engine::isPresent(boss->getData(), "subtype")) << "stage 6 is not won: it runs";

    winStages(6);
    // No rate prompt dims the map on the way back.
    GameSave::getInstance()->setUserRatedApp();
    struct Case {
        const char* name;
        ValueMap params;
        bool beaten;
    } cases[] = {
        {"the arrival right after the win",
         ValueMap{{"level", Value(6)}, {"recently_win", Value(true)}}, false},
        {"a later visit", ValueMap{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map = changeMap(c.params);
        ASSERT_NE(map, nullptr);
        boss = dynamic_cast<GVCommonObject*>(map->getBossProp());
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(engine::valueAt(boss->getData(), "subtype").asString(), c.beaten ? "idle" : "");
        if (!c.beaten) {
            // Back from its stage the camera stands by it: once the doors
            // are open the boss's pale horns show beside its flag, before
            // the flag plays its defeat.
            launch_.host->runTurns(45);
            FrameCapture capture;
            launch_.host->runTurns(1);
            const CapturedFrame frame = capture.wait();
            ASSERT_FALSE(frame.empty());
            const engine::Vec2 at = boss->getParent()->convertToWorldSpace(boss->getPosition());
            // Its left horn, clear of the daily gifts' button at the right.
            EXPECT_GT(test::countNear(frame, at + engine::Vec2(-60, 114), 15, 230, 220, 200), 100)
                << "the boss on screen";
        }
    }
}

// The boss flag's completion, as the arrival after the boss's stage plays
// it: two seconds in, the boss gives way to its world's defeat skeleton,
// standing where it stood.
TEST_F(MapPropsRoadTest, TheBossFlagsCompletionDefeatsTheBossPropTwoSecondsIn) {
    ASSERT_TRUE(seasonSlotOne(6));
    GameSave::getInstance()->setUserRatedApp();
    MapScene* map = arriveSeasoned();
    ASSERT_NE(map, nullptr);
    engine::Node* boss = map->getBossProp();
    ASSERT_NE(boss, nullptr);
    MapUIFlag* flag = map->getFlag(6);
    ASSERT_NE(flag, nullptr);
    const size_t before = map->getMapLayer()->getChildrenCount();
    flag->animateCompletedStage(false, engine::Vec2::ZERO);
    launch_.host->runTurns(117);
    EXPECT_TRUE(boss->isVisible());
    launch_.host->runTurns(6);
    EXPECT_FALSE(boss->isVisible()) << "the prop gives way to its defeat";
    ASSERT_EQ(map->getMapLayer()->getChildrenCount(), before + 1);
    auto* defeat = dynamic_cast<GVGameObject*>(map->getMapLayer()->getChildren().back());
    ASSERT_NE(defeat, nullptr);
    EXPECT_NE(defeat->getExoSkeleton(), nullptr) << "the world's defeat skeleton";
    EXPECT_EQ(defeat->getPosition(), boss->getPosition());
    EXPECT_EQ(defeat->getScaleX(), boss->getScaleX());
    EXPECT_EQ(defeat->getLocalZOrder(), 2);
}

}  // namespace
