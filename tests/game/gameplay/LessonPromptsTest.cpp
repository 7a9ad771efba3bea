#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/EventKeyboard.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/GameTutorial.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/gameplay/LessonStageFixture.h"
#include "tests/support/VirtualPad.h"

namespace {

using engine::Vec2;

// Prompt places on the 1068 x 600 window.
const Vec2 kBottomRight(801, 150);
const Vec2 kMiddleRight(801, 300);

// The lessons' stage played with a game controller plugged in: the
// lessons' prompts show what to press on it.
class LessonPromptTest : public gameplay_test::LessonStageFixture {
protected:
    void SetUp() override {
        LessonStageFixture::SetUp();
        ASSERT_TRUE(pad.attach()) << test::VirtualPad::error();
    }
    void TearDown() override {
        pad.detach();
        LessonStageFixture::TearDown();
    }
    engine::Node* gamepad() const { return tutorial->getGamepadPrompt(); }
    bool anyPromptShown() const {
        return gamepad()->isVisible() || tutorial->getRemotePrompt()->isVisible();
    }
    std::string lastAnimation() const {
        const std::vector<std::string>& names = tutorial->getPromptAnimations();
        return names.empty() ? "" : names.back();
    }
    // From the first tower to the pointer lesson's first prompt, with the
    // hooks of `playThroughTheExitLesson`. Wrap in ASSERT_NO_FATAL_FAILURE.
    void playToThePointerLesson(const std::function<void()>& callSecondWave = nullptr,
                                const std::function<void()>& atSniperLesson = nullptr) {
        ASSERT_NO_FATAL_FAILURE(playThroughTheExitLesson(callSecondWave, atSniperLesson));
        ASSERT_NO_FATAL_FAILURE(useTheSnipersAbility());
        ASSERT_TRUE(reachStep(90, 15)) << "step " << tutorial->getStep();
        ASSERT_TRUE(playUntil(4, [] { return DialogueSystem::getInstance()->isActive(); }))
            << "no dialogue";
        ASSERT_TRUE(readDialogue(3)) << "the dialogue stays";
        ASSERT_TRUE(playUntil(2, [&] {
            return tutorial->getWaitingFor() == "waiting pointer mode";
        })) << tutorial->getWaitingFor();
    }

