#include <gtest/gtest.h>


#include <mutex>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/core/PanZoomLayer.h"
#include "game/meta/DeckTutorial.h"
#include "game/screens/popups/UIMapStageBriefing.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVAssets.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/CaseSounds.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Vec2;

// The lines the engine logs while a test runs.
std::mutex logMutex;
std::vector<std::string>* logLines = nullptr;
void keepLogLine(const char* line) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (logLines != nullptr) logLines->push_back(line);
}

// Whether a star's skeleton shows any of its parts in the pose it has now.
bool shows(GVGameObject* star) {
    const GVExoSkeletonNode* skeleton = star->getExoSkeleton();
    if (skeleton == nullptr) return false;
    for (int32_t alpha : skeleton->getData()->getAlphas()) {
        if (alpha > 0) return true;
    }
    return false;
}

size_t runningActions(const engine::Node* node) {
    return node->getActionManager()->getNumberOfRunningActionsInTarget(node);
}

// Flag 1 (completed, three stars) and flag 2 (available) on a map whose HUD
// has not come back yet, with the flags' art as the map's asset list loads
// it from the bundle.
class MapUIFlagTest : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        paths.push_back(fnd::sourceTreePath() + "/bundle/animations/");
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map-hud.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map-wasteland-props.plist");
        // The store of animation files is where the base's file is read.
        GameSettings::getInstance();
        for (const char* group : {"common", "map_wasteland", "map_swamp"}) {
            const ValueMap entry = GVAssets::readAssetList("mapScene.assets.plist", group);
            const auto animations = entry.find("animations");
            ASSERT_NE(animations, entry.end()) << group;
            loaded.push_back({{"animations", animations->second}});
            GVAssets::loadAssets(loaded.back());
        }
        setStages({{1, 3}, {2, 0}});
        map = showMap();
        ASSERT_NE(map, nullptr);
        hud = map->getMapLayerUI();
        first = map->getFlag(1);
        ASSERT_NE(first, nullptr);
        map->moveCameraTo(first->getPositionX(), first->getPositionY(), 0);
    }
    void TearDown() override {
        // Later tests count on the art they load themselves.
        for (const ValueMap& entry : loaded) {
            GVAssets::unloadAssets(entry);
            for (const auto& file : entry.at("animations").asValueMap()) {
                GameSettings::getInstance()->animationCache.erase(file.first);
            }
        }
        MapTest::TearDown();
    }
    void enableFlags() {
        director->getEventDispatcher()->dispatchCustomEvent(MapUIFlag::kEnableFlagsEvent);
    }
    // A point on the flag's pole, inside both its touch area and its body.
    Vec2 onPole(MapUIFlag* flag) const { return onScreen(flag) + Vec2(0, 8); }
    size_t openMenus() const { return hud->getMenuStack().size(); }

    std::vector<ValueMap> loaded;
    MapScene* map = nullptr;
    MapLayerUI* hud = nullptr;
    MapUIFlag* first = nullptr;
};

TEST_F(MapUIFlagTest, TapsCountFromJustAfterTheFlagsAreEnabled) {
    // The map's own gestures sit below the flags and see every touch.
    int below = 0;
    auto* gestures = engine::EventListenerTouchOneByOne::create();
    gestures->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below > 0; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(gestures, 1);

    touch(onPole(first).x, onPole(first).y);
    EXPECT_EQ(openMenus(), 0u) << "before \"vl_enable_flags\"";
    enableFlags();
    run(0.03f);
    touch(onPole(first).x, onPole(first).y);
    EXPECT_EQ(openMenus(), 0u) << "within 0.05 s of the event";
    run(0.03f);
    touch(onPole(first).x, onPole(first).y);
    ASSERT_EQ(openMenus(), 1u);
    EXPECT_EQ(below, 3) << "the flag claims its touch without swallowing it";
    director->getEventDispatcher()->removeEventListener(gestures);
    auto* briefing = dynamic_cast<UIMapStageBriefing*>(hud->getMenuStack().back());
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->getStage(), 1);
    EXPECT_TRUE(hud->isStageBriefingOpen());

    // The tap lands on the briefing's cover, beside its panel: it closes
    // the briefing, and the flag under it opens nothing.
    touch(onPole(map->getFlag(2)).x, onPole(map->getFlag(2)).y);
    const std::vector<GVUIMapMenu*>& stack = hud->getMenuStack();
    EXPECT_TRUE(stack.empty() || (stack.size() == 1 && stack.back() == briefing))
        << "no flag opens while a briefing is open";
}

