#include "engine/2d/Sprite.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/level/GVLayerGUI.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "tests/game/app/FrontEndRoad.h"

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
};

TEST_F(TutorialRoadTest, ANewGameStartsTheLessonsAndTheHandDragsTheTowerCardToItsCircle) {
    // An empty first slot: a new game.
    GameSave::getInstance()->deleteSlot(1);
    ASSERT_TRUE(chooseSlot(1));

    GVGameplayScene* stage = nullptr;
    ASSERT_TRUE(runUntil(20, [&] {
        stage = dynamic_cast<GVGameplayScene*>(running());
        return stage != nullptr && stage->getLayerEntities() != nullptr && stage->getLayerGUI() != nullptr;
    })) << "a new game opens the first stage";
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
    if (GVPowerCard* sniper = hand->findCard("tower_sniper")) EXPECT_FALSE(sniper->isVisible());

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

}  // namespace
