/*
 * Tests the DeckTutorial singleton on a real campaign map, with the reports that screens would
 * send, such as onCardEquipped, called directly with made-up points. A test builds a world and its
 * star records, marks lessons as seen or due, starts the check and runs the clock to the step it
 * wants. A report moves the lesson on only when it fits the current step, and some moves come
 * after a pause, so checks are made just before and just after a pause ends. The lesson, the save
 * and the focus context are shared state, which is why the looping test resets the lesson for each
 * case.
 */
#include "game/meta/DeckTutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/text/Label.h"
#include "game/core/PanZoomLayer.h"
#include "game/meta/GameCampaign.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/UIMapDifficulty.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/ShadowLayer.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The lessons on the campaign map, shown with every lesson seen; a test
// then makes one due and starts the check the map runs on its arrival.
class DeckTutorialTest : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        addFrames({{"tutorial_power_tooltip.png", 0, 0, 60, 40},
                   {"tutorial_power_tooltip_arrow.png", 0, 0, 20, 20},
                   {"carta_shine.png", 0, 0, 170, 230},
                   {"boton_shine.png", 0, 0, 190, 80}});
    }
    // A lesson switches the focus context, which lives in a singleton, so it is reset before the
    // map goes.
    void TearDown() override {
        GVFocusController::getInstance()->reset();
        MapTest::TearDown();
    }
    static DeckTutorial* tutorial() { return DeckTutorial::getInstance(); }
    // False makes a lesson due. The skill lesson is marked seen whatever is passed, so it cannot
    // start in place of the one under test.
    static void setLessonsSeen(bool deck, bool nextStage, bool heroRoom) {
        GameSave* save = GameSave::getInstance();
        save->setTutorialDeckViewed(deck);
        save->setTutorialNextStageViewed(nextStage);
        save->setTutorialHeroRoomViewed(heroRoom);
        save->setTutorialDeckSkillViewed(true);
    }
    // The map of world `key` (six flags in a chain) with the campaign's
    // records `stars`, its arrival over.
    MapScene* showWorld(const std::vector<std::pair<int, int>>& stars, const char* key = "wasteland") {
        // The world, its selection and its records are set before showMap, because the map is
        // built from them. Lessons are marked seen at this point too, so setLessonsSeen must be
        // called after this method, not before.
        GameWorlds::getInstance()->setWorldsConfig({Value(ValueMap{
            {"key", Value(key)}, {"map", Value(ValueMap{{"flags", Value(chainOfFlags(6))}})}})});
        GameWorlds::getInstance()->setSelectedWorld(key);
        setStages(stars);
        markMapLessonsSeen(true);
        map = showMap();
        return map;
    }
    // The next-stage lesson, started and waiting at the flag of stage 2.
    void startNextStageLesson() {
        // Three stars on stage 1 alone open stage 2, whose flag the lesson points at.
        ASSERT_NE(showWorld({{1, 3}}), nullptr);
        setLessonsSeen(true, false, true);
        tutorial()->checkMapTutorials(0.3f);
        // 1.9 s is the delay of 0.3 s plus the arrival pause of 1.6 s; then come 0.4 s more and a
        // margin of 0.05 s, 2.35 s in all.
        run(1.9f + 0.4f + 0.05f);
        ASSERT_EQ(tutorial()->getStep(), 14);
    }
    // A missing flag gives (-1, -1), so the comparison in the test fails instead of a null flag
    // being used.
    Vec2 flagPoint(int stage) const {
        MapUIFlag* flag = map->getFlag(stage);
        return flag != nullptr ? onScreen(flag) : Vec2(-1, -1);
    }
    // The button's position turned into world space through its parent, to be compared with the
    // lesson's target.
    Vec2 buttonPoint(MapLayerUI::ButtonId id) const {
        engine::Node* button = map->getMapLayerUI()->getButton(id);
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    // The difficulty choice is found by its type among the children of the map's UI layer.
    bool difficultyOpen() const {
        for (engine::Node* child : map->getMapLayerUI()->getChildren()) {
            if (dynamic_cast<UIMapDifficulty*>(child) != nullptr) return true;
        }
        return false;
    }

    MapScene* map = nullptr;
};

