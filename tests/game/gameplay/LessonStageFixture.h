#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Touch.h"
#include "game/core/GVGameplayActions.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/units/GVUnit.h"
#include "tests/game/NextWaveCall.h"
#include "tests/game/gameplay/GameplayTestSupport.h"
#include "tests/game/gameplay/PopUps.h"
#include "tests/game/gameplay/TapSupport.h"

namespace gameplay_test {

// The campaign's first stage, whose data marks it the lessons' stage: the
// stage starts the lessons itself, and the tests play them through the
// stage's own cards, cover and touches.
class LessonStageFixture : public SampleStageTest {
protected:
    using Vec2 = engine::Vec2;
    using Code = engine::EventTouch::EventCode;

    // A finger as the window keeps one, on the heap: a layer that holds a
    // touch past its end keeps its own reference, and no later finger
    // takes its place.
    class Finger {
    public:
        Finger() : touch_(new engine::Touch()) {}
        ~Finger() { touch_->release(); }
        Finger(const Finger&) = delete;
        Finger& operator=(const Finger&) = delete;
        operator engine::Touch&() { return *touch_; }

    private:
        engine::Touch* touch_;
    };

    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        useScreen();
        focus = GVFocusController::getInstance();
        focus->reset();
        tutorial = GameTutorial::getInstance();
        // An earlier test may have left card settings or a collection of its
        // own: the stage deals the lessons' hand from the bundle's, read when
        // none are set.
        CardManager::getInstance()->setSettings({});
        CardManager::getInstance()->resetCollection();
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("wasteland", 1, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(1);
        ASSERT_TRUE(stage->isTutorial());
        ASSERT_TRUE(tutorial->isActive()) << "the stage starts the lessons";
        lesson = dynamic_cast<GVGameplayTutorialStage*>(tutorial->getStage());
        ASSERT_NE(lesson, nullptr);
        hand = stage->getLayerGUI()->getPowerController();
        ASSERT_NE(hand, nullptr);
    }
    void TearDown() override {
        focus->reset();
        focus->queueDetach();
        focus->update(0.0f);
        SampleStageTest::TearDown();
    }
    // A key pressed and let go, as the window sends it.
    void key(engine::EventKeyboard::KeyCode code) {
        engine::EventKeyboard down(code, true);
        director->getEventDispatcher()->dispatchEvent(&down);
        engine::EventKeyboard up(code, false);
        director->getEventDispatcher()->dispatchEvent(&up);
        frame();
    }

