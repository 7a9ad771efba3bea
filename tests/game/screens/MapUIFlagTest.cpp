/*
 * Tests the flags on the campaign map: when a tap or the Return key opens a stage's briefing, how
 * the completion and new-stage animations are timed, and which flags the deck tutorial leaves
 * selectable. The fixture opens a map with records for two stages and brings the camera to the
 * first flag. Taps count only after the enable event and a short wait, so most tests that open a
 * briefing call enableFlags and run a few frames first. The animation tests add flags of their own
 * to the flags layer and step time by frames.
 */
#include <gtest/gtest.h>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/DeckTutorial.h"
#include "game/screens/GVAnimatedSkeleton.h"
#include "game/screens/UIMapStageBriefing.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Vec2;

// Flag 1 (available) and flag 2 (completed) on a map whose HUD has not come
// back yet.
class MapUIFlagTest : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The hover sprites, which mark the focused flag.
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        // Added after the paths MapTest set, so the test's own files are still found first.
        paths.push_back(fnd::sourceTreePath() + "/bundle/sprites/");
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map-hud.plist");
        // Stage 1 has three stars and stage 2 a record with none. The star test relies on the
        // three.
        setStages({{1, 3}, {2, 0}});
        map = showMap();
        ASSERT_NE(map, nullptr);
        hud = map->getMapLayerUI();
        first = map->getFlag(1);
        ASSERT_NE(first, nullptr);
        // A duration of 0 puts the camera there at once, so the flag is on screen for the first
        // tap.
        map->moveCameraTo(first->getPositionX(), first->getPositionY(), 0);
    }
    void enableFlags() {
        director->getEventDispatcher()->dispatchCustomEvent(MapUIFlag::kEnableFlagsEvent);
    }
    size_t openMenus() const { return hud->getMenuStack().size(); }

    MapScene* map = nullptr;
    MapLayerUI* hud = nullptr;
    MapUIFlag* first = nullptr;
};

TEST_F(MapUIFlagTest, TapsCountFromJustAfterTheFlagsAreEnabled) {
    touch(onScreen(first).x, onScreen(first).y);
    EXPECT_EQ(openMenus(), 0u) << "before \"vl_enable_flags\"";
    enableFlags();
    // Time goes in whole frames, so each of these runs takes two, about 0.033 s. One falls short
    // of the 0.05 s wait, and both together, 0.067 s, pass it.
    run(0.03f);
    touch(onScreen(first).x, onScreen(first).y);
    EXPECT_EQ(openMenus(), 0u) << "within 0.05 s of the event";
    run(0.03f);
    touch(onScreen(first).x, onScreen(first).y);
    ASSERT_EQ(openMenus(), 1u);
    auto* briefing = dynamic_cast<UIMapStageBriefing*>(hud->getMenuStack().back());
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->getStage(), 1);
    EXPECT_TRUE(hud->isStageBriefingOpen());

    // The tap lands on the briefing's cover, beside its panel: it closes
    // the briefing, and the flag under it opens nothing.
    touch(onScreen(map->getFlag(2)).x, onScreen(map->getFlag(2)).y);
    // The briefing may be gone already or still closing, so both are accepted. A second menu, or
    // another one in its place, is not.
    const std::vector<GVUIMapMenu*>& stack = hud->getMenuStack();
    EXPECT_TRUE(stack.empty() || (stack.size() == 1 && stack.back() == briefing))
        << "no flag opens while a briefing is open";
}

TEST_F(MapUIFlagTest, ATouchThatTravelsIsADragOfTheMap) {
    enableFlags();
    run(0.1f);
    // With panning locked, the first drag cannot move the map, and the flag is still at the same
    // point for the second.
    map->lockPanZoom();
    // Both ends on the flag's touch area (34 points wide at the flag's
    // scale): only the distance between them decides.
    const Vec2 at = onScreen(first);
    drag(at + Vec2(-19, 0), at + Vec2(11, 0));
    EXPECT_EQ(openMenus(), 0u) << "30 points apart";
    // Together the two drags put the limit for a tap above 28 points and no higher than 30.
    drag(at + Vec2(-17, 0), at + Vec2(11, 0));
    EXPECT_EQ(openMenus(), 1u) << "28 points apart is still a tap";
}

