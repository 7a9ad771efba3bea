#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Scheduler.h"
#include "game/meta/DragLineAction.h"
#include "game/meta/GameTutorial.h"
#include "tests/game/meta/FakeTutorialStage.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using engine::Vec2;
using tutorial_test::FakeTutorialStage;

const char* const kPressed = "tutorial_hand_0002.png";
const char* const kRaised = "tutorial_hand_0001.png";

// The tutorial on a recording stage, in a running scene, time moved by hand.
class GameTutorialTest : public test::FocusTest {
protected:
    void SetUp() override {
        FocusTest::SetUp();
        runRootInScene();
        stage = std::make_unique<FakeTutorialStage>(root);
        tutorial = GameTutorial::getInstance();
        tutorial->reset();
        tutorial->setStage(stage.get());
        tutorial->initTutorial();
    }
    void TearDown() override {
        stage.reset();
        FocusTest::TearDown();
    }
    // Whole ticks of about 1/60 s that add up to `seconds`.
    void advance(float seconds, const std::function<void()>& eachTick = nullptr) {
        const long ticks = std::lround(seconds / kTick);
        for (long i = 0; i < ticks; ++i) {
            director->getScheduler()->update(seconds / static_cast<float>(ticks));
            if (eachTick) eachTick();
        }
    }
    void playUntil(int step) {
        tutorial_test::playUntil(step, [this](float s) { advance(s); });
    }
    int runningActions() const {
        return static_cast<int>(director->getActionManager()->getNumberOfRunningActionsInTarget(
            tutorial->getActionNode()));
    }

    static constexpr float kTick = 1.0f / 60.0f;
    std::unique_ptr<FakeTutorialStage> stage;
    GameTutorial* tutorial = nullptr;
};

