#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/Scheduler.h"
#include "game/meta/GameTutorial.h"
#include "tests/game/meta/FakeTutorialStage.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using engine::Vec2;
using tutorial_test::FakeTutorialStage;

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

    static constexpr float kTick = 1.0f / 60.0f;
    std::unique_ptr<FakeTutorialStage> stage;
    GameTutorial* tutorial = nullptr;
};

// A stand-in stage: the lessons' own opens no tower menu to sell a sniper before the wave call.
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

// With no stage of its own the tutorial answers every call neutrally.
class GameTutorialWithoutStageTest : public test::FocusTest {};

TEST_F(GameTutorialWithoutStageTest, OutsideItsStageTheTutorialAnswersEveryCallNeutrally) {
    GameTutorial* tutorial = GameTutorial::getInstance();
    tutorial->setStage(nullptr);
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
