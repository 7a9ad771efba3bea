#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/Geometry.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVGameplayActions.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/DragLineAction.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/units/GVUnit.h"
#include "tests/game/gameplay/LessonStageFixture.h"

namespace {

using engine::Vec2;
using Code = engine::EventTouch::EventCode;
class LessonStageTest : public gameplay_test::LessonStageFixture {};

const char* const kHandPressed = "tutorial_hand_0002.png";
const char* const kHandRaised = "tutorial_hand_0001.png";

TEST_F(LessonStageTest, TheFirstLessonShowsItsCardCircleAndTipAfterTwoAndAHalfSeconds) {
    for (GVPowerCard* c : hand->getCards()) EXPECT_FALSE(c->isUsable()) << c->getPowerId() << ": every card starts unusable";
    ASSERT_NE(card("tower_sniper"), nullptr);
    EXPECT_FALSE(card("tower_sniper")->isVisible()) << "the later lessons' cards are kept back";
    EXPECT_TRUE(card("tower_machinegunner")->isVisible());

    int frame = 1;  // the stage's first frame started the lessons
    while (tutorial->getStep() != 1 && frame < 4 * 60) {
        advance(1.0f / 60.0f);
        ++frame;
    }
    EXPECT_NEAR(frame / 60.0f, 2.5f, 0.05f) << "the first drop is asked for after 2.5 s";
    ASSERT_NE(lesson->getCircle(), nullptr);
    EXPECT_EQ(lesson->getCircle()->getPosition(), GameTutorial::towerTarget());
    advance(0.95f);
    EXPECT_FALSE(card("tower_machinegunner")->isUsable());
    advance(0.1f);
    EXPECT_TRUE(card("tower_machinegunner")->isUsable()) << "a second later";
    EXPECT_FALSE(card("tower_sniper")->isUsable());
    EXPECT_EQ(tooltipShown(), "TUTORIAL_INGAME_DRAG_TOWER_TOOLTIP");
}

// The first lesson's demonstration: the pressed hand waits a second on the
// card, moves to the circle at 300 points a second over the growing line,
// is raised with the line gone, and starts over a second later; a finger
// taking the card mid-way stops the line with the demonstration.
TEST_F(LessonStageTest, TheFirstLessonsHandDragsAtThreeHundredPointsASecondOverItsLine) {
    DragLineAction* unused = DragLineAction::create(1.0f, 0, 0, 10, 10);
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(unused->clone(), nullptr);
    EXPECT_EQ(unused->reverse(), nullptr);

    engine::Sprite* pointer = tutorial->getHandSprite();
    engine::ClippingNode* line = tutorial->getDragLine();
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(line, nullptr);
    const Vec2 from = tutorial->getTowerCardSlot() + tutorial->getNotchOffset();
    const Vec2 to = lesson->mapToHud(GameTutorial::towerTarget());
    const Vec2 offset(5, 10);
    ASSERT_TRUE(playUntil(5, [&] { return pointer->isVisible(); })) << "no demonstration";
    EXPECT_EQ(pointer->getPosition(), from + offset);
    EXPECT_EQ(tutorial->getHandFrame(), kHandPressed);
    EXPECT_FALSE(line->isVisible());
    const float travel = from.distance(to) / 300.0f;
    ASSERT_GT(travel, 0.3f);

    advance(0.95f);
    EXPECT_EQ(pointer->getPosition(), from + offset) << "waits a second";
    advance(0.1f);
    EXPECT_TRUE(line->isVisible()) << "the line grows under the hand";
    EXPECT_EQ(line->getPosition(), from);
    EXPECT_NEAR(line->getRotation(), -std::atan2(to.y - from.y, to.x - from.x) * 57.29578f, 1e-3);
    advance(travel / 2 - 0.05f);
    EXPECT_NEAR(pointer->getPosition().distance(from + offset), from.distance(to) / 2, 6.0f)
        << "half-way in half the time";
    advance(travel / 2 - 0.05f);
    EXPECT_GT(pointer->getPosition().distance(to + offset), 1.0f);
    EXPECT_EQ(tutorial->getHandFrame(), kHandPressed);
    advance(0.1f);
    EXPECT_NEAR(pointer->getPosition().distance(to + offset), 0.0f, 0.01f);
    EXPECT_EQ(tutorial->getHandFrame(), kHandRaised);
    EXPECT_FALSE(line->isVisible()) << "hidden when the line reaches its end";
    advance(0.85f);
    EXPECT_EQ(tutorial->getHandFrame(), kHandRaised);
    advance(0.1f);
    EXPECT_EQ(pointer->getPosition(), from + offset) << "starts over";
    EXPECT_EQ(tutorial->getHandFrame(), kHandPressed);

    // The next pass's line, stopped half-grown by a finger on the card.
    advance(1.0f + travel / 2);
    ASSERT_TRUE(line->isVisible());
    Finger finger;
    const Vec2 onCard = worldOf(card("tower_machinegunner"));
    gameplay_test::sendTouch(director, finger, Code::BEGAN, onCard);
    frame();
    for (int i = 1; i <= 3; ++i) {
        gameplay_test::sendTouch(director, finger, Code::MOVED, onCard + Vec2(0, 15.0f * i));
        frame();
    }
    EXPECT_FALSE(line->isVisible()) << "the stopped line stays";
    gameplay_test::sendTouch(director, finger, Code::CANCELLED, onCard);
    frame();
}

// A finger dragging the lesson's card turns the hand into the tap loop on
// the target, raised for 1.5 s and pressed for 0.5 s; a drop the lesson
// refuses brings the drag back, and no restart leaves two loops.
TEST_F(LessonStageTest, ADraggedCardTapsOnTheTargetAndARefusedDropDragsAgainOneLoopAtATime) {
    ASSERT_TRUE(playUntil(5, [this] { return card("tower_machinegunner")->isUsable(); }));
    engine::Sprite* pointer = tutorial->getHandSprite();
    const auto running = [this] {
        return static_cast<int>(director->getActionManager()->getNumberOfRunningActionsInTarget(
            tutorial->getActionNode()));
    };
    // Frames until `seconds` of the stage's own time have passed: a dragged
    // card slows it.
    const auto wait = [this](float seconds) {
        engine::Scheduler* clock = director->getScheduler();
        for (float passed = 0; passed < seconds - 1e-4f;) {
            passed += clock->getTimeScale() / 60.0f;
            frame();
        }
    };
    const Vec2 tapAt = lesson->mapToHud(GameTutorial::towerTarget()) + Vec2(15, 0);
    // The sniper lesson's holder takes a tower, away from this lesson's.
    const Vec2 far =
        mapToWorld(GameTutorial::sniperTarget() + card("tower_machinegunner")->getDragOffset());
    for (int drag = 0; drag < 2; ++drag) {
        SCOPED_TRACE(drag);
        Finger finger;
        const Vec2 onCard = worldOf(card("tower_machinegunner"));
        gameplay_test::sendTouch(director, finger, Code::BEGAN, onCard);
        director->mainLoop(1.0f / 60.0f);
        gameplay_test::sendTouch(director, finger, Code::MOVED, onCard + Vec2(0, 40));
        EXPECT_EQ(running(), 1) << "the tap loop alone";
        EXPECT_EQ(pointer->getPosition(), tapAt);
        EXPECT_EQ(tutorial->getHandFrame(), kHandRaised);
        if (drag == 0) {
            const struct {
                float after;
                const char* frame;
            } frames[] = {{1.45f, kHandRaised}, {0.1f, kHandPressed}, {0.35f, kHandPressed},
                          {0.15f, kHandRaised}, {1.4f, kHandRaised},  {0.1f, kHandPressed}};
            for (const auto& f : frames) {
                wait(f.after);
                EXPECT_EQ(tutorial->getHandFrame(), f.frame);
            }
        }
        for (int i = 1; i <= 10; ++i) {
            gameplay_test::sendTouch(director, finger, Code::MOVED,
                                     onCard + (far - onCard) * (i / 10.0f));
            frame();
        }
        gameplay_test::sendTouch(director, finger, Code::ENDED, far);
        frame();
        ASSERT_EQ(tutorial->getStep(), 1) << "the far drop is taken";
        EXPECT_EQ(running(), 2) << "the drag and its line";
        advance(3.5f);
        EXPECT_EQ(running(), 2);
    }
}

// While the card is dragged the circle is green only with its target within
// 25 points; a drop away from the circle builds nothing and leaves the
// lesson waiting, a drop on the green circle builds on its very centre.
TEST_F(LessonStageTest, TheCircleTurnsGreenOverItsTargetAndOnlyANearDropBuildsThere) {
    ASSERT_TRUE(playUntil(5, [this] { return card("tower_machinegunner")->isUsable(); }));
    const Vec2 target = GameTutorial::towerTarget();
    const struct {
        Vec2 offset;
        bool green;
    } moves[] = {{{40, 0}, false}, {{20, 0}, true}, {{0, 10}, true}, {{0, 30}, false}, {{60, 60}, false}};
    std::vector<Vec2> points;
    for (const auto& m : moves) points.push_back(target + m.offset);
    dragCard("tower_machinegunner", points, [&](size_t n) {
        EXPECT_EQ(tutorial->isCircleGreen(), moves[n].green) << moves[n].offset.x << "," << moves[n].offset.y;
        ASSERT_NE(lesson->getCircle(), nullptr);
        EXPECT_EQ(lesson->getCircle()->getPosition(), target);
    });
    // The refused card travels back to its place, taking no touch on the way.
    GVPowerCard* refused = card("tower_machinegunner");
    ASSERT_TRUE(playUntil(3, [&] { return !refused->isReturning(); }));
    EXPECT_EQ(tutorial->getStep(), 1) << "a refused drop changes nothing";
    EXPECT_EQ(stage->getLayerEntities()->getTowers().size(), 0u) << "the far drop built a tower";

    dragCard("tower_machinegunner", {target + Vec2(12, 16)});
    EXPECT_EQ(tutorial->getStep(), 16);
    EXPECT_EQ(towersOf("tower_machinegunner", target, 1.0f), 1) << "the near drop snaps onto the circle";
    EXPECT_EQ(lesson->getCircle(), nullptr);
}

// The junk tooltips page on taps of the cover, one tap in each 0.3 s.
TEST_F(LessonStageTest, CoverTapsPageOnceEveryThreeTenthsOfASecond) {
    ASSERT_NO_FATAL_FAILURE(buildFirstTower());
    ASSERT_TRUE(playUntil(1, [this] { return tooltipShown() == "TUTORIAL_INGAME_JUNK_INFO_1"; }))
        << tooltipShown();
    EXPECT_TRUE(coverShown());
    advance(0.5f);
    const Vec2 middle(534, 300);
    gameplay_test::tapAt(director, middle);
    advance(0.2f);
    gameplay_test::tapAt(director, middle);
    EXPECT_TRUE(playUntil(1, [this] { return tooltipShown() == "TUTORIAL_INGAME_JUNK_INFO_2"; }))
        << tooltipShown();
    advance(1.0f);
    EXPECT_EQ(tooltipShown(), "TUTORIAL_INGAME_JUNK_INFO_2") << "the second tap within 0.3 s paged";
    gameplay_test::tapAt(director, middle);
    EXPECT_TRUE(playUntil(1, [this] { return tooltipShown() == "TUTORIAL_INGAME_WAVES"; })) << tooltipShown();
}

// At the wave call the lesson's tip steps aside while the next-wave button
// is armed, and comes back when a tap elsewhere disarms it.
TEST_F(LessonStageTest, TheWaveCallsTipStepsAsideWhileTheButtonIsArmed) {
    ASSERT_NO_FATAL_FAILURE(buildFirstTower());
    ASSERT_TRUE(tapThroughTooltips(6)) << "the tooltips stay";
    ASSERT_EQ(tutorial->getStep(), 2);
    ButtonNextWave* button = stage->getLayerGUI()->getNextWaveButton();
    GVButton* widget = button->getButton();
    ASSERT_TRUE(playUntil(5, [&] { return widget->isEnabled() && !button->isShowing(); }));
    ASSERT_TRUE(playUntil(2, [this] { return !tooltipShown().empty(); })) << "no tip at the wave call";
    const std::string tip = tooltipShown();

    gameplay_test::tapAt(director, worldOf(widget));
    EXPECT_TRUE(playUntil(1, [this] { return tooltipShown().empty(); })) << "the armed button keeps the tip";
    EXPECT_TRUE(stage->isPreWave()) << "one tap called the wave";
    // A tap on the map's open ground closes the stage's menus and with them
    // the button's first tap.
    gameplay_test::tapAt(director, mapToWorld(Vec2(700, 520)));
    EXPECT_TRUE(playUntil(1, [&] { return tooltipShown() == tip; })) << "the disarmed button keeps the tip away";
    EXPECT_EQ(tutorial->getStep(), 2);
}

// A confirming key turns the page of the lessons' texts as a tap on their
// cover does.
TEST_F(LessonStageTest, AConfirmingKeyPagesTheLessonsTexts) {
    ASSERT_NO_FATAL_FAILURE(buildFirstTower());
    ASSERT_TRUE(playUntil(1, [this] { return tooltipShown() == "TUTORIAL_INGAME_JUNK_INFO_1"; }));
    advance(0.5f);
    key(engine::EventKeyboard::KeyCode::KEY_RETURN);
    EXPECT_TRUE(playUntil(1, [this] { return tooltipShown() == "TUTORIAL_INGAME_JUNK_INFO_2"; }))
        << tooltipShown();
}

// At the first lesson the HUD's state, taken with Tab, waits for the
// lesson's OK instead, with the first card of the hand, the lesson's own,
// focused: the lesson waits for its click.
TEST_F(LessonStageTest, TheHudAtTheFirstLessonWaitsForOk) {
    ASSERT_TRUE(playUntil(5, [this] { return card("tower_machinegunner")->isUsable(); }));
    key(engine::EventKeyboard::KeyCode::KEY_TAB);
    EXPECT_EQ(focus->getCurrentContext(), "tutorial_ok");
    EXPECT_EQ(lesson->getFocusedCardId(), "tower_machinegunner");
    advance(0.6f);
    EXPECT_EQ(tutorial->getWaitingFor(), "waiting card click");
}

// At the first lesson the rally's cancel keys are refused.
TEST_F(LessonStageTest, TheRallyIsNotCancelledAtTheFirstLesson) {
    ASSERT_TRUE(playUntil(5, [this] { return card("tower_machinegunner")->isUsable(); }));
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    actions->startAction(GVGameplayActions::Rally, stage->getLayerEntities()->getHero(), {});
    ASSERT_EQ(focus->getCurrentContext(), "rally");
    key(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(actions->getType(), GVGameplayActions::Rally);
    actions->cancelAction(true);
}

// A tower card taken with a click and played by a click on a holder away
// from the lesson's circle is refused as a drop there is, and builds
// nothing.
TEST_F(LessonStageTest, TheFirstLessonRefusesItsCardClickedOntoAnotherHolder) {
    ASSERT_TRUE(playUntil(5, [this] { return card("tower_machinegunner")->isUsable(); }));
    GVPowerCard* lessonCard = card("tower_machinegunner");
    lessonCard->click();
    ASSERT_TRUE(lessonCard->isSelected());
    const int gold = stage->getGold();
    // The sniper lesson's holder, well away from the first lesson's.
    click(mapToWorld(GameTutorial::sniperTarget()));
    advance(0.5f);
    EXPECT_EQ(stage->getGold(), gold);
    EXPECT_EQ(stage->getLayerEntities()->getTowers().size(), 0u);
    EXPECT_EQ(tutorial->getStep(), 1);
    // Played on the circle, the same way builds there.
    if (!lessonCard->isSelected()) lessonCard->click();
    ASSERT_TRUE(lessonCard->isSelected());
    click(mapToWorld(GameTutorial::towerTarget()));
    EXPECT_TRUE(playUntil(1, [this] { return tutorial->getStep() == 16; })) << "step " << tutorial->getStep();
    EXPECT_EQ(towersOf("tower_machinegunner", GameTutorial::towerTarget(), 1.0f), 1);
    // The mouse leaves the focus controller in its mouse mode; a finger put
    // down and lifted gives the next case the touch input it starts from.
    Finger finger;
    gameplay_test::sendTouch(director, finger, Code::BEGAN, Vec2(1, 1));
    gameplay_test::sendTouch(director, finger, Code::CANCELLED, Vec2(1, 1));
    EXPECT_EQ(focus->getInputMode(), GVFocusController::kInputTouch);
}

// While the hero lesson holds play, a pause that asks the lessons changes
// nothing but the lessons' own time; one that skips them pauses the stage,
// and a resume then leaves it held by the lesson.
TEST_F(LessonStageTest, AHoldingLessonKeepsPauseFromChangingAnything) {
    ASSERT_NO_FATAL_FAILURE(buildFirstTower());
    ASSERT_TRUE(tapThroughTooltips(6));
    ASSERT_TRUE(callWave());
    ASSERT_TRUE(playUntil(4, [this] { return tutorial->getStep() == 4; }));
    ASSERT_TRUE(tutorial->isBlockingPlay()) << "the hero lesson holds play";
    ASSERT_FALSE(stage->isPlaying()) << "the hero lesson holds play";
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    stage->setSelectedObject(hero);
    // Whether the hand's demonstration moves it at any moment.
    const auto handMovesIn = [&](float seconds) {
        const Vec2 before = tutorial->getHandSprite()->getPosition();
        bool moved = false;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            frame();
            moved = moved || tutorial->getHandSprite()->getPosition() != before;
        }
        return moved;
    };

    stage->pauseGame(false, true);
    EXPECT_FALSE(handMovesIn(2.5f)) << "the lessons' own actions pause";
    EXPECT_EQ(stage->getSelectedObject(), hero);

    // An alert still closes the in-game menus under it.
    stage->pauseForAlert();
    EXPECT_EQ(stage->getSelectedObject(), nullptr);

    // Skipping the check pauses whatever the lessons say.
    stage->pauseGame(true, true);
    EXPECT_FALSE(stage->isPlaying());
    stage->resumeGame(false);
    EXPECT_FALSE(stage->isPlaying()) << "the lesson holds play";
    EXPECT_TRUE(handMovesIn(2.5f));
}

// The hero lesson takes a drag of the hero that ends within 50 points of
// its target, and moves the hero onto the target itself; a drag elsewhere
// leaves the hero where it stood.
TEST_F(LessonStageTest, TheHeroLessonSnapsADragNearItsTargetAndRefusesOneFarAway) {
    ASSERT_NO_FATAL_FAILURE(buildFirstTower());
    ASSERT_TRUE(tapThroughTooltips(6)) << "the tooltips stay";
    ASSERT_EQ(tutorial->getStep(), 2);
    ASSERT_TRUE(callWave()) << "the first wave is not called";
    ASSERT_TRUE(playUntil(4, [this] { return tutorial->getStep() == 4; })) << "step " << tutorial->getStep();
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);