TEST_F(MapUIFlagTest, ATouchThatTravelsIsADragOfTheMap) {
    enableFlags();
    run(0.1f);
    map->lockPanZoom();
    // It begins on the touch area, 25 points left of the pole before the
    // flag's scale, and ends on the flag's body, 20 points each side of the
    // pole: only the distance between them decides.
    const Vec2 at = onPole(first);
    drag(at + Vec2(-19, 0), at + Vec2(11, 0));
    EXPECT_EQ(openMenus(), 0u) << "30 points apart";
    drag(at + Vec2(-17, 0), at + Vec2(11, 0));
    EXPECT_EQ(openMenus(), 1u) << "28 points apart is still a tap";
}

TEST_F(MapUIFlagTest, ATouchBeginsOnTheFlagOnlyInsideItsTouchArea) {
    enableFlags();
    run(0.1f);
    // The area reaches 25 left, 18 right, 30 up and 15 down of the pole's
    // foot, at the flag's scale of 0.8 on a camera of about 1; outside it
    // the flag is not touched.
    map->lockPanZoom();
    struct Case {
        const char* name;
        Vec2 offset;
        bool opens;
    };
    const Case cases[] = {{"left", Vec2(-19, 0), true},    {"past the left", Vec2(-23, 0), false},
                          {"right", Vec2(13, 0), true},    {"past the right", Vec2(17, 0), false},
                          {"up", Vec2(0, 22), true},       {"past the top", Vec2(0, 28), false},
                          {"down", Vec2(0, -10), true},    {"past the bottom", Vec2(0, -15), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A touch that begins there and ends on the pole.
        drag(onScreen(first) + c.offset, onPole(first));
        EXPECT_EQ(openMenus(), c.opens ? 1u : 0u);
        if (!hud->getMenuStack().empty()) hud->getMenuStack().back()->hide();
        run(1.0f);
        ASSERT_EQ(openMenus(), 0u);
    }
}

TEST_F(MapUIFlagTest, TouchingASelectableFlagStopsItsRestingLoop) {
    MapUIFlag* available = map->getFlag(2);
    ASSERT_GT(runningActions(available), 0u) << "the shine loop";
    enableFlags();
    run(0.1f);
    map->lockPanZoom();
    drag(onPole(available), onPole(available) + Vec2(60, 0));
    EXPECT_EQ(runningActions(available), 0u);
    run(5.0f);
    EXPECT_EQ(runningActions(available), 0u) << "nothing starts it again";
    EXPECT_EQ(openMenus(), 0u) << "a drag opens nothing";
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
        MapUIFlag* flag = MapUIFlag::create(1, false, c.boss, true);
        ASSERT_NE(flag, nullptr);
        map->getFlagsLayer()->addChild(flag);
        ASSERT_EQ(flag->getStars().size(), 3u) << "one star for each star won";
        for (GVGameObject* star : flag->getStars()) EXPECT_FALSE(shows(star)) << "clear until it pops in";
        flag->animateCompletedStage(false, Vec2::ZERO);
        EXPECT_TRUE(flag->isAnimating());
        float elapsed = 0;
        auto until = [&](float t) {
            for (; elapsed + 1e-4f < t; elapsed += 1.0f / 60) frame();
        };
        for (size_t i = 0; i < 3; ++i) {
            const float due = c.lead + MapUIFlag::kStarsStart + MapUIFlag::kStarSpacing * float(i);
            until(due - 0.035f);
            EXPECT_FALSE(shows(flag->getStars()[i])) << "star " << i << " before its time";
            // Past the first pose of its pop-in, which is clear.
            until(due + 0.08f);
            EXPECT_TRUE(shows(flag->getStars()[i])) << "star " << i << " at its time";
        }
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
        map->moveCameraTo(first->getPositionX(), first->getPositionY(), 0);
        run(0.05f);
        const Vec2 before = map->getPanZoomLayer()->getPosition();
        MapUIFlag* flag = MapUIFlag::create(2, false, false, true);
        map->getFlagsLayer()->addChild(flag);
        flag->animateCompletedStage(false, Vec2(first->getPositionX() + 300, first->getPositionY() + 150));
        run(0.1f);
        EXPECT_EQ(map->getPanZoomLayer()->isLocked(), c.cameraMoves) << "the map's own gestures wait";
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
        MapUIFlag* flag = MapUIFlag::create(2, false, false, true);
        map->getFlagsLayer()->addChild(flag);
        flag->setUnlockStars(stars);
        flag->animateNewStage();
        ASSERT_NE(flag->getExoSkeleton(), nullptr) << "the flag's kind is loaded";
        run(wait - 0.03f);
        EXPECT_EQ(flag->getExoSkeleton()->getOpacityFactor(), 0.0f);
        run(0.12f);
        EXPECT_GT(flag->getExoSkeleton()->getOpacityFactor(), 0.0f);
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
    stale["default"] = {};
    focus->setPressBindings(stale);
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
        hud->getMenuStack().back()->hide();
        run(1.0f);
        ASSERT_EQ(openMenus(), 0u);
    }
}

