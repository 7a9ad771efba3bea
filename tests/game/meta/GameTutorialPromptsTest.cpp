#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "game/meta/GameTutorial.h"
#include "tests/game/meta/FakeTutorialStage.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using engine::Vec2;
using tutorial_test::FakeTutorialStage;

// Prompt places on the 1068 x 600 window.
const Vec2 kBottomRight(801, 150);
const Vec2 kMiddleRight(801, 300);

// The tutorial on a recording stage with a controller connected, time
// (and with it the half-second update) moved by hand.
// A stand-in stage: the remote's variant needs platform code 2, never set on the desktop.
class TutorialPromptTest : public test::FocusTest {
protected:
    void SetUp() override {
        FocusTest::SetUp();
        // The places below are on the 1068 x 600 window; a launch of the
        // game earlier in the process may have left its view on another
        // shape of screen.
        engine::GLView* view = director->getOpenGLView();
        keptDesign = view->getDesignResolutionSize();
        keptPolicy = view->getResolutionPolicy();
        view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
        runRootInScene();
        stage = std::make_unique<FakeTutorialStage>(root);
        stage->controller = true;
        tutorial = GameTutorial::getInstance();
        tutorial->reset();
        tutorial->setStage(stage.get());
        tutorial->initTutorial();
        tutorial->startTutorial();
    }
    void TearDown() override {
        stage.reset();
        director->getOpenGLView()->setDesignResolutionSize(keptDesign.width, keptDesign.height, keptPolicy);
        FocusTest::TearDown();
    }
    void advance(float seconds) {
        const long ticks = std::lround(seconds * 60);
        for (long i = 0; i < ticks; ++i) {
            director->getScheduler()->update(seconds / static_cast<float>(ticks));
            if (eachTick) eachTick();
        }
    }
    void playUntil(int step) {
        tutorial_test::playUntil(step, [this](float s) { advance(s); });
        advance(0.55f);
    }
    engine::Node* gamepad() const { return tutorial->getGamepadPrompt(); }
    bool anyPromptShown() const {
        return gamepad()->isVisible() || tutorial->getRemotePrompt()->isVisible();
    }
    std::string lastAnimation() const {
        return stage->animations.empty() ? "" : stage->animations.back();
    }

    std::unique_ptr<FakeTutorialStage> stage;
    GameTutorial* tutorial = nullptr;
    std::function<void()> eachTick;
    engine::Size keptDesign;
    engine::GLView::ResolutionPolicy keptPolicy = engine::GLView::ResolutionPolicy::SHOW_ALL;
};

TEST_F(TutorialPromptTest, TheRemoteFallsBackToTheControllerListAndSkipsWhatItLacks) {
    playUntil(1);
    stage->onlyRemote = true;
    stage->animations.clear();
    tutorial->showInputPrompt("click", "", "mr");
    EXPECT_EQ(stage->animations, std::vector<std::string>{"TouchPad"});
    EXPECT_TRUE(tutorial->getRemotePrompt()->isVisible());
    EXPECT_EQ(tutorial->getRemotePrompt()->getPosition(), kMiddleRight);

    // Nothing the remote has: it stays as it was, stopped.
    tutorial->showInputPrompt("dp left,button x", "", "default");
    EXPECT_EQ(stage->animations.size(), 1u);
    EXPECT_EQ(tutorial->getRemotePrompt()->getPosition(), kBottomRight);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(
                  tutorial->getRemotePrompt()),
              0u);
}

}  // namespace