TEST_F(MapUIFlagTest, StarsPopInSpacedAfterTheCompletion) {
    struct Case {
        const char* name;
        bool boss;
        float lead;
    };
    const Case cases[] = {{"a stage", false, 0.0f}, {"the boss stage", true, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A flag made for this case alone, for stage 1, so its three stars come from the record in
        // SetUp.
        MapUIFlag* flag = MapUIFlag::create(1, c.boss, true);
        ASSERT_NE(flag, nullptr);
        map->getFlagsLayer()->addChild(flag);
        ASSERT_EQ(flag->getStars().size(), 3u) << "one star for each star won";
        flag->animateCompletedStage(Vec2::ZERO);
        EXPECT_TRUE(flag->isAnimating());
        float elapsed = 0;
        // Steps frames up to a time counted from the start of the animation, not from the last
        // call. The small margin keeps rounding in the sum from adding a frame.
        auto until = [&](float t) {
            for (; elapsed + 1e-4f < t; elapsed += 1.0f / 60) frame();
        };
        for (size_t i = 0; i < 3; ++i) {
            // The boss stage's stars come 2 s later than a plain stage's. Each is checked about
            // two frames before and after it is due, so the third boss star is tested around 2 +
            // kStarsStart + 2 * kStarSpacing.
            const float due = c.lead + MapUIFlag::kStarsStart + MapUIFlag::kStarSpacing * float(i);
            until(due - 0.035f);
            EXPECT_EQ(flag->getStars()[i]->getOpacity(), 0) << "star " << i << " before its time";
            until(due + 0.035f);
            EXPECT_EQ(flag->getStars()[i]->getOpacity(), 255) << "star " << i << " at its time";
        }
        // Takes the flag away so that the next case starts without it.
        flag->removeFromParent();
    }
}

TEST_F(MapUIFlagTest, ACompletionTakesTheCameraToItsPointUnlessTheDeckLessonRuns) {
    struct Case {
        const char* name;
        int lessonStep;  // 0: no lesson
        bool cameraMoves;
    };
    const Case cases[] = {{"no lesson", 0, true}, {"the deck lesson", 14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckTutorial::getInstance()->setLessonForTesting(DeckTutorial::Deck, c.lessonStep);
        map->unlockPanZoom();
        // Both cases start from the first flag, so a camera moved by the first case cannot affect
        // the second.
        map->moveCameraTo(first->getPositionX(), first->getPositionY(), 0);
        run(0.05f);
        const Vec2 before = map->getPanZoomLayer()->getPosition();
        MapUIFlag* flag = MapUIFlag::create(2, false, true);
        map->getFlagsLayer()->addChild(flag);
        // The point lies 300 across and 150 up from where the camera is, so following it must
        // change the layer's position.
        flag->animateCompletedStage(Vec2(first->getPositionX() + 300, first->getPositionY() + 150));
        run(0.1f);
        EXPECT_EQ(map->getPanZoomLayer()->isLocked(), c.cameraMoves) << "the map's own gestures wait";
        // Long enough for the whole completion to end, after which the gestures must be free in
        // both cases.
        run(6.0f);
        EXPECT_FALSE(flag->isAnimating());
        EXPECT_FALSE(map->getPanZoomLayer()->isLocked());
        EXPECT_EQ(map->getPanZoomLayer()->getPosition() != before, c.cameraMoves);
        flag->removeFromParent();
    }
}

TEST_F(MapUIFlagTest, ANewStageArrivesLaterAfterMoreStars) {
    for (const auto& [stars, wait] : {std::pair<int, float>{3, 3.4f}, {0, 2.8f}}) {
        SCOPED_TRACE(stars);
        MapUIFlag* flag = MapUIFlag::create(2, false, true);
        map->getFlagsLayer()->addChild(flag);
        flag->setUnlockStars(stars);
        flag->animateNewStage();
        // The body is still invisible 0.03 s before the expected time and has begun to show 0.09 s
        // after it. Three stars delay it by 0.6 s compared with none.
        run(wait - 0.03f);
        EXPECT_EQ(flag->getBody()->getOpacity(), 0);
        run(0.12f);
        EXPECT_GT(flag->getBody()->getOpacity(), 0);
        flag->removeFromParent();
    }
}

TEST_F(MapUIFlagTest, TheFocusedFlagShowsItsHoverAndReturnOpensItsBriefing) {
    enableFlags();
    run(0.1f);
    first->focus();
    ASSERT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(first));
    ASSERT_NE(first->getFocusSprite(), nullptr);
    EXPECT_TRUE(first->getFocusSprite()->isVisible());
    EXPECT_FALSE(map->getFlag(2)->getFocusSprite()->isVisible());
    GVFocusController::getInstance()->simulateKeyPress(10);  // Return
    ASSERT_EQ(openMenus(), 1u);
    auto* briefing = dynamic_cast<UIMapStageBriefing*>(hud->getMenuStack().back());
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->getStage(), 1);
}