TEST_F(MapUIFlagTest, WhileTheDeckTutorialRunsOnlyTheFlagItWaitsForIsSelectable) {
    MapUIFlag* third = MapUIFlag::create(3, false, false, true);
    ASSERT_NE(third, nullptr);
    map->getFlagsLayer()->addChild(third);
    enableFlags();
    run(0.1f);
    struct Case {
        int step;  // 0: no lesson
        bool selectable[3];
    };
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
    first->focus();
    GVFocusController::getInstance()->simulateKeyPress(10);
    EXPECT_EQ(openMenus(), 0u);
}

TEST_F(MapUIFlagTest, EveryKindShowsEveryPresentationWithTheBundlesArt) {
    struct Case {
        const char* world;
        bool boss;
        bool opens;
        const char* kind;
    };
    // The sample's swamp has no boss stage.
    const Case cases[] = {{"wasteland", true, true, "boss_flag"},
                          {"wasteland", false, true, "stage_flag"},
                          {"wasteland", false, false, "bonus_stage_flag"},
                          {"swamp", false, true, "stage_flag_swamp"},
                          {"swamp", false, false, "bonus_stage_flag_swamp"}};
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logLines = &lines;
    }
    const engine::LogForwarder previous = engine::setLogForwarder(&keepLogLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameWorlds::getInstance()->setSelectedWorld(c.world);
        using Show = void (*)(MapUIFlag*);
        const Show presentations[] = {[](MapUIFlag* f) { f->animateNewStage(); },
                                      [](MapUIFlag* f) { f->animateCompletedStage(false, Vec2::ZERO); },
                                      [](MapUIFlag* f) { f->showCompletedIdle(); },
                                      [](MapUIFlag* f) { f->showAvailable(); }};
        for (Show show : presentations) {
            // Stage 1 has three stars: its flag has a star of each place.
            MapUIFlag* flag = MapUIFlag::create(1, false, c.boss, c.opens);
            ASSERT_NE(flag, nullptr);
            EXPECT_EQ(flag->getFlagAnimationKey(), c.kind);
            map->getFlagsLayer()->addChild(flag->getBase());
            map->getFlagsLayer()->addChild(flag);
            ASSERT_NE(flag->getBase()->getExoSkeleton(), nullptr) << "the base's animation file";
            EXPECT_NE(flag->getBase()->getSpriteFrame(), nullptr) << "the base's frame";
            EXPECT_NE(flag->getFocusSprite(), nullptr) << "the hover sprite";
            EXPECT_EQ(flag->getBase()->getExoSkeleton()->getOpacityFactor(), 0.0f) << "the base starts clear";
            show(flag);
            ASSERT_NE(flag->getExoSkeleton(), nullptr);
            run(7.0f, 0.1f);
            // Its stars' sounds end, as a device ends them: on the loopback
            // device a case before may have turned on, they would play on
            // and fill their profile for the next presentation.
            test::stopCaseSounds();
            EXPECT_FALSE(flag->isAnimating());
            EXPECT_EQ(flag->getBase()->getExoSkeleton()->getOpacityFactor(), 1.0f) << "the base faded in";
            flag->getBase()->removeFromParent();
            flag->removeFromParent();
        }
    }
    GameWorlds::getInstance()->setSelectedWorld("wasteland");
    engine::setLogForwarder(previous);
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logLines = nullptr;
    }
    // Nothing the flags, their bases, stars and the boss's defeat ask for is
    // missing (the map's other screens have art of their own).
    for (const std::string& line : lines) {
        const bool aboutFlags = line.find("GVGameObject") != std::string::npos ||
                                line.find("GVExoSkeleton") != std::string::npos ||
                                line.find("flag") != std::string::npos ||
                                line.find("star") != std::string::npos;
        EXPECT_FALSE(aboutFlags) << line;
    }
}

}  // namespace