TEST_F(GameTutorialTest, LessonsFollowTheirOrderToTheEnd) {
    struct Seen {
        int step;
        std::string gui;
        std::vector<std::string> usable;
    };
    // Each step as it began (its usable cards) and as it ended (the GUI
    // state it waited in).
    std::vector<Seen> seen;
    const auto sample = [&] {
        const int step = tutorial->getStep();
        if (!tutorial->isActive() || step == 0) return;
        if (!seen.empty() && seen.back().step == step) {
            seen.back().gui = stage->guiState;
            return;
        }
        std::vector<std::string> usable;
        for (const std::string& id : stage->cardIds) {
            if (stage->usable(id)) usable.push_back(id);
        }
        seen.push_back({step, stage->guiState, usable});
    };
    tutorial->startTutorial();
    tutorial_test::playUntil(-1, [&](float seconds) {
        sample();
        advance(seconds, sample);
    });
    EXPECT_FALSE(tutorial->isActive()) << "finished";

    std::vector<int> steps;
    for (const Seen& s : seen) steps.push_back(s.step);
    EXPECT_EQ(steps, (std::vector<int>{1, 16, 2, 4, 5, 7, 8, 3, 9, 16, 10, 16, 11, 12, 13, 14}));
    const auto at = [&](int step) {
        for (const Seen& s : seen) {
            if (s.step == step) return s;
        }
        return Seen{};
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(at(16).gui, "tutorial_wait_touch");
    EXPECT_EQ(at(2).gui, "tutorial_next_wave");
    EXPECT_EQ(at(4).gui, "tutorial_ok");
    EXPECT_EQ(at(5).usable, V{"card_epic_mad_marc"});
    EXPECT_EQ(at(11).usable, V{"card_epic_mad_marc"});
    EXPECT_EQ(at(13).usable, stage->cardIds);
    EXPECT_EQ(stage->slots["tactic_misfits"], 1);
    EXPECT_EQ(stage->slots["card_tactic_explosivekeg"], 2);
    for (const std::string& id : stage->cardIds) EXPECT_TRUE(stage->usable(id)) << id;
    EXPECT_TRUE(stage->playing);
    EXPECT_FALSE(tutorial->isBlockingPlay());
    // The camera brings in the tactic card's slot, the exit, the ability's
    // corner and the keg's target, in that order.
    const float width = director->getWinSize().width;
    EXPECT_EQ(stage->scrolls, (std::vector<Vec2>{Vec2(0.51f * width, 60), Vec2(1000, 420),
                                                 Vec2(260, 410), Vec2(229, 232)}));
}

TEST_F(GameTutorialTest, AWaveCallWithADialogueDueResetsTheCardsOnceAndWaits) {
    tutorial->startTutorial();
    playUntil(12);
    tutorial->postponeFight();
    tutorial->onFight();
    EXPECT_EQ(tutorial->getStep(), 12);
    const int slotChanges = stage->slotChanges;
    for (const std::string& id : stage->cardIds) EXPECT_TRUE(stage->usable(id)) << id;
    tutorial->onFightAfterDialogue();
    EXPECT_EQ(tutorial->getStep(), 13);
    EXPECT_EQ(stage->slotChanges, slotChanges) << "no second card reset";
}

TEST_F(GameTutorialTest, TheKegPlayedEarlyFinishesAtOnceAndLateMustHitItsTarget) {
    tutorial->startTutorial();
    playUntil(13);
    Vec2 anywhere(700, 100);
    EXPECT_TRUE(tutorial->onPlayCard(anywhere, "tactic_misfits"));
    EXPECT_TRUE(tutorial->isActive()) << "another card at step 13";
    EXPECT_TRUE(tutorial->onPlayCard(anywhere, "card_tactic_explosivekeg"));
    EXPECT_EQ(anywhere, Vec2(700, 100)) << "played where it fell";
    EXPECT_FALSE(tutorial->isActive());
    EXPECT_EQ(tutorial->getStep(), 0);
}

TEST_F(GameTutorialTest, TheDragDemonstrationMovesAtThreeHundredPointsASecond) {
    engine::Sprite* hand = tutorial->getHandSprite();
    ASSERT_NE(hand, nullptr);
    const Vec2 from(100, 60), to(700, 60);
    tutorial->loopDrag(from, to);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), from + Vec2(5, 10));
    EXPECT_EQ(tutorial->getHandFrame(), kPressed);
    advance(0.95f);
    EXPECT_EQ(hand->getPositionX(), 105) << "waits a second";
    advance(0.1f);
    EXPECT_TRUE(tutorial->getDragLine()->isVisible()) << "the line grows under the hand";
    advance(1.85f);
    EXPECT_LT(hand->getPositionX(), 705 - 1);
    EXPECT_EQ(tutorial->getHandFrame(), kPressed);
    advance(0.2f);
    EXPECT_NEAR(hand->getPositionX(), 705, 0.01) << "600 points in 2 s";
    EXPECT_EQ(tutorial->getHandFrame(), kRaised);
    EXPECT_FALSE(tutorial->getDragLine()->isVisible());
    advance(0.85f);
    EXPECT_EQ(tutorial->getHandFrame(), kRaised);
    advance(0.1f);
    EXPECT_EQ(hand->getPosition(), from + Vec2(5, 10)) << "starts over";
    EXPECT_EQ(tutorial->getHandFrame(), kPressed);
}

TEST_F(GameTutorialTest, TheDragLineGrowsTowardItsEndAndHidesWhenStopped) {
    engine::ClippingNode* line = tutorial->getDragLine();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isVisible());
    engine::Node* target = engine::Node::create();
    root->addChild(target);
    DragLineAction* action = DragLineAction::create(2.0f, 100, 100, 400, 500);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->clone(), nullptr);
    EXPECT_EQ(action->reverse(), nullptr);

    target->runAction(action);
    EXPECT_TRUE(line->isVisible());
    advance(1.0f);
    EXPECT_EQ(line->getPosition(), Vec2(100, 100));
    EXPECT_NEAR(line->getRotation(), -std::atan2(400.0f, 300.0f) * 57.29578f, 1e-3)
        << "pointing up and right";
    advance(1.1f);
    EXPECT_FALSE(line->isVisible()) << "hidden when the action stops at its end";

    // Taken off its node before the end, the action hides the line when it goes.
    target->runAction(DragLineAction::create(2.0f, 0, 0, 10, 10));
    EXPECT_TRUE(line->isVisible());
    target->stopAllActions();
    test::drainAutoreleasePool();
    EXPECT_FALSE(line->isVisible());
}