    const Vec2 from = hero->getPosition();
    dragFinger(from + Vec2(0, 15), GameTutorial::rallyTarget() + Vec2(0, -60));
    advance(0.5f);
    EXPECT_EQ(hero->getPosition(), from) << "the refused drag moved the hero";
    EXPECT_EQ(tutorial->getStep(), 4);

    const Vec2 released = GameTutorial::rallyTarget() + Vec2(-30, 35);
    dragFinger(hero->getPosition() + Vec2(0, 15), released);
    ASSERT_TRUE(playUntil(2, [this] { return tutorial->getStep() == 5; })) << "the near drag is refused";
    EXPECT_TRUE(playUntil(6, [&] { return hero->getPosition().distance(GameTutorial::rallyTarget()) < 12.0f; }))
        << "the hero walks to the target itself, not to the finger: " << hero->getPositionX() << ","
        << hero->getPositionY();
    advance(1.0f);
    EXPECT_GT(hero->getPosition().distance(released), 30.0f) << "the hero went on to the finger";
}

// Played as asked, through the stage's own cards, buttons and touches, the
// lessons come in their order, each letting only its own cards be played,
// hold the towers' abilities' cooldown, and leave the stage playing with
// every card free and the abilities cooling down.
TEST_F(LessonStageTest, TheLessonsPlayedAsAskedFollowTheirOrderToTheEnd) {
    // Each step as it began (its usable cards) and as it ended (the GUI
    // state it waited in); the points the camera was asked to bring in.
    struct Seen {
        int step;
        std::vector<std::string> usable;
        std::string gui;
    };
    std::vector<Seen> seen;
    std::vector<Vec2> scrolls;
    // The home slots of the two tactics once the third wave is called (a
    // played card gives its place to a new one).
    int tacticSlot = -1, kegSlot = -1;
    // With no controller no prompt ever shows, whatever the step.
    bool promptShown = false;
    // Each lesson bubble as it stands when it comes, with the lesson's
    // circle and the towers built then, in HUD points.
    struct Bubble {
        std::string key;
        int frames = 0;
        engine::Rect box, circle;
        std::vector<engine::Rect> towers;
    };
    std::vector<Bubble> bubbles;
    GVLayerGUI* hud = stage->getLayerGUI();
    const auto inHud = [&](engine::Node* node) {
        const engine::Rect b = node->getBoundingBox();
        const Vec2 low = hud->convertToNodeSpace(node->getParent()->convertToWorldSpace(Vec2(b.getMinX(), b.getMinY())));
        const Vec2 high = hud->convertToNodeSpace(node->getParent()->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY())));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    const auto noteBubble = [&] {
        GVUITooltip* tip = lesson->getTooltip();
        if (tip == nullptr || !tip->isVisible() || tip->getBox() == nullptr) return;
        if (bubbles.empty() || bubbles.back().key != tip->getName()) bubbles.push_back(Bubble{tip->getName(), 0, {}, {}, {}});
        Bubble& b = bubbles.back();
        if (++b.frames != 1) return;
        b.box = inHud(tip->getBox());
        engine::Node* circle = lesson->getCircle();
        if (circle != nullptr && circle->getParent() != nullptr) b.circle = inHud(circle);
        for (GVTower* tower : stage->getLayerEntities()->getTowers()) {
            if (tower->getName() != "holder") b.towers.push_back(inHud(tower));
        }
    };
    eachFrame = [&] {
        noteBubble();
        // (The prompts go with the lessons' end.)
        for (engine::Node* prompt : {tutorial->getGamepadPrompt(), tutorial->getRemotePrompt()}) {
            promptShown = promptShown || (prompt != nullptr && prompt->isVisible());
        }
        if (tutorial->getStep() == 13 && tacticSlot < 0) {
            tacticSlot = card("tactic_misfits")->getTutorialSlot();
            kegSlot = card("card_tactic_explosivekeg")->getTutorialSlot();
        }
        if (lesson->getLastScrollPoint() != (scrolls.empty() ? Vec2::ZERO : scrolls.back())) {
            scrolls.push_back(lesson->getLastScrollPoint());
        }
        const int step = tutorial->getStep();
        if (!tutorial->isActive() || step == 0) return;
        if (!seen.empty() && seen.back().step == step) {
            seen.back().gui = focus->getCurrentContext();
            return;
        }
        std::vector<std::string> usable;
        for (GVPowerCard* c : hand->getCards()) {
            if (c->isUsable()) usable.push_back(c->getPowerId());
        }
        seen.push_back({step, usable, focus->getCurrentContext()});
    };
    ASSERT_TRUE(playLessonsUntil([&] { return tutorial->getStep() == 11; }))
        << failedLesson << ", step " << tutorial->getStep();
    GVTower* sniper = lesson->getSniper();
    // The used ability does not cool down while the lessons run, through
    // the build phase and the fight that follow.
    const float heldCooldown = sniper->getAbilityCooldown();
    EXPECT_GT(heldCooldown, 0.0f);

    ASSERT_TRUE(playLessonsUntil([&] { return tutorial->getStep() == 14 && card("card_tactic_explosivekeg")->isUsable(); }))
        << failedLesson << ", step " << tutorial->getStep();
    EXPECT_FLOAT_EQ(sniper->getAbilityCooldown(), heldCooldown) << "the ability cooled down in the lessons";
    ASSERT_TRUE(playLessonsUntil([&] { return !tutorial->isActive(); })) << failedLesson;
    eachFrame = nullptr;

    // Every bubble stands inside the window, off its lesson's circle and
    // off every tower built.
    const engine::Size window = director->getVisibleSize();
    const auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() || a.getMaxY() <= b.getMinY() ||
               b.getMaxY() <= a.getMinY();
    };
    EXPECT_TRUE(std::any_of(bubbles.begin(), bubbles.end(), [](const Bubble& b) {
        return b.key == "TUTORIAL_INGAME_DRAG_TACTIC_TOOLTIP";
    })) << "the tactic's bubble is not seen";
    for (const Bubble& b : bubbles) {
        SCOPED_TRACE(b.key);
        EXPECT_GE(b.box.getMinX(), 0.0f);
        EXPECT_GE(b.box.getMinY(), 0.0f);
        EXPECT_LE(b.box.getMaxX(), window.width);
        EXPECT_LE(b.box.getMaxY(), window.height);
        if (b.circle.size.width > 0) {
            EXPECT_TRUE(apart(b.box, b.circle)) << "the bubble covers its circle";
        }
        for (const engine::Rect& tower : b.towers) {
            EXPECT_TRUE(apart(b.box, tower)) << "the bubble covers the tower at " << tower.getMidX() << ","
                                             << tower.getMidY();
        }
    }
    const float freedCooldown = sniper->getAbilityCooldown();
    advance(1.0f);
    EXPECT_LT(sniper->getAbilityCooldown(), freedCooldown) << "the ability stays held after the lessons";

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
    EXPECT_FALSE(promptShown);
    EXPECT_TRUE(tutorial->getPromptAnimations().empty());
    EXPECT_EQ(tacticSlot, 1);
    EXPECT_EQ(kegSlot, 2);
    // The camera brings in the tactic card's slot, the exit, the ability's
    // corner and the keg's target, in that order.
    const float width = director->getWinSize().width;
    EXPECT_EQ(scrolls, (std::vector<Vec2>{Vec2(0.51f * width, 60), GameTutorial::exitPoint(),
                                          Vec2(260, 410), GameTutorial::kegTarget()}));
    // The hand's order has changed with the lessons' slots by then.
    std::vector<std::string> all;
    for (GVPowerCard* c : hand->getCards()) all.push_back(c->getPowerId());
    std::vector<std::string> free13 = at(13).usable;
    std::sort(all.begin(), all.end());
    std::sort(free13.begin(), free13.end());
    EXPECT_EQ(free13, all) << "the lesson before the keg frees every card";
    for (GVPowerCard* c : hand->getCards()) EXPECT_TRUE(c->isUsable()) << c->getPowerId();
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_FALSE(tutorial->isBlockingPlay());

    // Played on to the win: behind the end-of-stage menu no tower keeps the
    // arrow of a ready ability.
    ASSERT_TRUE(playUntil(240, [&] { return stage->isGameOver(); })) << "the stage does not end";
    advance(1.0f);
    for (GVTower* tower : stage->getLayerEntities()->getTowers()) {
        if (GVGameObject* arrow = tower->getAbilityArrow()) {
            EXPECT_FALSE(arrow->isVisible()) << tower->getName();
        }
    }
}

}  // namespace