    // Frames until `done` holds, at most `seconds` of them; the stage's
    // tips and new-enemy pop-ups are closed as a player closes them.
    bool playUntil(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            closePopUps(stage);
            frame();
        }
        return done();
    }
    void advance(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            closePopUps(stage);
            frame();
        }
    }
    void frame() {
        frames(1);
        if (eachFrame) eachFrame();
    }
    void tap(const Vec2& world) {
        Finger finger;
        sendTouch(director, finger, Code::BEGAN, world);
        sendTouch(director, finger, Code::ENDED, world);
        frames(1);
        if (eachFrame) eachFrame();
    }

    Vec2 mapToWorld(const Vec2& mapPoint) const {
        return stage->getLayerEntities()->convertToWorldSpace(mapPoint);
    }
    static Vec2 worldOf(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    GVPowerCard* card(const char* id) const { return hand->findCard(id); }

    // A finger on the card, moved in ten frames to each map point in turn
    // (each shifted by the card's drag offset where it ends, so that the
    // card's target is the point) and lifted on the last; `atEach` runs at
    // each point.
    void dragCard(const char* id, const std::vector<Vec2>& mapPoints,
                  const std::function<void(size_t)>& atEach = nullptr) {
        GVPowerCard* dragged = card(id);
        ASSERT_NE(dragged, nullptr) << id;
        Finger finger;
        Vec2 at = worldOf(dragged);
        sendTouch(director, finger, Code::BEGAN, at);
        frame();
        const auto moveTo = [&](const Vec2& to, int steps) {
            const Vec2 from = at;
            for (int i = 1; i <= steps; ++i) {
                at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
                sendTouch(director, finger, Code::MOVED, at);
                frame();
            }
        };
        for (size_t n = 0; n < mapPoints.size(); ++n) {
            moveTo(mapToWorld(mapPoints[n] + dragged->getDragOffset()), 10);
            // The offset shrinks near the screen's bottom: once more with
            // the offset where the finger is now.
            moveTo(mapToWorld(mapPoints[n] + dragged->getDragOffset()), 1);
            if (atEach) atEach(n);
        }
        sendTouch(director, finger, Code::ENDED, at);
        frame();
    }
    int towersOf(const char* cardKey, const Vec2& mapPoint, float within) const {
        int count = 0;
        for (GVTower* tower : stage->getLayerEntities()->getTowers()) {
            if (tower->getCardKey() == cardKey &&
                tower->getRangeCenter().distance(mapPoint) < within)
                ++count;
        }
        return count;
    }
    // The lessons' tooltip on the HUD, by its text's key; empty when none
    // shows.
    std::string tooltipShown() const {
        for (engine::Node* child : stage->getLayerGUI()->getChildren()) {
            auto* tip = dynamic_cast<GVUITooltip*>(child);
            if (tip != nullptr && tip->isVisible()) return tip->getName();
        }
        return "";
    }
    bool coverShown() const {
        for (engine::Node* child : stage->getLayerGUI()->getChildren()) {
            if (dynamic_cast<QMCoverLayerTutorial*>(child) != nullptr) return true;
        }
        return false;
    }
    // The first lesson's card dropped on its circle: the junk tooltips.
    void buildFirstTower() {
        ASSERT_TRUE(playLessonsUntil([this] { return tutorial->getStep() == 16; }))
            << failedLesson << ", step " << tutorial->getStep();
    }
    // Taps the cover until the lessons leave their tap-to-continue step.
    bool tapThroughTooltips(int most) {
        for (int i = 0; i < most && tutorial->getStep() == 16; ++i) {
            advance(1.0f);
            tap(Vec2(534, 300));
        }
        return tutorial->getStep() != 16;
    }
    bool callWave() {
        const auto until = [this](float seconds, const std::function<bool()>& done) {
            return playUntil(seconds, done);
        };
        return test::callNextWave(stage, {until, [this](const Vec2& world) { tap(world); },
                                          [this](float seconds) { advance(seconds); }});
    }
    void dragFinger(const Vec2& fromMap, const Vec2& toMap) {
        Finger finger;
        const Vec2 from = mapToWorld(fromMap), to = mapToWorld(toMap);
        sendTouch(director, finger, Code::BEGAN, from);
        frame();
        for (int i = 1; i <= 20; ++i) {
            sendTouch(director, finger, Code::MOVED,
                      from + (to - from) * (static_cast<float>(i) / 20.0f));
            frame();
        }
        sendTouch(director, finger, Code::ENDED, to);
        frame();
    }

    // A mouse click as the window sends it: the pointer moves there, then
    // the button goes down and up, each half a finger first and a mouse
    // event after it.
    void click(const Vec2& world) {
        using Mouse = engine::EventMouse::MouseEventType;
        const auto mouse = [this](Mouse type, const Vec2& at) {
            engine::EventMouse event(type);
            event.setCursorPosition(at.x, at.y);
            director->getEventDispatcher()->dispatchEvent(&event);
        };
        Finger finger;
        mouse(Mouse::MOUSE_MOVE, world);
        frame();
        sendTouch(director, finger, Code::BEGAN, world);
        mouse(Mouse::MOUSE_DOWN, world);
        frame();
        sendTouch(director, finger, Code::ENDED, world);
        mouse(Mouse::MOUSE_UP, world);
        frame();
    }
    // Lines of a dialogue read with a tap each, once each has shown a second.
    bool readDialogue(int lines) {
        DialogueSystem* dialogue = DialogueSystem::getInstance();
        for (int tapped = 0; tapped < 3 * lines && dialogue->isActive(); ++tapped) {
            advance(1.0f);
            if (dialogue->isActive()) tap(Vec2(534, 300));
        }
        return !dialogue->isActive();
    }

    bool reachStep(float seconds, int step) {
        return playUntil(seconds, [&] { return tutorial->getStep() == step; });
    }
    // The lessons played as asked from the first tower to the end of the
    // exit lesson (step 10). Wrap in ASSERT_NO_FATAL_FAILURE.
    // `callSecondWave` calls the wave of the second-wave lesson in place of
    // two taps on the button; `atSniperLesson` runs once the sniper's card
    // may be played, before it is dragged.
    void playThroughTheExitLesson(const std::function<void()>& callSecondWave = nullptr,
                                  const std::function<void()>& atSniperLesson = nullptr) {
        secondWaveCall = callSecondWave;
        sniperLessonStart = atSniperLesson;
        ASSERT_TRUE(playLessonsUntil([&] { return tutorial->getStep() == 10; }))
            << failedLesson << ", step " << tutorial->getStep();
    }
    // The rat's arrival brings the ability lesson: its first tip tapped
    // away, then the sniper tapped. Wrap in ASSERT_NO_FATAL_FAILURE.
    void useTheSnipersAbility() {
        ASSERT_TRUE(playLessonsUntil([&] { return tutorial->getStep() == 11; }))
            << failedLesson << ", step " << tutorial->getStep();
    }
    int decalsNear(const char* name, const Vec2& mapPoint, float within) const {
        int count = 0;
        for (engine::Node* decal : stage->getStageLayer("decals")->getChildren()) {
            if (decal->getName() == name && decal->getPosition().distance(mapPoint) < within)
                ++count;
        }
        return count;
    }

    // Plays the lessons as asked, through the stage's own cards, buttons and
    // touches, one lesson after another until `reached` holds between two
    // of them; false when a lesson does not come or is refused, with the
    // lesson named in `failedLesson`. The lessons played are counted, so
    // that a later call goes on from there. `secondWaveCall` and
    // `sniperLessonStart`, when set, run in their lessons (see
    // `playThroughTheExitLesson`).
    bool playLessonsUntil(const std::function<bool()>& reached) {
        const auto reach = [&](float seconds, int step) {
            return playUntil(seconds, [&] { return tutorial->getStep() == step; });
        };
        // A hook's fatal failure ends its lesson.
        const auto hook = [](const std::function<void()>& run) {
            if (run) run();
            return !testing::Test::HasFatalFailure();
        };
        struct Lesson {
            const char* name;
            std::function<bool()> play;
        };
        const Lesson lessons[] = {
            {"the first tower's card is not freed",
             [&] { return playUntil(5, [this] { return card("tower_machinegunner")->isUsable(); }); }},
            // Near the circle: the drop snaps onto it.
            {"the first tower is refused",
             [&] {
                 dragCard("tower_machinegunner", {GameTutorial::towerTarget() + Vec2(3, -2)});
                 return tutorial->getStep() == 16;
             }},
            {"the junk tooltips stay", [&] { return tapThroughTooltips(6) && tutorial->getStep() == 2; }},
            // The player reads the wave call's tip before calling.
            {"the first wave is not called",
             [&] {
                 return playUntil(3, [this] { return tooltipShown() == "TUTORIAL_INGAME_TAP_NEXT_WAVE_TOOLTIP"; }) &&
                        callWave() && reach(4, 4);
             }},
            // A moment to take in the lesson, as for the tactic below.
            {"the hero's rally is refused",
             [&] {
                 GVUnit* hero = stage->getLayerEntities()->getHero();
                 if (hero == nullptr) return false;
                 advance(0.6f);
                 dragFinger(hero->getPosition() + Vec2(0, 15), GameTutorial::rallyTarget());
                 return reach(2, 5);
             }},
            {"no sniper lesson",
             [&] {
                 return playUntil(90, [&] { return tutorial->getStep() == 7 && card("tower_sniper")->isUsable(); }) &&
                        hook(sniperLessonStart);
             }},
            {"the sniper tower is refused",
             [&] {
                 dragCard("tower_sniper", {GameTutorial::sniperTarget()});
                 return reach(3, 8);
             }},
            {"the second wave is not called or no tactic lesson",
             [&] {
                 if (secondWaveCall) {
                     if (!hook(secondWaveCall)) return false;
                 } else if (!callWave()) {
                     return false;
                 }
                 return playUntil(8, [&] { return tutorial->getStep() == 3 && card("tactic_misfits")->isUsable(); });
             }},
            {"the tactic is refused",
             [&] {
                 advance(0.6f);
                 dragCard("tactic_misfits", {tutorial->getTacticTarget()});
                 return reach(2, 9);
             }},
            {"no exit tooltip", [&] { return reach(12, 16); }},
            {"the exit tooltips stay", [&] { return tapThroughTooltips(4) && tutorial->getStep() == 10; }},
            {"no ability lesson", [&] { return reach(60, 16); }},
            {"the ability lesson's first tip stays",
             [&] {
                 if (!playUntil(3, [&] { return tutorial->getWaitingFor().empty(); })) return false;
                 tap(Vec2(534, 300));
                 return playUntil(3, [&] { return tutorial->getWaitingFor() == "waiting sniper ability"; }) &&
                        lesson->getSniper() != nullptr;
             }},
            {"the ability is not used",
             [&] {
                 tap(mapToWorld(lesson->getSniper()->getPosition()));
                 return reach(2, 11);
             }},
            {"no wave-call lesson", [&] { return reach(90, 12); }},
            {"no dialogue, or it stays",
             [&] { return playUntil(4, [] { return DialogueSystem::getInstance()->isActive(); }) && readDialogue(3); }},
            {"the third wave is not called or no keg lesson",
             [&] {
                 return callWave() && playUntil(10, [&] {
                            return tutorial->getStep() == 14 && card("card_tactic_explosivekeg")->isUsable();
                        });
             }},
            {"the keg is refused",
             [&] {
                 dragCard("card_tactic_explosivekeg", {GameTutorial::kegTarget()});
                 return playUntil(2, [&] { return !tutorial->isActive(); });
             }},
        };
        failedLesson.clear();
        while (!reached()) {
            if (lessonsPlayed >= std::size(lessons)) {
                failedLesson = "no lesson left";
                return false;
            }
            const Lesson& next = lessons[lessonsPlayed++];
            if (!next.play()) {
                failedLesson = next.name;
                return false;
            }
        }
        return true;
    }

    // Runs after each frame the fixture plays.
    std::function<void()> eachFrame;
    GVFocusController* focus = nullptr;
    GameTutorial* tutorial = nullptr;
    GVGameplayTutorialStage* lesson = nullptr;
    GVPowerController* hand = nullptr;
    size_t lessonsPlayed = 0;
    std::string failedLesson;
    std::function<void()> secondWaveCall;
    std::function<void()> sniperLessonStart;
};

}  // namespace gameplay_test