TEST_F(DeckTutorialTest, TheFirstDueLessonStartsAfterTheArrivalPause) {
    // False marks a lesson as due. The swamp starts none though all three are due. In the
    // wasteland the deck lesson goes before the next-stage one once stage 2 has a record, and with
    // stage 1 alone the next-stage lesson starts. The hero room needs a record for stage 8, where
    // one star is enough; without it nothing starts, and nothing starts when all are seen.
    struct Case {
        const char* world;
        bool deck, nextStage, heroRoom;
        std::vector<std::pair<int, int>> stars;
        int wantKind;  // -1: none starts
    } cases[] = {
        {"swamp", false, false, false, {{1, 3}, {2, 3}, {8, 3}}, -1},
        {"wasteland", false, false, false, {{1, 3}, {2, 3}}, DeckTutorial::Deck},
        {"wasteland", false, false, false, {{1, 3}}, DeckTutorial::NextStage},
        {"wasteland", true, true, false, {{1, 3}, {2, 3}, {8, 1}}, DeckTutorial::HeroRoom},
        {"wasteland", true, true, false, {{1, 3}, {2, 3}}, -1},
        {"wasteland", true, true, true, {{1, 3}, {2, 3}, {8, 3}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.world) + " kind " + std::to_string(c.wantKind));
        DeckTutorial::resetInstanceForTesting();
        ASSERT_NE(showWorld(c.stars, c.world), nullptr);
        setLessonsSeen(c.deck, c.nextStage, c.heroRoom);
        // A known context before the check, so that a case with no lesson can show it was left
        // untouched.
        GVFocusController::getInstance()->setContext("default");
        tutorial()->checkMapTutorials(1.0f);
        if (c.wantKind < 0) {
            EXPECT_FALSE(tutorial()->isActive());
            EXPECT_EQ(GVFocusController::getInstance()->getCurrentContext(), "default");
            continue;
        }
        EXPECT_EQ(tutorial()->getKind(), c.wantKind);
        EXPECT_TRUE(tutorial()->isWaitingDelay());
        EXPECT_EQ(GVFocusController::getInstance()->getCurrentContext(), "tutorial");
        // The hand is due after 1.0 + 1.6 = 2.6 s. This stops at 2.5 s, where nothing may show
        // yet, and the next run goes on to 3.05 s.
        run(1.0f + 1.6f - 0.1f);
        EXPECT_EQ(tutorial()->getStep(), 1) << "nothing shows before the arrival pause is over";
        EXPECT_EQ(tutorial()->getHand(), nullptr);
        run(0.55f);
        EXPECT_NE(tutorial()->getHand(), nullptr);
        EXPECT_NE(tutorial()->getSpotlight(), nullptr) << "the item to touch is lit";
    }
}