TEST_F(MapUIFlagTest, ReturnClicksTheFocusedFlagInTheMapsOwnContextsWhateverAStageLeftBehind) {
    auto* focus = GVFocusController::getInstance();
    // A stage's table that knows no Return, left behind when the map opens.
    GVFocusController::InputBindingMap stale = focus->getPressBindings();
    // Empties only the default context; the new map has to bring its own bindings for Return to
    // work there.
    stale["default"] = {};
    focus->setPressBindings(stale);
    // The map from SetUp is replaced here, so the pointers to its HUD and flag are fetched again.
    map = showMap();
    ASSERT_NE(map, nullptr);
    hud = map->getMapLayerUI();
    first = map->getFlag(1);
    enableFlags();
    run(0.1f);
    for (const char* context : {"default", "tutorial", "new_map"}) {
        SCOPED_TRACE(context);
        focus->setContext(context);
        first->focus();
        focus->simulateKeyPress(10);  // Return
        ASSERT_EQ(openMenus(), 1u);
        // Each context must start with no menu open, so the briefing is closed and given a second
        // to leave the stack.
        hud->getMenuStack().back()->hide();
        run(1.0f);
        ASSERT_EQ(openMenus(), 0u);
    }
}

TEST_F(MapUIFlagTest, WhileTheDeckTutorialRunsOnlyTheFlagItWaitsForIsSelectable) {
    // The fixture has records for stages 1 and 2 only, and step 15 waits for stage 3.
    MapUIFlag* third = MapUIFlag::create(3, false, true);
    ASSERT_NE(third, nullptr);
    map->getFlagsLayer()->addChild(third);
    enableFlags();
    run(0.1f);
    struct Case {
        int step;  // 0: no lesson
        bool selectable[3];
    };
    // Step 14 waits for stage 2 and step 15 for stage 3, while step 7 waits for no flag and so
    // blocks them all.
    const Case cases[] = {
        {0, {true, true, true}},
        {14, {false, true, false}},
        {15, {false, false, true}},
        {7, {false, false, false}},
    };
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    for (const Case& c : cases) {
        tutorial->setLessonForTesting(DeckTutorial::Deck, c.step);
        for (int stage = 1; stage <= 3; ++stage) {
            EXPECT_EQ(map->getFlag(stage)->isSelectable(), c.selectable[stage - 1])
                << "step " << c.step << ", stage " << stage;
        }
    }
    // Return on a flag the lesson does not wait for opens nothing.
    tutorial->setLessonForTesting(DeckTutorial::Deck, 14);
    // Step 14 waits for stage 2, so flag 1 can hold the focus here and still not be opened.
    first->focus();
    GVFocusController::getInstance()->simulateKeyPress(10);
    EXPECT_EQ(openMenus(), 0u);
}

TEST_F(MapUIFlagTest, TheFlagKindFollowsTheStageAndTheWorld) {
    // A boss stage has its own flag, and a false second argument gives the bonus flag. The
    // wasteland adds no suffix, while another world adds its name, as in "_swamp".
    EXPECT_EQ(MapUIFlag::getFlagAnimationKey(true, true, "wasteland"), "boss_flag");
    EXPECT_EQ(MapUIFlag::getFlagAnimationKey(false, true, "wasteland"), "stage_flag");
    EXPECT_EQ(MapUIFlag::getFlagAnimationKey(false, false, "wasteland"), "bonus_stage_flag");
    EXPECT_EQ(MapUIFlag::getFlagAnimationKey(false, true, "swamp"), "stage_flag_swamp");
}

}  // namespace