    test::VirtualPad pad;
};

// Each step, half a second in, shows its prompt at its place and waits for
// its input; a wave called during the pointer lesson ends it, and the
// lessons go on to the keg as from the wave-call step.
TEST_F(LessonPromptTest, EachStepShowsItsPromptAndEachWaveCallMovesThemOn) {
    struct Seen {
        std::string animation;  // empty: no prompt shows
        Vec2 place;
        std::string waitingFor;
        std::string targetCard;
    };
    std::map<int, Seen> seen;  // the first time each step is seen
    int lastStep = 0, frames = 0;
    eachFrame = [&] {
        const int step = tutorial->getStep();
        frames = step == lastStep ? frames + 1 : 0;
        lastStep = step;
        if (frames != 33 || seen.count(step) != 0) return;
        seen[step] = {anyPromptShown() ? lastAnimation() : "", gamepad()->getPosition(),
                      tutorial->getWaitingFor(), tutorial->getTargetCard()};
    };

    // Pressed at the first lesson, X calls no wave.
    ASSERT_TRUE(
        playUntil(5, [this] { return tutorial->getStep() == 1 && gamepad()->isVisible(); }));
    pad.press(SDL_CONTROLLER_BUTTON_X);
    advance(0.6f);
    EXPECT_EQ(tutorial->getWaitingFor(), "waiting card click") << "not a wave-call step";

    // At the second-wave lesson the call takes two presses of A or X; B
    // (which opens the pause menu, closed again with B) calls none.
    const auto twoPresses = [&] {
        ASSERT_TRUE(playUntil(
            3, [this] { return tooltipShown() == "TUTORIAL_INGAME_TAP_NEXT_WAVE_TOOLTIP"; }));
        ASSERT_EQ(tutorial->getWaitingFor(), "waiting click");
        pad.press(SDL_CONTROLLER_BUTTON_B);
        advance(0.6f);
        EXPECT_EQ(tutorial->getWaitingFor(), "waiting click") << "B does not call waves";
        pad.press(SDL_CONTROLLER_BUTTON_B);
        ASSERT_TRUE(playUntil(1, [this] { return stage->isPlaying(); })) << "the pause menu stays";
        pad.press(SDL_CONTROLLER_BUTTON_A);
        EXPECT_EQ(tutorial->getWaitingFor(), "waiting second click");
        advance(0.6f);
        EXPECT_TRUE(gamepad()->isVisible());
        pad.press(SDL_CONTROLLER_BUTTON_X);
        EXPECT_EQ(tutorial->getWaitingFor(), "");
        advance(0.4f);
        EXPECT_FALSE(gamepad()->isVisible());
        if (stage->isPreWave()) {
            ASSERT_TRUE(callWave()) << "the second wave is not called";
        }
    };
    ASSERT_NO_FATAL_FAILURE(playToThePointerLesson(twoPresses));

    const struct {
        int step;
        const char* animation;
        Vec2 place;
        const char* waitingFor;
        const char* targetCard;
    } cases[] = {
        {1, "TocuhLArrow", kBottomRight, "waiting card click", "tower_machinegunner"},
        {16, "touchA", kBottomRight, "", ""},
        {2, "touchX", kMiddleRight, "", ""},
        {4, "touchShoulder", kBottomRight, "waiting rally", ""},
        {5, "", {}, "", ""},
        {7, "touchArrowUp", kBottomRight, "waiting card click", "tower_sniper"},
        {8, "touchX", kMiddleRight, "waiting click", ""},
        {3, "TocuhLArrow", kBottomRight, "waiting card click", "tactic_misfits"},
        {15, "", {}, "waiting dialog ends", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(seen.count(c.step), 1u);
        const Seen& s = seen[c.step];
        EXPECT_EQ(s.waitingFor, c.waitingFor);
        EXPECT_EQ(s.targetCard, c.targetCard);
        EXPECT_EQ(s.animation, c.animation);
        if (*c.animation != 0) {
            EXPECT_EQ(s.place, c.place);
        }
    }
    eachFrame = nullptr;

    ASSERT_TRUE(callWave()) << "the third wave is not called";
    EXPECT_EQ(tutorial->getStep(), 13);
    EXPECT_EQ(tutorial->getWaitingFor(), "");
    advance(0.5f);
    EXPECT_FALSE(anyPromptShown());
    EXPECT_TRUE(reachStep(5.5f, 14)) << "step " << tutorial->getStep();
}

// Unplugged while a prompt plays, the controller's prompt goes within half
// a second.
TEST_F(LessonPromptTest, ADisconnectHidesAPlayingPromptWithinHalfASecond) {
    ASSERT_TRUE(
        playUntil(5, [this] { return tutorial->getStep() == 1 && gamepad()->isVisible(); }));
    pad.detach();
    advance(0.5f);
    EXPECT_FALSE(anyPromptShown());
}

// At the sniper lesson the card is focused, then clicked, each with its own
// prompt. The pointer and zoom lesson then runs as its prompts ask, the
// options screen in the middle bringing the zoom prompt back, and leads
// back to the wave call. In the five seconds before the keg lesson any card
// is played where it falls, and the keg played there ends the lessons.
TEST_F(LessonPromptTest, TheCardAndPointerLessonsFollowThePadAndAnEarlyKegEndsTheLessons) {
    const auto focusTheSniper = [&] {
        advance(0.6f);
        key(engine::EventKeyboard::KeyCode::KEY_TAB);
        advance(0.6f);
        ASSERT_EQ(focus->getCurrentContext(), "hud");
        EXPECT_EQ(lesson->getFocusedCardId(), "tower_machinegunner");
        EXPECT_EQ(tutorial->getWaitingFor(), "waiting card focus") << "not the lesson's card";
        EXPECT_EQ(lastAnimation(), "SwipeL");
        key(engine::EventKeyboard::KeyCode::KEY_ARROW_RIGHT);
        ASSERT_EQ(lesson->getFocusedCardId(), "tower_sniper");
        EXPECT_EQ(tutorial->getWaitingFor(), "waiting card click");
        EXPECT_EQ(lastAnimation(), "touchA");
        EXPECT_EQ(focus->getCurrentContext(), "tutorial_ok");
        pad.press(SDL_CONTROLLER_BUTTON_A);
        ASSERT_EQ(focus->getCurrentContext(), "power");
        advance(0.6f);
        EXPECT_EQ(tutorial->getWaitingFor(), "waiting move");
        // Back out; the card is then dragged by touch.
        pad.press(SDL_CONTROLLER_BUTTON_B);
        advance(0.3f);
    };
    ASSERT_NO_FATAL_FAILURE(playToThePointerLesson(nullptr, focusTheSniper));
    const float startScale = lesson->getCameraScale();
    EXPECT_EQ(tooltipShown(), "JOYSTICK_TUTORIAL_ENTER_POINTER");
    EXPECT_EQ(lastAnimation(), "touchL3");

    // The pointer, taken, moved more than a quarter of the window's height.
    pad.press(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    ASSERT_TRUE(playUntil(1, [&] { return tutorial->getWaitingFor() == "waiting pointer move"; }))
        << tutorial->getWaitingFor();
    const Vec2 start = lesson->getCursorPoint();
    const float quarter = director->getWinSize().height / 4;
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    float movedAtChange = -1;
    ASSERT_TRUE(playUntil(4, [&] {
        if (tutorial->getWaitingFor() != "waiting idle") return false;
        movedAtChange = lesson->getCursorPoint().distance(start);
        return true;
    })) << tutorial->getWaitingFor();
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_GT(movedAtChange, quarter) << "a quarter of the height is not enough";
    pad.press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(playUntil(1, [&] { return tutorial->getWaitingFor() == "waiting for zoom thumb"; }))
        << tutorial->getWaitingFor();
    EXPECT_EQ(lastAnimation(), "Touchzoom");

    // Back from the options screen: the zoom prompt again once idle.
    pad.press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(playUntil(1, [&] { return focus->getCurrentContext() == "pause"; }))
        << focus->getCurrentContext();
    pad.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(tutorial->getWaitingFor(), "waiting idle");
    ASSERT_TRUE(playUntil(1, [&] { return tutorial->getWaitingFor() == "waiting for zoom thumb"; }))
        << tutorial->getWaitingFor();
    EXPECT_EQ(lastAnimation(), "Touchzoom");

    // Zoomed by more than half of the camera's range.
    const float half = (lesson->getMaxCameraScale() - lesson->getMinCameraScale()) / 2;
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    float zoomedAtChange = -1;
    ASSERT_TRUE(playUntil(4, [&] {
        if (tutorial->getWaitingFor() != "waiting back") return false;
        zoomedAtChange = std::abs(lesson->getCameraScale() - startScale);
        return true;
    })) << tutorial->getWaitingFor();
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    EXPECT_GT(zoomedAtChange, half) << "half of the range is not enough";
    EXPECT_TRUE(tutorial->isWaitingBackOrIdle());
    // The lesson ends at the next look, half a second on; the wave call's
    // own prompt comes at the look after it.
    ASSERT_TRUE(reachStep(1, 12)) << tutorial->getWaitingFor();
    EXPECT_FALSE(anyPromptShown());
    EXPECT_EQ(tooltipShown(), "TUTORIAL_INGAME_TAP_NEXT_WAVE_TOOLTIP");
    EXPECT_EQ(focus->getCurrentContext(), "tutorial_next_wave");

    ASSERT_TRUE(callWave()) << "the third wave is not called";
    ASSERT_EQ(tutorial->getStep(), 13);
    // A tactic is paid in oil.
    const int oil = stage->getOil();
    dragCard("tactic_misfits", {tutorial->getTacticTarget()});
    EXPECT_EQ(stage->getOil(), oil - card("tactic_misfits")->getCost()) << "the tactic is refused";
    EXPECT_TRUE(tutorial->isActive()) << "another card at step 13";
    const Vec2 away = GameTutorial::rallyTarget();
    ASSERT_GT(away.distance(GameTutorial::kegTarget()), GameTutorial::kDropRadius);
    dragCard("card_tactic_explosivekeg", {away});
    EXPECT_FALSE(tutorial->isActive());
    EXPECT_EQ(tutorial->getStep(), 0);
    EXPECT_EQ(decalsNear("confirm_feedback", away, 2.0f), 1) << "played where it fell";
    EXPECT_EQ(decalsNear("confirm_feedback", GameTutorial::kegTarget(), GameTutorial::kDropRadius),
              0);
}

}  // namespace