// The reports must come in this order: briefing opened, difficulty chosen, stage played. The save
// flag is set by the last one.
TEST_F(DeckTutorialTest, TheNextStageLessonGoesFromTheFlagThroughTheDifficultyToPlay) {
    startNextStageLesson();
    EXPECT_TRUE(map->getPanZoomLayer()->isLocked()) << "the map holds still for the lesson";
    const Vec2 flag = flagPoint(2);
    EXPECT_EQ(tutorial()->getTarget(), flag);
    ASSERT_NE(tutorial()->getHand(), nullptr);
    EXPECT_EQ(tutorial()->getHand()->getParent(), map);
    // The hand stands beside its target, not on it: a flag at (500, 300) puts it at (410, 270).
    EXPECT_EQ(tutorial()->getHand()->getPosition(), flag + Vec2(-90, -30)) << "below left of the flag";
    ASSERT_NE(tutorial()->getSpotlight(), nullptr);
    ASSERT_NE(tutorial()->getTooltip(), nullptr);
    EXPECT_EQ(tutorial()->getTooltip()->getName(), "tutorial_power_tooltip") << "one bubble, renamed never";
    ASSERT_NE(tutorial()->getTooltip()->getMainLabel(), nullptr);
    EXPECT_EQ(tutorial()->getTooltip()->getMainLabel()->getString(),
              GVUtils::getLocalizedString("TUTORIAL_DECK_PLAY_STAGE"));

    // The point given here is kept for the play button two steps later, while the lesson first
    // waits for the difficulty.
    tutorial()->onStageBriefingOpened(Vec2(700, 120));
    EXPECT_TRUE(tutorial()->isWaitingDifficulty());
    EXPECT_TRUE(difficultyOpen());
    EXPECT_EQ(tutorial()->getSpotlight(), nullptr);

    tutorial()->onSelectDifficulty();
    EXPECT_TRUE(tutorial()->isWaitingPlay());
    run(0.45f);
    ASSERT_NE(tutorial()->getSpotlight(), nullptr) << "the play button is lit 0.4 s later";
    // The hand is set off from the reported (700, 120) by 140 to the right and 50 down. It stands
    // on the right of the button, hence the mirrored scale checked next.
    EXPECT_EQ(tutorial()->getHand()->getPosition(), Vec2(840, 70));
    EXPECT_LT(tutorial()->getHand()->getScaleX(), 0) << "mirrored";

    // A player who leaves before pressing play has not finished the lesson, so it must still be
    // due.
    EXPECT_FALSE(GameSave::getInstance()->getTutorialNextStageViewed());
    tutorial()->onStagePlay();
    EXPECT_FALSE(tutorial()->isActive());
    EXPECT_TRUE(GameSave::getInstance()->getTutorialNextStageViewed());
    EXPECT_FALSE(map->getPanZoomLayer()->isLocked()) << "the map moves again";
    EXPECT_EQ(tutorial()->getHand(), nullptr);
}

TEST_F(DeckTutorialTest, ReportsForOtherStepsChangeNothing) {
    startNextStageLesson();
    // The points reported below are (1, 1), far from the flag, so a report wrongly accepted would
    // show in the target as well as in the step.
    const Vec2 target = tutorial()->getTarget();
    tutorial()->onSelectDifficulty();
    tutorial()->onStagePlay();
    tutorial()->onCardEquipped(Vec2(1, 1));
    tutorial()->onButtonEquip(Vec2(1, 1));
    tutorial()->onMapsButton();
    tutorial()->onHeroRoomDone();
    tutorial()->onDeckBuilderClosed();
    tutorial()->waitingDeck(Vec2(1, 1));
    tutorial()->onBoosterConfirm();
    tutorial()->onCardUpgraded(Vec2(1, 1));
    tutorial()->endCardInfoStep();
    EXPECT_EQ(tutorial()->getStep(), 14);
    EXPECT_EQ(tutorial()->getTarget(), target);
    EXPECT_FALSE(GameSave::getInstance()->getTutorialNextStageViewed());
}

// The card-upgrade lesson: the level-up sends the hand beside the close
// button and the lesson on to step 9; the card pop-up's close ends step
// 11. Another kind at step 7 is left as it is.
TEST_F(DeckTutorialTest, TheCardUpgradeStepsMoveTheHandAndEndTheStep) {
    // A real lesson is started first so that a hand and a spotlight exist; setLessonForTesting
    // then changes the kind and step under them.
    startNextStageLesson();
    ASSERT_NE(tutorial()->getHand(), nullptr);
    tutorial()->setLessonForTesting(DeckTutorial::NextStage, 7);
    tutorial()->onCardUpgraded(Vec2(100, 50));
    EXPECT_EQ(tutorial()->getStep(), 7) << "not the card-upgrade lesson";

    tutorial()->setLessonForTesting(DeckTutorial::KindTwo, 7);
    tutorial()->onCardUpgraded(Vec2(100, 50));
    EXPECT_EQ(tutorial()->getStep(), 9);
    EXPECT_EQ(tutorial()->getTarget(), Vec2(100, 50));
    // The hand stands 90 to the right of the reported (100, 50) and 25 below it.
    EXPECT_EQ(tutorial()->getHand()->getPosition(), Vec2(190, 25));
    EXPECT_EQ(tutorial()->getSpotlight(), nullptr);
    tutorial()->endCardInfoStep();
    EXPECT_EQ(tutorial()->getStep(), 9) << "step 11 only";

    // At step 11 the same call that was ignored at step 9 ends the lesson: the step returns to 0
    // and the hand goes.
    tutorial()->setLessonForTesting(DeckTutorial::KindTwo, 11);
    tutorial()->endCardInfoStep();
    EXPECT_EQ(tutorial()->getStep(), 0);
    EXPECT_EQ(tutorial()->getHand(), nullptr);
    EXPECT_FALSE(tutorial()->isActive());
}

