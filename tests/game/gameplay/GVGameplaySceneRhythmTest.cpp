/*
 * Checks the course of a stage between waves: where wave flags stand, what pauses and resumes
 * play, and how dialogues, card announcements, boosters, alerts and comics follow one another.
 * Flag placement is tested as a plain calculation on lists of points. A bare stage, put together
 * by hand from a world, a HUD and an in-game GUI, serves tests that need no level, and the sample
 * stage serves those that launch waves. Time passes through the frames() helpers, so the frame
 * counts in a test are its clock and build on each other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/core/PanZoomLayer.h"
#include "game/gameplay/GVComicOutro.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/hud/LayerBoosters.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVWaveFlag.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/towers/GVLayerArmies.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using Placement = GVGameplayScene::WaveFlagPlacement;

// `count` points from `start`, `step` apart.
std::vector<Vec2> lane(Vec2 start, Vec2 step, int count) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) points.push_back(start + step * static_cast<float>(i));
    return points;
}

// Enters the 1000 by 600 play area from the left at height y: node 3 is
// the first inside, node 13 the flag's.
std::vector<Vec2> fromLeft(float y, int count = 40) {
    // Node i stands at x = -30 + 10 * i, so node 3 is at 0 and node 13 at 100. With a count of 13
    // the last node is number 12, and the lane has no node for its flag.
    return lane(Vec2(-30.0f, y), Vec2(10.0f, 0.0f), count);
}

// --- Where the flags stand ---

TEST(WaveFlagPlacementTest, FlagsStandTenNodesInAndCloseEntriesFanOut) {
    // The two points have a meaning only where placed is true; the comparison below skips them
    // otherwise.
    struct Expected {
        bool placed;
        Vec2 flag;
        Vec2 entry;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Vec2>> lanes;
        std::vector<Expected> expected;
    };
    // A shared spot is measured from its first lane: lanes at 300 and 309 get flags at 300 - 20
    // and 300 + 20. With three lanes the first two move 23 apart from it, and the third keeps y =
    // 300 and stands 30 further in. Entry points shift together with their flags. A lane that
    // starts inside counts from node 0, so from y = 500 in steps of -10 its flag is at 400.
    const Case cases[] = {
        {"entries 9 apart share a spot; the flags stand 40 apart across the path",
         {fromLeft(300.0f), fromLeft(309.0f)},
         {{true, {100, 280}, {0, 280}}, {true, {100, 320}, {0, 320}}}},
        {"entries 10 apart get two spots, unshifted",
         {fromLeft(300.0f), fromLeft(310.0f)},
         {{true, {100, 300}, {0, 300}}, {true, {100, 310}, {0, 310}}}},
        {"a path that never enters does not shift the flags after it",
         {fromLeft(300.0f), lane(Vec2(-500.0f, 300.0f), Vec2(1.0f, 0.0f), 40), fromLeft(400.0f)},
         {{true, {100, 300}, {0, 300}}, {false, {}, {}}, {true, {100, 400}, {0, 400}}}},
        {"a lane starting inside takes its side from its first segment (from above: fan "
         "across x)",
         {lane(Vec2(500, 500), Vec2(0, -10), 40), lane(Vec2(505, 500), Vec2(0, -10), 40)},
         {{true, {480, 400}, {480, 500}}, {true, {520, 400}, {520, 500}}}},
        {"a lane too short for its flag node gets none; one node more is enough",
         {fromLeft(300.0f, 13), fromLeft(100.0f, 14)},
         {{false, {}, {}}, {true, {100, 100}, {0, 100}}}},
        {"three share a spot: the third steps into the play area",
         {fromLeft(300.0f), fromLeft(304.0f), fromLeft(308.0f)},
         {{true, {100, 277}, {0, 277}},
          {true, {100, 323}, {0, 323}},
          {true, {130, 300}, {30, 300}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Placement> placements =
            GVGameplayScene::computeWaveFlagPlacements(c.lanes, engine::Size(1000, 600), 10);
        // There is one placement per lane, also for lanes without a flag, so an index means the
        // same lane in both lists.
        ASSERT_EQ(placements.size(), c.expected.size());
        for (size_t i = 0; i < placements.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(placements[i].placed, c.expected[i].placed);
            if (!c.expected[i].placed) continue;
            EXPECT_NEAR(placements[i].flagPoint.x, c.expected[i].flag.x, 0.01f);
            EXPECT_NEAR(placements[i].flagPoint.y, c.expected[i].flag.y, 0.01f);
            EXPECT_NEAR(placements[i].entryPoint.x, c.expected[i].entry.x, 0.01f);
            EXPECT_NEAR(placements[i].entryPoint.y, c.expected[i].entry.y, 0.01f);
        }
    }
}

// --- A bare stage: world, HUD and in-game GUI without a level ---

class RhythmScene : public GVGameplayScene {
public:
    // Runs the plain scene's init and then builds the few layers the tests need. The world
    // container has to exist before the in-game GUI, which becomes its child and moves with it,
    // while the HUD hangs on the scene itself and stays put when the world pans.
    static RhythmScene* make() {
        return engine::initAndAutorelease(new RhythmScene(), [](RhythmScene* scene) {
            if (!scene->engine::Scene::init()) return false;
            scene->setContentSize(engine::Size(1000, 600));
            scene->worldContainer = engine::Layer::create();
            scene->addChild(scene->worldContainer);
            scene->layerIngameGUI = GVLayerIngameGUI::create();
            scene->worldContainer->addChild(scene->layerIngameGUI, 5);
            scene->layerGUI = GVLayerGUI::create();
            scene->addChild(scene->layerGUI, 6);
            return true;
        });
    }
    // make() creates no camera, so a test that checks camera locking adds one here.
    PanZoomLayer* addCamera() {
        panZoomLayer = PanZoomLayer::create();
        addChild(panZoomLayer);
        return panZoomLayer;
    }
    GVLayerIngameGUI* ingameGUI() const { return layerIngameGUI; }
    engine::Layer* world() const { return worldContainer; }
    void setLevelComic(const ValueMap& comic) { levelComic = comic; }
};

// The same points fill all three subpaths, so a test gets the same lane whichever of them is read.
ValueMap pathRecord(const std::vector<Vec2>& points) {
    ValueVector lanePoints;
    for (const Vec2& p : points) {
        lanePoints.emplace_back(ValueMap{{"x", Value(p.x)}, {"y", Value(p.y)}});
    }
    return ValueMap{
        {"subpaths", Value(ValueVector{Value(lanePoints), Value(lanePoints), Value(lanePoints)})},
        {"metadata", Value(ValueMap{})}};
}

class RhythmTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        controller = GVFocusController::getInstance();
        controller->reset();
        stage = RhythmScene::make();
        stage->retain();
        director->replaceScene(stage);
        director->mainLoop(1.0f / 60.0f);
        // Play is switched on by hand, since no level starts it here. Tests that check a pause
        // rely on this starting point.
        stage->setPlaying(true);
    }
    // The tutorial is reset while the stage still exists, because its action node may hang on the
    // stage. The entity layer is unset before the children are removed, and the stage is released
    // after the director has returned to the fixture's scene.
    void TearDown() override {
        GameTutorial::getInstance()->resumeTutorial();
        GameTutorial::getInstance()->reset();
        controller->reset();
        stage->stopAllActions();
        stage->setLayerEntities(nullptr);
        stage->removeAllChildren();
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60.0f);
        stage->release();
        GameplayTest::TearDown();
    }
    // Sixty frames are one second, so frames(30) lets half a second pass.
    void frames(int count) {
        for (int i = 0; i < count; ++i) director->mainLoop(1.0f / 60.0f);
    }
    template <typename T>
    T* childOf(engine::Node* parent, const std::string& name) const {
        // Gives null both when no child has the name and when the child is of another type, so one
        // null check covers the two.
        return dynamic_cast<T*>(parent->getChildByName(name));
    }

    GVFocusController* controller = nullptr;
    RhythmScene* stage = nullptr;
};

TEST_F(RhythmTest, EveryPathKeepsItsFlagNumberAndItsNoShowWaves) {
    GVLayerEntities* entities = GVLayerArmies::create();
    stage->world()->addChild(entities, 3);
    stage->setLayerEntities(entities);
    // Path 1 runs from x = -500 to -461 and so stays outside the play area, while paths 0 and 2
    // enter on the left.
    entities->loadPaths({Value(pathRecord(fromLeft(300.0f))),
                         Value(pathRecord(lane(Vec2(-500.0f, 300.0f), Vec2(1.0f, 0.0f), 40))),
                         Value(pathRecord(fromLeft(309.0f)))},
                        false);
    // The record goes from path index to wave numbers: path 2 shows no flag for wave 2.
    stage->createWaveFlags(ValueMap{{"2", Value(ValueVector{Value(2)})}}, 10);

    const std::vector<GVWaveFlag*>& flags = stage->ingameGUI()->getWaveFlags();
    // Path 1 gets an invisible placeholder and is not left out. Without it path 2's flag would
    // move to index 1, and the no-show record, which goes by path index, would hit the wrong flag.
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_TRUE(stage->isWaveFlagPlaceholder(1));
    EXPECT_FALSE(flags[1]->isVisible());
    EXPECT_FALSE(stage->isWaveFlagPlaceholder(0));
    EXPECT_FALSE(stage->isWaveFlagPlaceholder(2));
    // Paths 0 and 2 enter 9 apart: one spot, fanned out.
    EXPECT_EQ(flags[0]->getPosition(), Vec2(100, 280));
    EXPECT_EQ(flags[2]->getPosition(), Vec2(100, 320));

    // Path 2's flag sits out wave 2, the one after the running wave 1.
    stage->setCurrentWaveNumber(1);
    flags[0]->show(0.0f);
    flags[2]->show(0.0f);
    EXPECT_TRUE(flags[0]->isActive());
    EXPECT_FALSE(flags[2]->isActive());
    stage->setCurrentWaveNumber(2);
    flags[2]->show(0.0f);
    EXPECT_TRUE(flags[2]->isActive());
}

// --- Pause, resume and alerts ---

// The lessons keep their time on the scene itself: a pause of the HUD that
// skips the tutorial (the new-card pop-up's) leaves it running, and the
// lessons' zoom-out keeps the player's fingers off the camera.
TEST_F(RhythmTest, TheLessonsTimeRunsOnTheSceneAndTheirZoomOutLocksTheCamera) {
    PanZoomLayer* camera = stage->addCamera();
    stage->setTutorial(true);
    GameTutorial* tutorial = GameTutorial::getInstance();
    // Held by a unique_ptr so that the test can destroy it partway and see how the tutorial takes
    // the loss.
    auto lessonStage = std::make_unique<GVGameplayTutorialStage>(stage);
    tutorial->reset();
    // The tutorial needs its stage before initTutorial(), since its action node is attached to the
    // stage's scene.
    tutorial->setStage(lessonStage.get());
    tutorial->initTutorial();
    ASSERT_TRUE(tutorial->isActive());
    EXPECT_EQ(tutorial->getActionNode()->getParent(), stage);

    tutorial->startTutorial();
    EXPECT_TRUE(camera->isLocked());
    stage->pauseGame(true, true);
    // These 160 frames are about 2.7 s, in which the tutorial moves to step 1 although the HUD is
    // paused.
    frames(160);
    EXPECT_EQ(tutorial->getStep(), 1) << "the first lesson waits for the HUD";
    // Destroying the lesson stage makes the tutorial inactive, so it does not go on with a pointer
    // to an object that is gone.
    lessonStage.reset();
    EXPECT_FALSE(tutorial->isActive());
}

TEST_F(RhythmTest, ResumeAlwaysEndsIdle) {
    stage->pauseGame(false, true);
    ASSERT_FALSE(stage->isPlaying());
    engine::Node* popup = engine::Node::create();
    stage->addChild(popup);
    // The pop-up's view is left on the controller's stack on purpose: resuming has to reach "idle"
    // without anyone having popped it.
    controller->pushViewWithContext("pause", popup, nullptr, false);
    stage->resumeGame(false);
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_EQ(controller->getCurrentContext(), "idle");
}

TEST_F(RhythmTest, AlertsShowOnlyWhileIdle) {
    for (const char* context :
         {"idle", "pause", "notification", "dialogue", "wave_flag", "game_over"}) {
        SCOPED_TRACE(context);
        // Replaces the whole view stack, so each context is tested on its own and not on top of
        // the previous one.
        controller->setRootView(context, stage, nullptr, false);
        EXPECT_EQ(stage->canShowAlert(), std::string(context) == "idle");
    }
}

TEST_F(RhythmTest, TheVersionAlertPausesAndItsConfirmationLeavesForTheMainMenu) {
    stage->addVersionAlert();
    EXPECT_FALSE(stage->isPlaying());
    auto* popup = childOf<UIAlertPopup>(stage->getLayerGUI(), "UIAlertPopup");
    ASSERT_NE(popup, nullptr);
    // This is the largest 32-bit signed value, so no sibling can have a higher order than the
    // alert.
    EXPECT_EQ(popup->getLocalZOrder(), 2147483647);
    ASSERT_NE(popup->getTextLabel(), nullptr);
    EXPECT_EQ(popup->getTextLabel()->getString(), GVUtils::getLocalizedString("ALERT_VERSION"));
    // The player cannot decline: closing confirms, and the alert stays on
    // screen until the scene change takes it away.
    EXPECT_TRUE(popup->isForceConfirm());
    // With a forced confirmation, hide() acts as the confirm button: it starts the loading layer
    // and leaves the pop-up in place.
    popup->hide();
    EXPECT_EQ(stage->getLayerGUI()->getChildByName("UIAlertPopup"), popup);
    auto* loading = childOf<GVLoadingLayer>(stage, "GVLoadingLayer");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getFromScene(), 3);
    EXPECT_EQ(loading->getToScene(), 1);
}

TEST_F(RhythmTest, TheOutroComicPlaysOnlyOutsideChallengesWithLivesLeft) {
    struct Case {
        const char* name;
        std::string challenge;
        int lives;
        bool outro;
        bool comic;
    };
    // One row meets all the conditions and the others each break a single one, so a failing row
    // names the condition that was missed.
    const Case cases[] = {
        {"campaign with lives", "", 5, true, true},
        {"challenge", "speed", 5, true, false},
        {"no lives left", "", 0, true, false},
        {"no outro", "", 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->setChallengeMode(c.challenge);
        // addLives() takes a difference, so the current number is subtracted: going from 5 lives
        // to 0 adds -5.
        stage->getLayerGUI()->addLives(c.lives - stage->getLives());
        stage->setLevelComic(c.outro ? ValueMap{{"outro", Value(ValueMap{{"pages", Value(3)}})}}
                                     : ValueMap{});
        const ValueMap params{{"world", Value("testland")}};
        stage->exitToMap(params);
        auto* comic = childOf<GVComicOutro>(stage, "GVComicOutro");
        auto* loading = childOf<GVLoadingLayer>(stage, "GVLoadingLayer");
        // Leaving gives either the comic or the loading layer, not both. The comic receives the
        // same parameters, as the loading layer is its next step.
        EXPECT_EQ(comic != nullptr, c.comic);
        EXPECT_EQ(loading != nullptr, !c.comic);
        if (comic) {
            EXPECT_EQ(comic->getLocalZOrder(), 10);
            EXPECT_EQ(comic->getParams(), params);
            // Taken away so that the lookup by name in the next case cannot find this one. The
            // loading layer below is removed for the same reason.
            comic->removeFromParent();
        }
        if (loading) {
            EXPECT_EQ(loading->getToScene(), 2);
            EXPECT_EQ(loading->getParams(), params);
            loading->removeFromParent();
        }
    }
}

TEST_F(RhythmTest, TheBoosterDisplayStandsOverTheStageForItsTimeAndGoesAway) {
    PanZoomLayer* camera = PanZoomLayer::create();
    stage->addChild(camera);
    stage->setPanZoomLayer(camera);
    LayerBoosters::setStageBoosters({"power", "lives"});
    stage->setStageBooster(true);
    stage->showActivedBoosters();
    auto* boosters = childOf<LayerBoosters>(stage, "LayerBoosters");
    ASSERT_NE(boosters, nullptr);
    EXPECT_EQ(boosters->getLocalZOrder(), 7);
    const float middle = director->getWinSize().width / 2;
    ASSERT_EQ(boosters->getShowPositions().size(), 2u);
    // Two boosters stand 180 apart around the middle of the window, hence 90 to either side.
    EXPECT_NEAR(boosters->getShowPositions()[0].x, middle - 90, 1.0f);
    EXPECT_NEAR(boosters->getShowPositions()[1].x, middle + 90, 1.0f);
    EXPECT_FLOAT_EQ(boosters->getShowTime(), 2.82f);
    EXPECT_TRUE(camera->isLocked());

    // The show and its fade take 2.82 s and 0.3 s.
    frames(static_cast<int>((2.82f + 0.3f) * 60.0f) - 6);
    EXPECT_NE(stage->getChildByName("LayerBoosters"), nullptr);
    frames(12);
    EXPECT_EQ(stage->getChildByName("LayerBoosters"), nullptr);
    EXPECT_FALSE(camera->isLocked());
    // The cards may be dragged again.
    EXPECT_FALSE(stage->hasStageBooster());
    // The camera is a child of the stage and is removed in TearDown(), so the stage's pointer to
    // it is cleared before that.
    stage->setPanZoomLayer(nullptr);
}

// --- The sample stage ---

// The sample stage "testland" 1 as the running scene, its first wave's
// flag up and the next-wave button in.
class SampleRhythmTest : public gameplay_test::SampleStageTest {
protected:
    // The settings and the collection are put in order before the stage is entered, because the
    // hand is dealt then.
    void SetUp() override {
        SampleStageTest::SetUp();
        useScreen();
        // An earlier test may have left card settings of its own: the stage
        // deals its hand from the bundle's, read when none are set.
        CardManager::getInstance()->setSettings({});
        CardManager::getInstance()->resetCollection();
        controller = GVFocusController::getInstance();
        // A fatal failure inside a helper ends just the helper. The wrapper makes it end SetUp()
        // too, before the stage is used below.
        ASSERT_NO_FATAL_FAILURE(enterStage(40));
        ASSERT_NE(stage->getLayerEntities(), nullptr);
        button = stage->getLayerGUI()->getNextWaveButton();
        ASSERT_NE(button, nullptr);
    }
    // The dialogue system and the collection outlive a single test, so both are cleared here and
    // cards owned in one test do not count as owned in the next.
    void TearDown() override {
        DialogueSystem::destroyInstance();
        CardManager::getInstance()->resetCollection();
        leaveStage();
        controller->reset();
        SampleStageTest::TearDown();
    }
    // Looks the pop-up up afresh on each call and returns null when none is open, so tests also
    // use it to see that an announcement has not come or has gone.
    NewCardScreenPopup* cardPopup() const {
        return dynamic_cast<NewCardScreenPopup*>(
            stage->getLayerGUI()->getChildByName(NewCardScreenPopup::kName));
    }
    // Taps the announcement once its opening has played and runs the frames
    // until it has closed.
    void closeAnnouncement(NewCardScreenPopup* popup) {
        // The wait is limited to 600 frames, so a pop-up that does not become ready fails the
        // check below and does not hang the test.
        for (int i = 0; i < 600 && !popup->isReady(); ++i) frames(1);
        ASSERT_TRUE(popup->isReady());
        popup->onCoverTouch(nullptr);
        frames(20);
    }
    // Puts the card into the collection at level 1 and bought once, which is enough for a launch
    // to treat it as known.
    void own(const std::string& card) {
        CardManager::getInstance()->load(
            ValueMap{{"cards", Value(ValueMap{{card, Value(ValueMap{{"level", Value(1)}, {"purchased", Value(1)}})}})}});
    }

    ButtonNextWave* button = nullptr;
    GVFocusController* controller = nullptr;
};

TEST_F(SampleRhythmTest, APreWaveDialogueThenItsCardHoldTheNextWaveButtonUntilThePopupCloses) {
    // The key names the coming wave. No wave has been launched yet, so the build phase ahead of
    // wave 1 reads "pre_wave1".
    stage->setLevelDialogues(
        ValueMap{{"pre_wave1", Value(ValueVector{Value(ValueMap{{"text", Value("HELLO")}})})}});
    // The card announced is one the hand holds, so it flashes there after.
    const GVRetainedList<GVPowerCard> hand = stage->getLayerGUI()->getPowerController()->getCards();
    // Two different cards are needed: the first is announced, and the last serves to show that
    // other cards do not flash.
    ASSERT_GE(hand.size(), 2u);
    const std::string card = hand.front()->getPowerId();
    ASSERT_NE(hand.back()->getPowerId(), card);
    stage->setNewCardsData(ValueMap{{"pre_wave1", Value(card)}});
    // Entering the stage may already have shown a banner, so the checks compare with this count
    // and not with zero.
    const int banners = stage->getLayerGUI()->getBuildBannersShown();
    stage->showPreWave();
    EXPECT_TRUE(stage->isPreWave());
    EXPECT_EQ(stage->getLayerGUI()->getBuildBannersShown(), banners + 1)
        << "the build banner plays as the build phase starts, under the dialogue";
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(DialogueSystem::getInstance()->isActive());
    // No "pre_wave1_delay": the dialogue starts at once.
    EXPECT_NE(DialogueSystem::getInstance()->getCover(), nullptr);
    EXPECT_EQ(cardPopup(), nullptr);

    // Closing the dialogue is what lets the announcement follow; until then cardPopup() gives
    // null.
    DialogueSystem::getInstance()->hide();
    frames(30);
    NewCardScreenPopup* popup = cardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getAnnouncedName(), card);
    // The stage waits under the announcement: play paused, no next wave.
    frames(30);
    EXPECT_FALSE(stage->isPlaying());
    EXPECT_TRUE(stage->isMenuShown());
    EXPECT_FALSE(button->isEnabled());

    // The pop-up is asked for its parent after it has left the HUD, so it is retained here and
    // released after that check.
    popup->retain();
    closeAnnouncement(popup);
    // The name callback brought the next-wave button back; the banner
    // played once.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(stage->getLayerGUI()->getBuildBannersShown(), banners + 1);
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_FALSE(stage->isMenuShown());
    // A card may have no flash sprite yet, and that counts as not flashing.
    const auto flashing = [](GVPowerCard* held) {
        return held->getFlashSprite() != nullptr && held->getFlashSprite()->isVisible();
    };
    EXPECT_FALSE(flashing(hand.front())) << "the card flashes only 0.6 s after the callback";
    frames(30);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    EXPECT_EQ(cardPopup(), nullptr);
    frames(10);
    EXPECT_TRUE(flashing(hand.front())) << "the announced card flashes in the hand";
    // A few frames in, the strong flash holds full white (the light one
    // would hold 230).
    EXPECT_EQ(hand.front()->getFlashSprite()->getOpacity(), 255);
    EXPECT_FALSE(flashing(hand.back()));
}

TEST_F(SampleRhythmTest, ALaunchCardPausesPlayUntilItsPopupClosesUnlessAlreadyOwned) {
    // The owned pass comes first and clears the collection at its end, so the card is new again in
    // the second pass.
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "new");
        if (owned) own("tactic_new");
        // The key carries the number of the wave about to start. The first pass launches wave 1,
        // so the second one sets "launch_wave2".
        stage->setNewCardsData(
            ValueMap{{"launch_wave" + std::to_string(stage->getCurrentWaveNumber() + 1),
                      Value("tactic_new")}});
        // Starts from a context other than "idle", so that the check after the launch shows a real
        // change.
        controller->setRootView("wave_flag", stage, nullptr, false);
        stage->launchNextWave();
        EXPECT_FALSE(stage->isPreWave());
        EXPECT_EQ(controller->getCurrentContext(), "idle");
        if (owned) {
            EXPECT_FALSE(stage->isDialogueShowing());
            // A new card's pop-up is up after 40 + 60 frames in the other pass, so 120 frames
            // without one mean that none is coming.
            frames(120);
            EXPECT_EQ(cardPopup(), nullptr);
            EXPECT_TRUE(stage->isPlaying());
            CardManager::getInstance()->resetCollection();
            continue;
        }
        // The stage counts as showing a dialogue from the launch until the pop-up opens. Play
        // stops within the first 40 frames, and the pop-up comes later.
        EXPECT_TRUE(stage->isDialogueShowing());
        frames(40);
        EXPECT_FALSE(stage->isPlaying());
        EXPECT_EQ(cardPopup(), nullptr);
        frames(60);
        NewCardScreenPopup* popup = cardPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(stage->isDialogueShowing());
        // Sets the context the announcement would run in, so the last check shows that closing it
        // leads back to "idle".
        controller->setRootView("notification", stage, nullptr, false);
        closeAnnouncement(popup);
        EXPECT_TRUE(stage->isPlaying());
        EXPECT_EQ(controller->getCurrentContext(), "idle");
    }
}

TEST_F(SampleRhythmTest, ALaunchFollowsTheRunningWaveAndAnEmptyLevelOnlySwitchesPhases) {
    std::vector<std::string> phases;
    engine::EventDispatcher* events = stage->getEventDispatcher();
    // Both listeners hold the phase list by reference, so they are removed at the end of the test,
    // before the list goes out of scope.
    auto* build = events->addCustomEventListener(
        "on_build", [&phases](engine::EventCustom*) { phases.push_back("on_build"); });
    auto* fight = events->addCustomEventListener(
        "on_fight", [&phases](engine::EventCustom*) { phases.push_back("on_fight"); });
    stage->launchNextWave();
    EXPECT_EQ(stage->getCurrentWaveNumber(), 1);
    stage->showPreWave();
    EXPECT_TRUE(stage->isPreWave());
    // Without a dialogue or a card for this wave nothing holds the button, so it is usable as soon
    // as the build phase starts.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(DialogueSystem::getInstance()->isActive());
    stage->launchNextWave();
    EXPECT_EQ(stage->getCurrentWaveNumber(), 2);
    // The list checks number and order at once: a phase announced twice, or one left out, would
    // change it.
    EXPECT_EQ(phases, (std::vector<std::string>{"on_fight", "on_build", "on_fight"}));
    EXPECT_EQ(cardPopup(), nullptr);
    events->removeEventListener(build);
    events->removeEventListener(fight);
}

TEST_F(SampleRhythmTest, KeepingAPointOnScreenPansUntilItIsTheMarginInside) {
    // The stage's camera starts at its lower-left limit: it can pan right
    // and up, which brings points near the right and top edges inward.
    struct Case {
        const char* name;
        Vec2 onScreen;
        Vec2 after;
    };
    const engine::Size screen = stage->getContentSize();
    // The order matters: the first case does not move the camera, so the second still starts at
    // the lower-left limit. There the corner point moves 30 to the left and 35 down, from 10 and 5
    // inside the edges to 40 on both.
    const Case cases[] = {
        {"well inside stays", Vec2(534, 300), Vec2(534, 300)},
        {"near the top-right corner comes 40 in", Vec2(screen.width - 10, screen.height - 5),
         Vec2(screen.width - 40, screen.height - 40)},
    };
    engine::Layer* world = stage->getWorldContainer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // keepPointOnScreen() takes a point of the world, so the screen position is converted
        // first. Converting the same point back after the pan tells where it now appears.
        const Vec2 point = world->convertToNodeSpace(c.onScreen);
        stage->keepPointOnScreen(40, point.x, point.y);
        frames(60);
        const Vec2 shown = world->convertToWorldSpace(point);
        EXPECT_NEAR(shown.x, c.after.x, 0.5f);
        EXPECT_NEAR(shown.y, c.after.y, 0.5f);
    }
}

}  // namespace
