/*
 * Builds the frontend map scene from small worlds, mostly written by hand, and checks which flags
 * it creates, how long its delays last, where its camera stands and how it answers touches. A
 * typical test writes the world and the stage records first and calls showMap after that, since
 * building the map already walks the stages, opens new ones and places the camera. Some of the
 * state lives in shared instances, so the notification settings, the device profile and the
 * loading group action are put back at the end of the tests that change them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"

#include "game/core/PanZoomLayer.h"
#include "game/meta/Bridges.h"
#include "game/meta/GameNotifications.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/GVLoadingScene.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Adds nothing to its base and only gives these tests a suite name of their own; the settings, the
// director and the showMap helpers are inherited or come from the support header.
class MapSceneTest : public test::MapTest {};

TEST_F(MapSceneTest, TheWalkCreatesOnlyReachableFlagsAndSkipsDebugOnes) {
    // Stages are numbered from 1 by their place in the list given to setWorld, so this record
    // becomes stage 3. The walk goes 1 to 2 to 4; skipping 3 also cuts off 5, and with it 6, which
    // 5 alone opens.
    ValueMap debug = flag(60, 30, {5});
    debug["debug"] = true;
    setWorld({Value(flag(20, 20, {2, 3})), Value(flag(40, 30, {4})), Value(debug),
              Value(flag(80, 40)), Value(flag(100, 100, {6})), Value(flag(110, 110))});
    setStages({{1, 3}, {2, 1}, {4, 0}});
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(sorted(map->getCreatedStages()), (std::vector<int>{1, 2, 4}))
        << "3 is a debug record, and 5 is reached only through it";
    ASSERT_NE(map->getFlag(4), nullptr);
    EXPECT_EQ(map->getFlag(4)->getFlagAnimationKey(), "bonus_stage_flag")
        << "a stage without \"unlock_levels\" is a bonus stage";
    EXPECT_EQ(map->getFlag(2)->getFlagAnimationKey(), "stage_flag");
}

TEST_F(MapSceneTest, AStageReachedForTheFirstTimeGetsItsRecordAndItsArrival) {
    setStages({{1, 2}});
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(sorted(map->getCreatedStages()), (std::vector<int>{1, 2}));
    // setStages recorded stage 1 alone, so this record of stage 2 was written while the map was
    // being built.
    EXPECT_TRUE(GameCampaign::getInstance()->isStageUnlocked("wasteland", 2));
    EXPECT_TRUE(map->getFlag(2)->isAnimating()) << "the new stage's flag plays its arrival";
    EXPECT_FALSE(map->getFlag(1)->isAnimating()) << "a completed stage rests";
}

TEST_F(MapSceneTest, EveryArrivalHandsTheProgressReminderOnAndRegistersForPushesPastTheUnlockStage) {
    GameNotifications* notifications = GameNotifications::getInstance();
    // Held by value, so the settings can be put back after setSettings has replaced them.
    const ValueMap saved = notifications->getSettings();
    // One title and one text leave a single possible message, so nothing here depends on which
    // option is picked.
    const ValueMap reminder{{"type", Value(6)},
                            {"priority", Value(1)},
                            {"min_cooldown", Value(60)},
                            {"title_options", Value(ValueVector{Value("T")})},
                            {"text_options", Value(ValueVector{Value("B")})}};
    notifications->setSettings(
        {{"unlock_fcm_stage", Value(2)},
         {"local_push_settings", Value(ValueMap{{"local_push_enabled", Value(true)},
                                                {"push_message_configurations", Value(ValueVector{Value(reminder)})}})}});
    struct Case {
        bool accepted;
        std::vector<std::pair<int, int>> stages;
        // With the unlock stage at 2, a registration needs both the accepted policy and a saved
        // record of stage 2. In the second case stage 2 has no record before the map is shown, and
        // that is not enough; in the third the stages suffice but the policy was not accepted.
        int wantRegistrations;
    } cases[] = {{true, {{1, 3}, {2, 1}}, 1}, {true, {{1, 3}}, 0}, {false, {{1, 3}, {2, 1}}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.accepted) + " " + std::to_string(c.stages.size()));
        GameSave::getInstance()->restoreSystems({{"accepted_privacy_policy", Value(c.accepted)}});
        setStages(c.stages);
        // Cleared on each pass, so the counts below belong to this arrival and not to the one
        // before.
        BridgeNative::getInstance()->clearNativeRecord();
        ASSERT_NE(showMap(), nullptr);
        EXPECT_EQ(BridgeNative::getInstance()->getRemotePushRegistrations(), c.wantRegistrations);
        // Expected in all three cases: the local reminder depends neither on the policy nor on the
        // stage. The assertion also guards the index on the next line.
        ASSERT_EQ(BridgeNative::getInstance()->getNativeScheduled().size(), 1u);
        // The cooldown of 60 in the settings reaches the native side multiplied by 1000.
        EXPECT_EQ(BridgeNative::getInstance()->getNativeScheduled()[0].delay, 60'000);
    }
    BridgeNative::getInstance()->clearNativeRecord();
    notifications->setSettings(saved);
}

TEST_F(MapSceneTest, ACycleOfStagesEndsTheWalk) {
    // Stage 2 leads back to 1, and 3 leads back to 2. A walk that did not remember the stages it
    // had visited would go round here without end.
    setWorld({Value(flag(20, 20, {2})), Value(flag(40, 30, {1, 3})), Value(flag(60, 30, {2}))});
    setStages({{1, 3}, {2, 3}, {3, 3}});
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(sorted(map->getCreatedStages()), (std::vector<int>{1, 2, 3}));
}

TEST_F(MapSceneTest, BrokenRecordsAreSkipped) {
    // This record would open stage 3. Since 3 is missing from the result as well, a skipped record
    // is not walked through either, even though stage 2 is saved as played.
    ValueMap noY = flag(40, 30, {3});
    noY["position"] = Value(ValueMap{{"x", Value(40)}});
    // Stage 1 opens a stage that has no record, and one whose position has no "y".
    setWorld({Value(flag(20, 20, {9, 2})), Value(noY), Value(flag(60, 30))});
    setStages({{1, 3}, {2, 3}});
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCreatedStages(), (std::vector<int>{1}));
}

TEST_F(MapSceneTest, AMapZoomOfZeroIsReadAsOne) {
    settings.write("metagame_settings.plist", settingsPlist(0.0f));
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    const engine::Size window = director->getWinSize();
    // The larger ratio is the scale at which the map just covers the window both ways: ratios of 2
    // and 3 give 3, while 2 would leave a gap along the height. A zoom read as one leaves that
    // scale unchanged.
    EXPECT_FLOAT_EQ(map->getBaseScale(),
                    std::max(window.width / float(kMapWidth), window.height / float(kMapHeight)));
}

TEST_F(MapSceneTest, AWorldWithoutARecordBuildsNoMap) {
    // With an empty list there is no world to build from, and create reports that by returning
    // null, which its callers have to expect.
    GameWorlds::getInstance()->setWorldsConfig({});
    EXPECT_EQ(MapScene::create(0, false, "", {}), nullptr);
}

TEST_F(MapSceneTest, TheCompletionDelayFollowsTheFarthestOpenedStage) {
    // Stage 1 opens 2 (80 points away) and 3 (150 points away).
    const ValueMap won = flag(0, 0, {2, 3});
    setWorld({Value(won), Value(flag(80, 0)), Value(flag(0, 150))});
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        float threshold;
        float delay;
        Vec2 target;
    };
    // From the won flag at the origin the distances are 80 and 150. A threshold of 100 is passed
    // by 150 alone, so stage 3 becomes the target; 300 is passed by neither. Following a stage
    // costs one second more, 3.9 against 2.9.
    const Case cases[] = {
        {"direct: the camera follows the first stage beyond 100", 100, 3.9f, Vec2(0, 150)},
        {"deferred: nothing is beyond 300", 300, 2.9f, Vec2::ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so the zero vector of the deferred case must have
        // been written by completionDelay itself.
        Vec2 target(-1, -1);
        EXPECT_NEAR(map->completionDelay(won, c.threshold, target), c.delay, 1e-4);
        EXPECT_EQ(target, c.target);
    }
    ValueMap moving = flag(80, 0);
    moving["move_on_unlock"] = true;
    setWorld({Value(won), Value(moving), Value(flag(0, 150))});
    MapScene* moved = showMap();
    Vec2 target;
    // At 80 points the stage is far below the threshold of 300, yet the delay is again 3.9, the
    // same as for the stage 150 points away: the extra second does not grow with the distance.
    EXPECT_NEAR(moved->completionDelay(won, 300, target), 3.9f, 1e-4);
    EXPECT_EQ(target, Vec2(80, 0)) << "a stage that moves the camera on unlock is followed however near";
}

TEST_F(MapSceneTest, TheArrivalDelayNeverPassesTwoPointNine) {
    setWorld({Value(flag(16, 16, {2, 3, 4})), Value(flag(120, 120)), Value(flag(16, 120)),
              Value(flag(120, 16))});
    setStages({{1, 3}});
    MapScene* map = showMap(1, true);
    ASSERT_NE(map, nullptr);
    // The unclamped sum would be 4.5.
    EXPECT_FLOAT_EQ(map->getArrivalDelay(), 2.9f) << "1.7 + 3 x 0.6 + 1.0 is clamped";
    EXPECT_TRUE(map->getFlag(1)->isAnimating()) << "the stage just won plays its completion";
}

TEST_F(MapSceneTest, ReturningFromAStageCentresItsFlag) {
    setStages({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 2}});
    MapScene* map = showMap(5, false);
    ASSERT_NE(map, nullptr);
    const Vec2 flagFive = onScreen(map->getFlag(5));
    const engine::Size window = director->getWinSize();
    // One map point covers as many screen points as the camera's scale, so the tolerance allows
    // for one map point plus one screen point of rounding.
    EXPECT_NEAR(flagFive.x, window.width / 2, 1.0f + map->getPanZoomLayer()->getScale());
    EXPECT_NEAR(flagFive.y, window.height / 2, 1.0f + map->getPanZoomLayer()->getScale());
}

// The map opened from the main menu, with no stage just played, shows the
// next stage to play; the shipped first world says where.
TEST_F(MapSceneTest, OpenedFromTheMainMenuTheShippedMapShowsTheNextStage) {
    const std::string bundle = fnd::sourceTreePath() + "/bundle/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The shipped settings have to be in place before showMap, so that the camera works with the
    // shipped values and not with those of the test fixture.
    settings.write("metagame_settings.plist", files->getStringFromFile(bundle + "metagame_settings.plist"));
    const ValueMap meta = files->getValueMapFromFile(bundle + "metagame_settings.plist");
    const ValueVector& worlds = meta.at("worlds").asValueVector();
    ASSERT_FALSE(worlds.empty());
    GameWorlds::getInstance()->setWorldsConfig({worlds.front()});
    const engine::Size window = director->getWinSize();
    for (int won = 1; won <= 5; ++won) {
        SCOPED_TRACE(std::to_string(won) + " stages won");
        std::vector<std::pair<int, int>> stages;
        // Records stages 1 up to `won`, which leaves `won` + 1 as the next to play: with two won,
        // the flag of stage 3 should be in view.
        for (int n = 1; n <= won; ++n) stages.emplace_back(n, 3);
        setStages(stages);
        MapScene* map = showMap(0, false);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->getFlag(won + 1), nullptr);
        // Centred on it, unless the map's left edge already meets the
        // window's.
        const Vec2 next = onScreen(map->getFlag(won + 1));
        PanZoomLayer* camera = map->getPanZoomLayer();
        const float mapLeft = camera->convertToWorldSpace(Vec2(camera->getPanBoundsRect().getMinX(), 0)).x;
        // Being left of the middle is accepted only when the camera has no room left. In a window
        // 1000 wide, a flag at x 200 passes if the map's left edge is at 0, but fails if that edge
        // is at -300, because the map could still have moved right.
        const bool atLeftEdge = next.x < window.width / 2 && std::fabs(mapLeft) <= 1.0f;
        EXPECT_TRUE(atLeftEdge || std::fabs(next.x - window.width / 2) <= 1.0f + camera->getScale())
            << "the next stage's flag is at x " << next.x << " of " << window.width;
    }
}

TEST_F(MapSceneTest, TheCameraKeepsTheMapOverTheScreen) {
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    PanZoomLayer* camera = map->getPanZoomLayer();
    // Asks for a position far to the right and far down. The camera stops where the map's left
    // edge meets the window's left and its top edge meets the window's top, which the two corners
    // below confirm.
    camera->setPositionInBounds(100000, -100000);
    const engine::Rect bounds = camera->getPanBoundsRect();
    const Vec2 lowerLeft = camera->convertToWorldSpace(Vec2(bounds.getMinX(), bounds.getMinY()));
    const Vec2 upperRight = camera->convertToWorldSpace(Vec2(bounds.getMaxX(), bounds.getMaxY()));
    EXPECT_NEAR(lowerLeft.x, 0, 1e-2);
    EXPECT_NEAR(upperRight.y, director->getWinSize().height, 1e-2);
    EXPECT_GT(upperRight.x, director->getWinSize().width);
}

// Fingers put down at `from` (world points) and moved to `to`, then lifted.
void fingers(engine::Director* director, const std::vector<Vec2>& from,
             const std::vector<Vec2>& to) {
    // The view takes ids and coordinates as parallel arrays, so `to` needs at least as many points
    // as `from`.
    std::vector<intptr_t> ids;
    std::vector<float> bx, by, ex, ey;
    for (size_t i = 0; i < from.size(); ++i) {
        ids.push_back(static_cast<intptr_t>(i + 1));
        const Vec2 begin = director->convertToUI(from[i]);
        const Vec2 end = director->convertToUI(to[i]);
        // The view expects coordinates twice as large as those convertToUI returns: a drag of 40
        // points is sent as 80 and still moves the map by 40.
        bx.push_back(begin.x * 2);
        by.push_back(begin.y * 2);
        ex.push_back(end.x * 2);
        ey.push_back(end.y * 2);
    }
    const int n = static_cast<int>(ids.size());
    director->getOpenGLView()->handleTouchesBegin(n, ids.data(), bx.data(), by.data());
    // The whole movement is a single jump from start to end, and the fingers are lifted at that
    // same end, so lifting adds no movement.
    director->getOpenGLView()->handleTouchesMove(n, ids.data(), ex.data(), ey.data());
    director->getOpenGLView()->handleTouchesEnd(n, ids.data(), ex.data(), ey.data());
}

TEST_F(MapSceneTest, OneFingerDragsTheMapAndTwoPinchItAboutTheirMiddle) {
    const engine::Size window = director->getWinSize();
    const Vec2 middle(window.width / 2, window.height / 2);
    struct Case {
        const char* name;
        std::vector<Vec2> from, to;
        bool locked;
        float scaleFactor;  // of the scale the camera had
        Vec2 moved;         // of the point that was under the middle
    };
    // The drag is 50 points long and moves the map by its full length, with no dead zone taken
    // off; 29 points move nothing. The pinch narrows the span from 200 to 150, hence 0.75, and its
    // middle does not move. The locked case repeats the same pinch, so the lock alone accounts for
    // the difference.
    const Case cases[] = {
        {"a finger drags", {middle}, {middle + Vec2(-40, 30)}, false, 1.0f, Vec2(-40, 30)},
        {"a finger inside the dead zone stays", {middle}, {middle + Vec2(-29, 0)}, false, 1.0f,
         Vec2::ZERO},
        {"two fingers closing zoom out",
         {middle + Vec2(-100, 0), middle + Vec2(100, 0)},
         {middle + Vec2(-75, 0), middle + Vec2(75, 0)}, false, 0.75f, Vec2::ZERO},
        {"a locked camera stays", {middle + Vec2(-100, 0), middle + Vec2(100, 0)},
         {middle + Vec2(-75, 0), middle + Vec2(75, 0)}, true, 1.0f, Vec2::ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapScene* map = showMap();
        ASSERT_NE(map, nullptr);
        PanZoomLayer* camera = map->getPanZoomLayer();
        const float scale = camera->getScaleX();
        // Remembers which map point lies under the middle before the gesture. Converting it back
        // afterwards shows panning and zooming about the wrong point alike.
        const Vec2 under = camera->convertToNodeSpace(middle);
        if (c.locked) map->lockPanZoom();
        fingers(director, c.from, c.to);
        EXPECT_NEAR(camera->getScaleX(), scale * c.scaleFactor, 1e-3f);
        const Vec2 shown = camera->convertToWorldSpace(under);
        EXPECT_NEAR(shown.x, middle.x + c.moved.x, 0.5f);
        EXPECT_NEAR(shown.y, middle.y + c.moved.y, 0.5f);
    }
}

TEST_F(MapSceneTest, IsMapKeyKnowsTheWorldsOnly) {
    EXPECT_TRUE(MapScene::isMapKey("wasteland"));
    EXPECT_TRUE(MapScene::isMapKey("underground"));
    // The match is case-sensitive.
    EXPECT_FALSE(MapScene::isMapKey("Wasteland"));
    EXPECT_FALSE(MapScene::isMapKey("card_lena"));
}

TEST_F(MapSceneTest, OnADesktopTheMapShowsTheVirtualCursor) {
    GVFocusController* focus = GVFocusController::getInstance();
    for (const auto& [profile, shown] : {std::pair{GVPlatform::Profile::Desktop, true},
                                         std::pair{GVPlatform::Profile::Phone, false}}) {
        SCOPED_TRACE(shown ? "desktop" : "phone");
        GVPlatform::setDeviceProfile(profile);
        // Has to follow setDeviceProfile, so that the device information is set up from the new
        // profile.
        GVPlatform::setupDeviceInfo();
        // A stage left it hidden.
        focus->setCursorVisible(false);
        setStages({{1, 3}});
        ASSERT_NE(showMap(), nullptr);
        run(0.1f);
        EXPECT_EQ(focus->isCursorVisible(), shown);
    }
    // Later tests keep to a device that leaves the cursor alone.
    GVPlatform::setDeviceProfile(GVPlatform::Profile::Phone);
    GVPlatform::setupDeviceInfo();
    focus->setCursorVisible(false);
}

TEST_F(MapSceneTest, TheHudComesBackAfterTheArrivalDelayAndEnablesTheFlags) {
    setStages({{1, 0}});
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    int currencyUpdates = 0;
    // The callback holds a reference to a local counter, so it has to be removed before the test
    // returns.
    auto* listener = director->getEventDispatcher()->addCustomEventListener(
        "update_currencies", [&](engine::EventCustom*) { ++currencyUpdates; });
    EXPECT_FALSE(map->getMapLayerUI()->isHudShown());
    // The runs add up to 0.45, 0.55 and 0.61 seconds. They bracket the HUD's return at 0.5 and
    // leave a little more time before the flags are checked. Stage 1, saved with 0, opens nothing,
    // so the arrival delay adds nothing.
    run(0.45f);
    EXPECT_FALSE(map->getMapLayerUI()->isHudShown());
    run(0.1f);
    EXPECT_TRUE(map->getMapLayerUI()->isHudShown()) << "nothing held it: back after 0 + 0.5 s";
    EXPECT_EQ(currencyUpdates, 1);
    run(0.06f);
    EXPECT_TRUE(map->getFlag(1)->isFlagsEnabled());
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(MapSceneTest, ARevealedWorldIsShownOnceAndItsFlagCleared) {
    // The camera starts near the map's lower left corner, as a new world's
    // first flags do.
    GameWorlds::getInstance()->setWorldsConfig({Value(ValueMap{
        {"key", Value("wasteland")},
        {"init_map_position", point(300, 250)},
        {"map", Value(ValueMap{{"flags", Value(chainOfFlags(6))}})}})});
    // Must be set before the map is built: building it starts the reveal and clears the key, so a
    // later visit does not repeat the opening.
    GameWorlds::getInstance()->setNewWorld("wasteland");
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isRevealingWorld());
    EXPECT_EQ(GameWorlds::getInstance()->getNewWorld(), "");
    EXPECT_FLOAT_EQ(map->getArrivalDelay(), 2.0f);
    // The opening zooms out from the closest view: while the map is drawn
    // larger than the screen it stays over it, with no bare margin.
    PanZoomLayer* camera = map->getPanZoomLayer();
    const float closest = camera->getScale();
    for (int step = 0; step < 150; ++step) {
        frame();
        const engine::Rect bounds = camera->getPanBoundsRect();
        const float s = camera->getScaleX();
        const engine::Size window = director->getWinSize();
        // A map drawn smaller than the window cannot cover it.
        if (bounds.size.width * s < window.width || bounds.size.height * s < window.height) continue;
        const Vec2 lowerLeft = camera->convertToWorldSpace(Vec2(bounds.getMinX(), bounds.getMinY()));
        const Vec2 upperRight = camera->convertToWorldSpace(Vec2(bounds.getMaxX(), bounds.getMaxY()));
        // The map covers the window when its lower left corner is at or beyond the origin and its
        // upper right corner at or beyond the far corner. Checking on each frame catches a margin
        // that shows only briefly during the zoom.
        ASSERT_TRUE(lowerLeft.x <= 0.01f && lowerLeft.y <= 0.01f && upperRight.x >= window.width - 0.01f &&
                    upperRight.y >= window.height - 0.01f)
            << "frame " << step << " at scale " << s;
    }
    EXPECT_LT(camera->getScaleX(), closest) << "the opening zoomed out";
}

TEST_F(MapSceneTest, TheLoadingSceneBuildsTheMapWithTheChangesParameters) {
    setStages({{1, 3}});
    // An action that does nothing takes the place of the group action while the scene loads;
    // passing nullptr afterwards removes it, so it does not carry over to later tests.
    GVLoadingScene::setGroupAction([](bool, const ValueMap&) {});
    GVLoadingScene* loading = GVLoadingScene::create(
        kSceneGameplay, kSceneMap,
        ValueMap{{"level", Value(1)}, {"recently_win", Value(true)}, {"menu", Value("")}});
    director->replaceScene(loading);
    run(1.0f);
    GVLoadingScene::setGroupAction(nullptr);
    // The cast gives null if the loading scene is still running after the second above, so the
    // assertion also checks that the change of scene took place.
    auto* map = dynamic_cast<MapScene*>(director->getRunningScene());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getStage(), 1);
    EXPECT_TRUE(map->isRecentlyWon());
}

}  // namespace