// Follows the deck lesson to its end at the flag of stage 3. Most moves come after a pause, so the
// clock runs between reports; a report sent too early would not fit the step and would be dropped.
TEST_F(DeckTutorialTest, TheDeckLessonMovesOnFromTheEquippedCardOnlyAfterItsPause) {
    ASSERT_NE(showWorld({{1, 3}, {2, 3}}), nullptr);
    setLessonsSeen(false, false, true);
    tutorial()->checkMapTutorials(0);
    run(1.65f);
    ASSERT_EQ(tutorial()->getStep(), 2);
    EXPECT_EQ(tutorial()->getTarget(), buttonPoint(MapLayerUI::Deck));
    // Stands for the deck screen opening with the lesson's card at this point; the card's shine
    // and step 3 follow within 0.45 s.
    tutorial()->waitingDeck(Vec2(200, 300));
    run(0.45f);
    ASSERT_EQ(tutorial()->getStep(), 3);
    ASSERT_NE(tutorial()->getCardShine(), nullptr);
    tutorial()->onCardSelected({Vec2(600, 200), Vec2(650, 200), {}, nullptr});
    run(0.55f);
    ASSERT_TRUE(tutorial()->isWaitingEquipButton());
    ASSERT_NE(tutorial()->getButtonShine(), nullptr);
    // This report moves the lesson at once, with no run between it and the check, unlike the equip
    // below.
    tutorial()->onButtonEquip(Vec2(100, 80));
    ASSERT_TRUE(tutorial()->isWaitingCardEquipped());

    tutorial()->onCardEquipped(Vec2(1000, 560));
    EXPECT_TRUE(GameSave::getInstance()->getTutorialDeckViewed()) << "the flag is set on the equip itself";
    // 0.35 s is short of the 0.4 s pause and the next 0.1 s brings it to 0.45 s, so the two checks
    // close in on the moment of the change.
    run(0.35f);
    EXPECT_TRUE(tutorial()->isWaitingCardEquipped()) << "still 6 until the 0.4 s pause is over";
    run(0.1f);
    EXPECT_TRUE(tutorial()->isWaitingDeckClose());
    // 90 to the right of the reported (1000, 560) and 35 below it.
    EXPECT_EQ(tutorial()->getHand()->getPosition(), Vec2(1090, 525));
    tutorial()->onCardEquipped(Vec2(5, 5));
    EXPECT_EQ(tutorial()->getTarget(), Vec2(1000, 560)) << "a later report is ignored";
    EXPECT_TRUE(tutorial()->isWaitingDeckClose());

    // Closing the deck only changes the step; the target comes from waitingStage, which finds the
    // flag of the given stage on the map.
    tutorial()->onDeckBuilderClosed();
    EXPECT_TRUE(tutorial()->isWaitingStageThree());
    tutorial()->waitingStage(3);
    EXPECT_EQ(tutorial()->getTarget(), flagPoint(3));
    run(0.45f);
    EXPECT_TRUE(tutorial()->isWaitingStageThree());
    tutorial()->onStageBriefingOpened(Vec2(700, 120));
    EXPECT_FALSE(tutorial()->isActive()) << "the briefing of stage 3 ends the deck lesson";
    EXPECT_EQ(GVFocusController::getInstance()->getCurrentContext(), "default");
}

