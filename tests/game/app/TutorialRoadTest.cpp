#include "engine/2d/Sprite.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/units/GVUnit.h"
#include "tests/game/LessonBubbleFit.h"
#include "tests/game/NextWaveCall.h"
#include "tests/game/app/FrontEndRoad.h"
#include "tests/game/gameplay/PopUps.h"
#include "tests/support/VirtualPad.h"

namespace {

using engine::Vec2;
using test::countNear;

// The first stage as a new game reaches it from the title screen: the
// lessons start on it, with the hand of the lessons' cards.
class TutorialRoadTest : public test::FrontEndRoadTest {
protected:
    static Vec2 worldOf(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // A finger pressed at one world point, moved to another over twenty
    // frames and lifted there.
    static void drag(const Vec2& from, const Vec2& to) {
        using uik::Touch;
        const auto at = [](Touch::Phase phase, const Vec2& p) {
            launch_.host->post(uik::event::Touches{phase, {{1, p.x, 600.0 - p.y, 0, 0}}});
            launch_.host->runTurns(1);
        };
        at(Touch::Phase::Began, from);
        for (int i = 1; i <= 20; ++i) at(Touch::Phase::Moved, from + (to - from) * (i / 20.0f));
        at(Touch::Phase::Ended, to);
    }
    // An empty first slot chosen on the title screen: a new game, which
    // opens the first stage. Null when the stage does not come.
    static GVGameplayScene* startNewGame() {
        GameSave::getInstance()->deleteSlot(1);
        if (!chooseSlot(1)) return nullptr;
        GVGameplayScene* stage = nullptr;
        const bool opened = runUntil(20, [&] {
            stage = dynamic_cast<GVGameplayScene*>(running());
            return stage != nullptr && stage->getLayerEntities() != nullptr &&
                   stage->getLayerGUI() != nullptr;
        });
        return opened ? stage : nullptr;
    }
};

TEST_F(TutorialRoadTest, ANewGameStartsTheLessonsAndTheHandDragsTheTowerCardToItsCircle) {
    GVGameplayScene* stage = startNewGame();
    ASSERT_NE(stage, nullptr) << "a new game opens the first stage";
    EXPECT_EQ(stage->getWorldName(), "wasteland");
    EXPECT_EQ(stage->getStageIndex(), 1);
    EXPECT_TRUE(stage->isTutorial());
    GameTutorial* tutorial = GameTutorial::getInstance();
    ASSERT_TRUE(tutorial->isActive()) << "the stage starts the lessons";

    // The hand holds the lessons' cards; only the first tower and the hero
    // show before the first lesson.
    GVPowerController* hand = stage->getLayerGUI()->getPowerController();
    ASSERT_NE(hand, nullptr);
    for (const char* id : {"tower_machinegunner", "tower_sniper", "tactic_misfits", "card_tactic_explosivekeg",
                           "card_epic_mad_marc"}) {
        EXPECT_NE(hand->findCard(id), nullptr) << id;
    }
    ASSERT_NE(hand->findCard("tower_machinegunner"), nullptr);
    EXPECT_TRUE(hand->findCard("tower_machinegunner")->isVisible());
    if (GVPowerCard* sniper = hand->findCard("tower_sniper")) { EXPECT_FALSE(sniper->isVisible()); }

    // 2.5 s in, step 1 and its circle; a second later the hand starts from
    // the card slot.
    engine::Sprite* handSprite = tutorial->getHandSprite();
    ASSERT_NE(handSprite, nullptr);
    ASSERT_TRUE(runUntil(6, [&] { return tutorial->getStep() == 1 && handSprite->isVisible(); }))
        << "the first lesson does not come";
    EXPECT_TRUE(hand->findCard("tower_machinegunner")->isUsable());
    auto* lesson = dynamic_cast<GVGameplayTutorialStage*>(tutorial->getStage());
    ASSERT_NE(lesson, nullptr);
    ASSERT_NE(lesson->getCircle(), nullptr);
    const Vec2 circle = worldOf(lesson->getCircle());
    const Vec2 slot = tutorial->getTowerCardSlot() + tutorial->getNotchOffset();
    EXPECT_LT(worldOf(handSprite).distance(slot + Vec2(5, 10)), 2.0f) << "the hand starts on the card";
    EXPECT_LT(circle.distance(lesson->mapToHud(GameTutorial::towerTarget())), 2.0f);

    // Half-way, the pressed hand and the orange circle both show.
    ASSERT_TRUE(runUntil(3, [&] { return worldOf(handSprite).distance(slot + Vec2(5, 10)) > 60; }))
        << "the hand does not drag";
    {
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        EXPECT_GT(countNear(frame, circle, 60, 255, 140, 13), 150) << "no orange circle";
        // The glove's pale face around the fingertip (the sprite's anchor).
        EXPECT_GT(countNear(frame, worldOf(handSprite), 40, 255, 245, 224), 150) << "no hand";
        EXPECT_EQ(tutorial->getHandFrame(), "tutorial_hand_0002.png");
    }
    // The hand arrives on the circle and is raised.
    EXPECT_TRUE(runUntil(4, [&] {
        return worldOf(handSprite).distance(circle + Vec2(5, 10)) < 2.0f &&
               tutorial->getHandFrame() == "tutorial_hand_0001.png";
    })) << "the hand does not reach the circle";

    // The card dragged onto the circle builds the first tower there; the
    // junk tooltip follows and waits for a tap.
    GVPowerCard* towerCard = hand->findCard("tower_machinegunner");
    drag(worldOf(towerCard), circle);
    EXPECT_TRUE(runUntil(2, [&] { return tutorial->getStep() == 16; })) << "the drop is refused";
    EXPECT_EQ(lesson->getCircle(), nullptr);
}

// The first stage played as the lessons ask, from a new game on.
class TutorialPlayedRoadTest : public TutorialRoadTest {
protected:
    static GameTutorial* lessons() { return GameTutorial::getInstance(); }
    static bool playUntil(double seconds, const std::function<bool()>& done) {
        return runUntil(seconds, [&] {
            gameplay_test::closePopUps(running());
            return done();
        });
    }
    static bool reachStep(double seconds, int step) {
        return playUntil(seconds, [step] { return lessons()->getStep() == step; });
    }
    // The lessons' controller prompts move on at their half-second update.
    static bool waitFor(const std::string& awaited, double seconds) {
        const bool reached = playUntil(seconds, [&] { return lessons()->getWaitingFor() == awaited; });
        if (!reached) {
            ADD_FAILURE() << "waiting for \"" << lessons()->getWaitingFor() << "\" in the context \""
                          << GVFocusController::getInstance()->getCurrentContext() << "\", not \"" << awaited
                          << "\"";
        }
        return reached;
    }
    // Taps the cover until the lessons leave their tap-to-continue step;
    // each tap waits for the tooltip it replaces to have gone.
    static bool tapThroughTooltips(int most) {
        for (int i = 0; i < most && lessons()->getStep() == 16; ++i) {
            runUntil(1.0, [] { return false; });
            tap(Vec2(534, 300));
        }
        return lessons()->getStep() != 16;
    }
    // The lessons move on a while after the wave starts.
    static bool callWave(GVGameplayScene* stage) {
        const auto until = [](float seconds, const std::function<bool()>& done) {
            return playUntil(seconds, done);
        };
        const auto wait = [](float seconds) { runUntil(seconds, [] { return false; }); };
        return test::callNextWave(stage, {until, [](const Vec2& world) { tap(world); }, wait});
    }
    static Vec2 mapToWorld(GVGameplayScene* stage, const Vec2& mapPoint) {
        return stage->getLayerEntities()->convertToWorldSpace(mapPoint);
    }
    static void dragCard(GVPowerController* hand, const char* id, GVGameplayScene* stage,
                         const Vec2& mapPoint) {
        drag(worldOf(hand->findCard(id)), mapToWorld(stage, mapPoint));
    }
    // A tower of the card's kind standing on the map point, build spots
    // aside.
    static bool towerBuiltAt(GVGameplayScene* stage, const Vec2& mapPoint, const char* card) {
        for (GVTower* tower : stage->getLayerEntities()->getTowers()) {
            if (tower->getCardKey() == card && tower->getRangeCenter().distance(mapPoint) < 8.0f) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TutorialPlayedRoadTest, TheLessonsPlayedAsAskedRunToTheirEnd) {
    GVGameplayScene* stage = startNewGame();
    ASSERT_NE(stage, nullptr) << "a new game opens the first stage";
    GVPowerController* hand = stage->getLayerGUI()->getPowerController();
    ASSERT_NE(hand, nullptr);

    // The first tower, then three tooltips and the wave call.
    // The card can be played once the lesson's hand shows (the lesson names
    // its card as the step begins, before that).
    engine::Sprite* pointer = lessons()->getHandSprite();
    ASSERT_NE(pointer, nullptr);
    ASSERT_TRUE(playUntil(8, [pointer] { return lessons()->getStep() == 1 && pointer->isVisible(); }));
    dragCard(hand, "tower_machinegunner", stage, GameTutorial::towerTarget() + Vec2(6, -4));
    ASSERT_TRUE(reachStep(3, 16)) << "the first tower is refused";
    EXPECT_TRUE(towerBuiltAt(stage, GameTutorial::towerTarget(), "tower_machinegunner"))
        << "the accepted drop builds no tower";
    ASSERT_TRUE(tapThroughTooltips(6)) << "the tooltips stay, step " << lessons()->getStep();
    ASSERT_EQ(lessons()->getStep(), 2);
    ASSERT_TRUE(callWave(stage)) << "the first wave is not called";

    // The hero sent to its target.
    ASSERT_TRUE(reachStep(3, 4)) << "no hero lesson, step " << lessons()->getStep();
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    // A drag to a place off every path is refused; the lesson's hand,
    // tapping the target while the finger dragged, loops the drag from the
    // hero again.
    {
        const Vec2 from = hero->getPosition();
        drag(mapToWorld(stage, from + Vec2(0, 15)), mapToWorld(stage, from + Vec2(0, -1500)));
        runUntil(0.1, [] { return false; });
        EXPECT_EQ(hero->getPosition(), from) << "the refused drag moved the hero";
        const Vec2 start =
            lessons()->getStage()->mapToHud(hero->getPosition()) + lessons()->getNotchOffset();
        EXPECT_LT(worldOf(pointer).distance(start + Vec2(5, 10)), 2.0f)
            << "the hand stays on the target after the drag";
        ASSERT_EQ(lessons()->getStep(), 4);
    }
    drag(mapToWorld(stage, hero->getPosition() + Vec2(0, 15)),
         mapToWorld(stage, GameTutorial::rallyTarget() + Vec2(20, 10)));
    ASSERT_TRUE(reachStep(2, 5)) << "the hero's move is refused, step " << lessons()->getStep();

    // The build phase after the first wave: the sniper tower.
    ASSERT_TRUE(playUntil(90, [pointer] { return lessons()->getStep() == 7 && pointer->isVisible(); }))
        << "no sniper lesson, step " << lessons()->getStep();
    // The lesson's copy of the card shows where it goes; the play takes it.
    GVPowerCard* sniperCopy = hand->findCard("tower_sniper")->getHintCopy();
    ASSERT_NE(sniperCopy, nullptr) << "the sniper lesson makes no copy of its card";
    sniperCopy->retain();
    dragCard(hand, "tower_sniper", stage, GameTutorial::sniperTarget() + Vec2(6, -5));
    ASSERT_TRUE(reachStep(3, 8)) << "the sniper tower is refused";
    EXPECT_EQ(sniperCopy->getParent(), nullptr) << "the played card leaves its copy behind";
    sniperCopy->release();
    EXPECT_TRUE(towerBuiltAt(stage, GameTutorial::sniperTarget(), "tower_sniper"))
        << "the accepted drop builds no tower";
    ASSERT_TRUE(callWave(stage)) << "the second wave is not called";

    // The first tactic, then the exit and lives tooltips.
    ASSERT_TRUE(playUntil(6, [pointer] { return lessons()->getStep() == 3 && pointer->isVisible(); }))
        << "no tactic lesson, step " << lessons()->getStep();
    dragCard(hand, "tactic_misfits", stage, lessons()->getTacticTarget());
    ASSERT_TRUE(reachStep(2, 9)) << "the tactic is refused";
    ASSERT_TRUE(reachStep(12, 16)) << "no exit tooltip";
    {
        // A tap on the exit's bubble brings the lives counter's, inside the
        // window and clear of the counters.
        auto* lesson = dynamic_cast<GVGameplayTutorialStage*>(lessons()->getStage());
        ASSERT_NE(lesson, nullptr);
        const auto livesBubble = [lesson] {
            GVUITooltip* bubble = lesson->getTooltip();
            return bubble != nullptr && bubble->isVisible() && bubble->getName() == "TUTORIAL_INGAME_LIVES_INFO";
        };
        runUntil(1.0, [] { return false; });
        tap(Vec2(534, 300));
        ASSERT_TRUE(playUntil(3, livesBubble)) << "no lives bubble";
        runUntil(0.7, [] { return false; });
        test::expectBubbleClearOfCounters(lesson->getTooltip(), stage->getLayerGUI()->getGameHud(),
                                          engine::Size(1068, 600));
    }
    ASSERT_TRUE(tapThroughTooltips(4));
    ASSERT_EQ(lessons()->getStep(), 10);

    // The rat calls the ability lesson; one tap, then the hint on the
    // sniper's ability, which a tap on the sniper fires at the rat.
    ASSERT_TRUE(playUntil(60, [] { return lessons()->getStep() == 16; }))
        << "no ability lesson, step " << lessons()->getStep();
    ASSERT_TRUE(playUntil(3, [] { return lessons()->getWaitingFor() == ""; }));
    tap(Vec2(534, 300));
    ASSERT_TRUE(playUntil(3, [] { return lessons()->getWaitingFor() == "waiting sniper ability"; }));
    auto* lesson = dynamic_cast<GVGameplayTutorialStage*>(lessons()->getStage());
    ASSERT_NE(lesson, nullptr);
    ASSERT_NE(lesson->getSniper(), nullptr);
    // A game controller is plugged in meanwhile: the build phase that
    // follows teaches the pointer and the zoom on it.
    test::VirtualPad pad;
    ASSERT_TRUE(pad.attach()) << test::VirtualPad::error();
    tap(mapToWorld(stage, lesson->getSniper()->getPosition()));
    ASSERT_TRUE(reachStep(2, 11)) << "the ability is not used";

    // The build phase after the second wave: its dialogue holds the
    // next-wave button, and the pointer lesson waits for its end.
    ASSERT_TRUE(playUntil(90, [] { return lessons()->getStep() == 15; })) << "step " << lessons()->getStep();
    ASSERT_TRUE(playUntil(1, [] { return lessons()->getWaitingFor() == "waiting dialog ends"; }))
        << lessons()->getWaitingFor();
    ASSERT_TRUE(playUntil(3, [] { return DialogueSystem::getInstance()->isActive(); })) << "no dialogue";
    GVButton* waveButton = stage->getLayerGUI()->getNextWaveButton()->getButton();
    EXPECT_FALSE(waveButton->isEnabled()) << "the wave is called during the dialogue";
    ASSERT_TRUE(readDialogue(3)) << "the dialogue stays";
    EXPECT_TRUE(playUntil(1, [waveButton] { return waveButton->isEnabled(); })) << "the dialogue's end keeps the wave";

    // The pointer taken with the left stick's button, moved, put back; the
    // camera zoomed with the right stick.
    ASSERT_TRUE(waitFor("waiting pointer mode", 2));
    engine::Node* prompt = lessons()->getGamepadPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible()) << "no controller prompt";
    pad.press(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    ASSERT_TRUE(waitFor("waiting pointer move", 1));
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    ASSERT_TRUE(waitFor("waiting idle", 3));
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(waitFor("waiting for zoom thumb", 1));
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    ASSERT_TRUE(reachStep(3, 12)) << "the zoom lesson does not end, " << lessons()->getWaitingFor();
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    EXPECT_FALSE(prompt->isVisible());
    pad.detach();

    // The third wave, the keg.
    ASSERT_TRUE(callWave(stage)) << "the third wave is not called";
    ASSERT_TRUE(playUntil(8, [pointer] { return lessons()->getStep() == 14 && pointer->isVisible(); }))
        << "no keg lesson, step " << lessons()->getStep();
    dragCard(hand, "card_tactic_explosivekeg", stage, GameTutorial::kegTarget());
    ASSERT_TRUE(playUntil(2, [] { return !lessons()->isActive(); })) << "the keg is refused";
    EXPECT_EQ(lessons()->getStep(), 0);
}

}  // namespace