TEST_F(GameTutorialTest, TheTapLoopIsRaisedOneAndAHalfSecondsAndPressedHalfOne) {
    tutorial->callTouch();
    const struct {
        float after;
        const char* frame;
    } frames[] = {{1.45f, kRaised}, {0.1f, kPressed}, {0.35f, kPressed}, {0.15f, kRaised},
                  {1.4f, kRaised},  {0.1f, kPressed}};
    for (const auto& f : frames) {
        advance(f.after);
        EXPECT_EQ(tutorial->getHandFrame(), f.frame);
    }
}

TEST_F(GameTutorialTest, RestartingAHintNeverLeavesTwoLoops) {
    tutorial->startTutorial();
    playUntil(1);
    advance(1.0f);
    const int oneLoop = runningActions();
    ASSERT_GT(oneLoop, 0);
    tutorial->restartTapHint();
    tutorial->restartTapHint();
    EXPECT_EQ(runningActions(), 1) << "the tap loop alone";
    EXPECT_EQ(tutorial->getHandSprite()->getPosition(), GameTutorial::towerTarget() + Vec2(15, 0));
    tutorial->restartDragHint();
    tutorial->restartDragHint();
    EXPECT_EQ(runningActions(), 2) << "the drag and its line";
    advance(3.5f);
    EXPECT_EQ(runningActions(), 2);
}

TEST_F(GameTutorialTest, TheAbilityLessonSkipsASniperThatIsGone) {
    tutorial->startTutorial();
    playUntil(10);
    stage->sniperStands = false;
    tutorial->callAbility({300, 400});
    EXPECT_EQ(tutorial->getStep(), 11) << "no sniper: the lesson is skipped";
    EXPECT_FALSE(tutorial->isBlockingPlay());

    // A sniper sold while the lesson waits for its ability ends the lesson.
    tutorial->reset();
    tutorial->initTutorial();
    tutorial->startTutorial();
    stage->sniperStands = true;
    playUntil(10);
    tutorial->callAbility({300, 400});
    EXPECT_TRUE(tutorial->isBlockingPlay());
    EXPECT_FALSE(stage->playing);
    advance(1.8f);
    ASSERT_EQ(tutorial->getStep(), 16);
    stage->sniperStands = false;
    advance(0.6f);
    EXPECT_EQ(tutorial->getStep(), 11);
    EXPECT_FALSE(tutorial->isBlockingPlay());
    EXPECT_TRUE(stage->playing);
    EXPECT_FALSE(stage->sniperReady);
}

TEST_F(GameTutorialTest, TheEnemyArrivingDuringTheExitLessonWaitsForItsEnd) {
    tutorial->startTutorial();
    playUntil(9);
    tutorial->callAbility({300, 400});
    EXPECT_EQ(tutorial->getStep(), 9);
    playUntil(10);
    // The ability lesson started as soon as the exit lesson ended.
    EXPECT_TRUE(tutorial->isBlockingPlay());
    advance(1.8f);
    EXPECT_EQ(stage->tooltips.back(), "TUTORIAL_INGAME_POWER_TOOLTIP_1");
}

TEST_F(GameTutorialTest, OutsideItsStageTheTutorialAnswersEveryCallNeutrally) {
    tutorial->reset();
    Vec2 p(1, 2);
    EXPECT_TRUE(tutorial->onPlayCard(p, "tower_machinegunner"));
    EXPECT_TRUE(tutorial->onRally(p));
    EXPECT_EQ(p, Vec2(1, 2));
    tutorial->onFight();
    tutorial->onDefense();
    tutorial->callAbility(p);
    tutorial->continueTutorial();
    EXPECT_EQ(tutorial->getStep(), 0);
    EXPECT_FALSE(tutorial->isActive());
    EXPECT_FALSE(tutorial->pauseTutorial());
    EXPECT_FALSE(tutorial->resumeTutorial());
}

}  // namespace