TEST_F(DeckTutorialTest, TheNewMapLessonPointsAtTheFlagThenAtTheMapsButton) {
    ASSERT_NE(showWorld({{1, 3}}), nullptr);
    // Hidden first, so that finding the HUD shown later proves the lesson brought it back.
    map->getMapLayerUI()->hideHudImmediately(false);
    // This lesson is started directly and not by checkMapTutorials, and its flag is lit right
    // after the 1.0 s asked for, without the 1.6 s arrival pause of the others.
    tutorial()->showMapSelection(1.0f, 2);
    EXPECT_EQ(tutorial()->getKind(), DeckTutorial::NewMap);
    EXPECT_TRUE(tutorial()->isWaitingDelay());
    EXPECT_EQ(GVFocusController::getInstance()->getCurrentContext(), "new_map") << "the maps button takes the focus";
    run(1.05f);
    ASSERT_NE(tutorial()->getSpotlight(), nullptr) << "the new stage's flag is lit";
    run(5.0f);
    EXPECT_TRUE(tutorial()->isWaitingMapsButton());
    EXPECT_TRUE(map->getMapLayerUI()->isHudShown()) << "the HUD comes back for its maps button";
    EXPECT_EQ(tutorial()->getHand()->getPosition(), buttonPoint(MapLayerUI::Maps) + Vec2(100, -20));
    tutorial()->onMapsButton();
    EXPECT_FALSE(tutorial()->isActive());
}

TEST_F(DeckTutorialTest, TheLessonsNodesAreForgottenOnceTheMapIsGone) {
    startNextStageLesson();
    ASSERT_NE(tutorial()->getHand(), nullptr);
    // Taken away by someone else: the lesson no longer holds it.
    tutorial()->getSpotlight()->removeFromParent();
    EXPECT_EQ(tutorial()->getSpotlight(), nullptr);
    director->replaceScene(test::StandInScene::create());
    // A few frames let the director change scenes and the old map go.
    frames(3);
    EXPECT_EQ(tutorial()->getMap(), nullptr);
    EXPECT_EQ(tutorial()->getHand(), nullptr);
    EXPECT_EQ(tutorial()->getTooltip(), nullptr);
    // Left unfinished, the lesson ends with its map: still running it would
    // hold the next map's HUD; its flag stays clear for a later visit.
    EXPECT_FALSE(tutorial()->isActive());
    EXPECT_FALSE(GameSave::getInstance()->getTutorialNextStageViewed());
    // Reports that arrive after the map is gone must neither revive the lesson nor reach for its
    // nodes. The run between them is longer than the 0.4 s pause, so a step wrongly set going
    // would have time to act.
    tutorial()->onStageBriefingOpened(Vec2(700, 120));
    tutorial()->onSelectDifficulty();
    run(0.5f);
    tutorial()->onStagePlay();
    EXPECT_FALSE(tutorial()->isActive());
}

TEST_F(DeckTutorialTest, TheCardPredicatesRememberTheirFirstCard) {
    EXPECT_TRUE(tutorial()->isTutorialDeckCard({{"key", Value("card_tower_locked")}}, true));
    EXPECT_FALSE(tutorial()->isTutorialDeckCard({{"key", Value("card_tower_a")}}, true));
    // The same card is accepted further down; what changes in between is the start of the booster
    // lesson.
    EXPECT_FALSE(tutorial()->isTutorialTowerCard({{"key", Value("card_tower_a")}, {"type", Value(6)}}))
        << "the deck lesson points at unlocked cards only";
    // From here the first card of type 6 is taken and its key remembered. The tactic of type 2 is
    // refused and not remembered, card_tower_a is accepted, card_tower_b is refused, and
    // card_tower_a is accepted again when asked a second time.
    tutorial()->startBoosterTutorial(100, 100);
    EXPECT_FALSE(tutorial()->isTutorialTowerCard({{"key", Value("tactic")}, {"type", Value(2)}}));
    EXPECT_TRUE(tutorial()->isTutorialTowerCard({{"key", Value("card_tower_a")}, {"type", Value(6)}}));
    EXPECT_FALSE(tutorial()->isTutorialTowerCard({{"key", Value("card_tower_b")}, {"type", Value(5)}}));
    EXPECT_TRUE(tutorial()->isTutorialTowerCard({{"key", Value("card_tower_a")}, {"type", Value(6)}}));
    // The booster lesson started at (100, 100) aims at (50, 100), and the questions about cards in
    // between have not moved it.
    EXPECT_EQ(tutorial()->getTarget(), Vec2(50, 100));
}

}  // namespace
