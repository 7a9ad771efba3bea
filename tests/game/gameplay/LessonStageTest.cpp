#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LessonStageFixture.h"
#include "game/core/GVGameplayActions.h"

namespace {

using engine::Vec2;
using Code = engine::EventTouch::EventCode;

class LessonStageTest : public gameplay_test::LessonStageFixture {};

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

// At the first lesson the HUD's state waits for the lesson's OK instead.
TEST_F(LessonStageTest, TheHudAtTheFirstLessonWaitsForOk) {
    ASSERT_TRUE(playUntil(5, [this] { return card("tower_machinegunner")->isUsable(); }));
    stage->cSetGuiState("hud");
    EXPECT_EQ(focus->getCurrentContext(), "tutorial_ok");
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
    engine::Touch finger;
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
    struct Seen {
        int step;
        std::vector<std::string> usable;
    };
    std::vector<Seen> seen;
    eachFrame = [&] {
        const int step = tutorial->getStep();
        if (!tutorial->isActive() || step == 0 || (!seen.empty() && seen.back().step == step)) return;
        std::vector<std::string> usable;
        for (GVPowerCard* c : hand->getCards()) {
            if (c->isUsable()) usable.push_back(c->getPowerId());
        }
        seen.push_back({step, usable});
    };
    const auto reach = [&](float seconds, int step) {
        return playUntil(seconds, [&] { return tutorial->getStep() == step; });
    };

    ASSERT_NO_FATAL_FAILURE(buildFirstTower());
    ASSERT_TRUE(tapThroughTooltips(6));
    ASSERT_TRUE(callWave()) << "the first wave is not called";
    ASSERT_TRUE(reach(4, 4)) << "step " << tutorial->getStep();
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    dragFinger(hero->getPosition() + Vec2(0, 15), GameTutorial::rallyTarget());
    ASSERT_TRUE(reach(2, 5)) << "step " << tutorial->getStep();

    ASSERT_TRUE(playUntil(90, [&] { return tutorial->getStep() == 7 && card("tower_sniper")->isUsable(); }))
        << "no sniper lesson, step " << tutorial->getStep();
    dragCard("tower_sniper", {GameTutorial::sniperTarget()});
    ASSERT_TRUE(reach(3, 8)) << "the sniper tower is refused";
    ASSERT_TRUE(callWave()) << "the second wave is not called";

    ASSERT_TRUE(playUntil(8, [&] { return tutorial->getStep() == 3 && card("tactic_misfits")->isUsable(); }))
        << "no tactic lesson, step " << tutorial->getStep();
    dragCard("tactic_misfits", {tutorial->getTacticTarget()});
    ASSERT_TRUE(reach(2, 9)) << "the tactic is refused";
    ASSERT_TRUE(reach(12, 16)) << "no exit tooltip";
    ASSERT_TRUE(tapThroughTooltips(4));
    ASSERT_EQ(tutorial->getStep(), 10);

    ASSERT_TRUE(reach(60, 16)) << "no ability lesson, step " << tutorial->getStep();
    ASSERT_TRUE(playUntil(3, [&] { return tutorial->getWaitingFor().empty(); }));
    tap(Vec2(534, 300));
    ASSERT_TRUE(playUntil(3, [&] { return tutorial->getWaitingFor() == "waiting sniper ability"; }));
    ASSERT_NE(lesson->getSniper(), nullptr);
    GVTower* sniper = lesson->getSniper();
    tap(mapToWorld(sniper->getPosition()));
    ASSERT_TRUE(reach(2, 11)) << "the ability is not used";
    // The used ability does not cool down while the lessons run, through
    // the build phase and the fight that follow.
    const float heldCooldown = sniper->getAbilityCooldown();
    EXPECT_GT(heldCooldown, 0.0f);

    ASSERT_TRUE(reach(90, 12)) << "step " << tutorial->getStep();
    ASSERT_TRUE(playUntil(4, [] { return DialogueSystem::getInstance()->isActive(); })) << "no dialogue";
    ASSERT_TRUE(readDialogue(3)) << "the dialogue stays";
    ASSERT_TRUE(callWave()) << "the third wave is not called";
    ASSERT_TRUE(playUntil(10, [&] { return tutorial->getStep() == 14 && card("card_tactic_explosivekeg")->isUsable(); }))
        << "no keg lesson, step " << tutorial->getStep();
    EXPECT_FLOAT_EQ(sniper->getAbilityCooldown(), heldCooldown) << "the ability cooled down in the lessons";
    dragCard("card_tactic_explosivekeg", {GameTutorial::kegTarget()});
    ASSERT_TRUE(playUntil(2, [&] { return !tutorial->isActive(); })) << "the keg is refused";
    eachFrame = nullptr;
    const float freedCooldown = sniper->getAbilityCooldown();
    advance(1.0f);
    EXPECT_LT(sniper->getAbilityCooldown(), freedCooldown) << "the ability stays held after the lessons";

    std::vector<int> steps;
    for (const Seen& s : seen) steps.push_back(s.step);
    EXPECT_EQ(steps, (std::vector<int>{1, 16, 2, 4, 5, 7, 8, 3, 9, 16, 10, 16, 11, 12, 13, 14}));
    const auto at = [&](int step) {
        for (const Seen& s : seen) {
            if (s.step == step) return s.usable;
        }
        return std::vector<std::string>{};
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(at(5), V{"card_epic_mad_marc"});
    EXPECT_EQ(at(11), V{"card_epic_mad_marc"});
    // The hand's order has changed with the lessons' slots by then.
    std::vector<std::string> all;
    for (GVPowerCard* c : hand->getCards()) all.push_back(c->getPowerId());
    std::vector<std::string> free13 = at(13);
    std::sort(all.begin(), all.end());
    std::sort(free13.begin(), free13.end());
    EXPECT_EQ(free13, all) << "the lesson before the keg frees every card";
    for (GVPowerCard* c : hand->getCards()) EXPECT_TRUE(c->isUsable()) << c->getPowerId();
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_FALSE(tutorial->isBlockingPlay());
}

}  // namespace
