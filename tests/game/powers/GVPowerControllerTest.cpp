// Dealing the hand, the rows of the build and fight phases, and what the
// hand keeps count of, on the sample stage.
#include <algorithm>
#include <cmath>

#include "PowersTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/NotificationCenter.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace powers_test {
namespace {

// These tests enter the stage with a chosen deck and look at the hand that results: which entries
// become cards, with what level and limit, where they lie, and how live counts change on destroy
// events.
class HandDealingTest : public HandStageTest {
protected:
    // The card's place on the screen (the bar is scaled and moved).
    static Vec2 onScreen(GVPowerCard* card) {
        // The position is relative to the card's parent, so the parent has to convert it.
        // Converting through the card itself would apply its own offset a second time.
        return card->getParent()->convertToWorldSpace(card->getPosition());
    }
};

TEST_F(HandDealingTest, AChallengeDeckForcesLevelAndLimitOfMapEntriesOnly) {
    // This is set before the hand is dealt and differs from the 3 forced below, so each level can
    // be traced to its source.
    CardManager::getInstance()->setCardLevel("unit_card", 2);
    ValueVector deck;
    // A deck entry may be a map with its own level and limit, or a bare id as in the next one.
    // Only the map form overrides what the player's collection and the card's settings say.
    deck.emplace_back(ValueMap{{"key", Value("tower_a")}, {"level", Value(3)}, {"qty_limit", Value(1)}});
    deck.emplace_back("unit_card");
    ASSERT_NO_FATAL_FAILURE(enter({}, ValueMap{{"challenge_deck", Value(deck)}}));

    GVPowerCard* forced = cardOf("tower_a");
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->getLevel(), 3);
    EXPECT_EQ(forced->getQuantityLimit(), 1);
    GVPowerCard* plain = cardOf("unit_card");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getLevel(), 2) << "the collection's level";
    EXPECT_EQ(plain->getQuantityLimit(), 2) << "the card's own limit";
}

TEST_F(HandDealingTest, RowsAreCentredWithoutThePlaceholders) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"card_tower_locked", "tower_a", "unit_card", "tower_b",
                                       "card_tactic_locked", "squad_card", "sky_card"})));
    // Seven ids go in, the two locked placeholders get no card, and the hero's card is added: 7 -
    // 2 + 1 = 6.
    GVRetainedList<GVPowerCard> cards = hand->getCards();
    EXPECT_EQ(cards.size(), 6u) << "five deck cards and the hero's";
    for (GVPowerCard* card : cards) {
        EXPECT_NE(card->getPowerId(), "card_tower_locked");
        EXPECT_NE(card->getPowerId(), "card_tactic_locked");
    }
    const float half = engine::Director::getInstance()->getVisibleSize().width / 2.0f;
    const float scale = hand->getCardScale();
    // Two towers: 85 wide, of which 42 (an integer half) lie left of the
    // centre; three tactics: 170, 85 to the left.
    struct Row {
        int kind;
        std::vector<const char*> order;
        float start;
    };
    // The width is that of the gaps, one for two cards and two for three. It is cut to an integer
    // before an integer halving: at a scale of 0.5 the towers' 42.5 becomes 42 and then 21, the
    // tactics' 85 becomes 42. The tolerance of 0.01 below would expose any other rounding.
    for (const Row& row : {Row{1, {"tower_a", "tower_b"}, half - float(int(std::trunc(scale * 85.0f)) / 2)},
                           Row{0, {"unit_card", "squad_card", "sky_card"},
                               half - float(int(std::trunc(scale * 170.0f)) / 2)}}) {
        SCOPED_TRACE(row.kind);
        const std::vector<GVPowerCard*> dealt = hand->getCardsOfKind(row.kind);
        ASSERT_EQ(dealt.size(), row.order.size());
        for (size_t i = 0; i < dealt.size(); ++i) {
            EXPECT_EQ(dealt[i]->getPowerId(), row.order[i]);
            // Only the start of the row is rounded. The step from card to card keeps its fraction,
            // so it is multiplied out here rather than added up from integers.
            EXPECT_NEAR(onScreen(dealt[i]).x, row.start + float(i) * 85.0f * scale, 0.01f);
        }
    }
}

TEST_F(HandDealingTest, TowerCardsOfKindComeLeftToRightWhateverTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"tower_a", "tower_b", "unit_card"})));
    GVPowerCard* first = cardOf("tower_a");
    GVPowerCard* second = cardOf("tower_b");
    const Vec2 left = first->getPosition();
    // The cards trade places while their order in the hand stays as dealt, so the result shows
    // that the row is ordered by position on the screen.
    first->setPosition(second->getPosition());
    second->setPosition(left);
    const std::vector<GVPowerCard*> towers = hand->getCardsOfKind(1);
    ASSERT_EQ(towers.size(), 2u);
    EXPECT_EQ(towers[0], second);
    EXPECT_EQ(towers[1], first);
    EXPECT_EQ(hand->getCardsOfKind(0).size(), 1u) << "the hero card is in neither row";
}

TEST_F(HandDealingTest, AnEmptyDeckAveragesToInfinity) {
    ASSERT_NO_FATAL_FAILURE(enter({}));
    // Users of the average must be ready for infinity rather than 0 when the deck has no cards,
    // even though the hero's card is in the hand.
    EXPECT_TRUE(std::isinf(hand->getAverageCardLevel()));
    EXPECT_NE(hand->getHeroCard(), nullptr);
}

TEST_F(HandDealingTest, EachDestroyedObjectLowersTheCountOfItsName) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"object_card", "unit_card"})));
    hand->incrementCardLiveCount("object_card");
    hand->incrementCardLiveCount("object_card");
    auto destroy = [&](const char* name) {
        // The event carries the bare name as its data. The cast only drops const to fit the
        // parameter type; the names passed here are string literals and must not be written to.
        director->getEventDispatcher()->dispatchCustomEvent("destroy_object", const_cast<char*>(name));
    };
    // The count runs 2, 1, 0, -1 over the three events: it is not held at zero.
    destroy("object_card");
    EXPECT_EQ(hand->getCardLiveCount("object_card"), 1);
    destroy("object_card");
    destroy("object_card");
    EXPECT_EQ(hand->getCardLiveCount("object_card"), -1);
    destroy("some_stage_object");
    EXPECT_EQ(hand->getCardLiveCount("some_stage_object"), -1) << "a new name starts at 0";
    // An event without a name has nothing to count. There is no value to compare; getting past
    // this call is the check.
    director->getEventDispatcher()->dispatchCustomEvent("destroy_object", nullptr);
}

// The two rows trade places: the fight phase raises the tactics and lowers the towers, the build
// phase does the reverse. Tests run 1.5 s after a change when they need the cards at rest.
class HandPhasesTest : public HandStageTest {};

TEST_F(HandPhasesTest, TheBuildPhaseRaisesTheTowerRowOnceAndLowersTheOther) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"tower_a", "unit_card"})));
    GVPowerCard* tower = cardOf("tower_a");
    GVPowerCard* tactic = cardOf("unit_card");
    // Starting from the fight phase puts the towers in their low place, which gives the rise below
    // a known starting point.
    hand->startFightPhase();
    run(1.5f);
    const Vec2 towerLow = tower->getPosition();
    const Vec2 tacticHigh = tactic->getPosition();
    EXPECT_EQ(towerLow, tower->getHomePosition());

    hand->startBuildPhase();
    run(0.65f);
    EXPECT_EQ(tower->getPosition(), towerLow) << "the raised row waits 0.7 s";
    float highest = tower->getPosition().y;
    // Frames are stepped one at a time, a second in all, because the peak of the overshoot lasts
    // only briefly and would be missed by looking at the end alone.
    for (int frame = 0; frame < 60; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        highest = std::max(highest, tower->getPosition().y);
    }
    // The peak may fall between two frames, hence the wider tolerance here than for the resting
    // places.
    EXPECT_NEAR(highest, towerLow.y + 290.0f, 0.5f) << "it overshoots by 10";
    EXPECT_NEAR(tactic->getPosition().y, tacticHigh.y - 280.0f, 0.01f);
    EXPECT_EQ(tower->getPosition(), towerLow + Vec2(0.0f, 280.0f));
    EXPECT_EQ(tower->getHomePosition(), tower->getPosition());
    EXPECT_FALSE(tower->isReturning());
    // The flag marks the cards of the lowered row, while the raised tower has already dropped it.
    EXPECT_TRUE(tactic->isReturning());
    EXPECT_TRUE(hand->isBuildPhase());

    // A second call in the same phase must start nothing. If it moved the row again, the towers
    // would end 560 above their low place instead of 280.
    hand->startBuildPhase();
    EXPECT_EQ(tower->getActionManager()->getNumberOfRunningActionsInTarget(tower), 0u);
    EXPECT_EQ(tactic->getActionManager()->getNumberOfRunningActionsInTarget(tactic), 0u);
    run(1.5f);
    EXPECT_EQ(tower->getPosition(), towerLow + Vec2(0.0f, 280.0f));
}

TEST_F(HandPhasesTest, APlayedTowerCardMarksTheStageAndATacticDoesNot) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"tower_a", "unit_card"})));
    struct Case {
        const char* id;
        bool marks;
    };
    for (const Case& c : {Case{"unit_card", false}, Case{"tower_a", true}}) {
        SCOPED_TRACE(c.id);
        // The flag belongs to the stage and is cleared for each card, so neither case sees the
        // result of the other.
        stage->setTowerCardPlayed(false);
        GVPowerCard* played = cardOf(c.id);
        // The home is read before the card is consumed. Afterwards the old pointer serves only for
        // comparison and is not followed, since the card has left the hand.
        const Vec2 home = played->getHomePosition();
        played->consume();
        EXPECT_EQ(stage->isTowerCardPlayed(), c.marks);
        GVPowerCard* fresh = cardOf(c.id);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, played) << "a fresh card takes the played one's place";
        EXPECT_EQ(fresh->getHomePosition(), home);
        // The replacement starts on cooldown, so playing a card does not hand the player another
        // ready one at once.
        EXPECT_FALSE(fresh->isReady());
    }
}

// With a pad the focus must stay in the hand: the card that replaces the
// played one takes it; without a pad the focus is left alone.
TEST_F(HandPhasesTest, WithAPadConnectedTheReplacingCardTakesTheFocus) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"tower_a", "unit_card"})));
    hand->startFightPhase();
    run(1.5f);
    auto& center = gc::NotificationCenter::defaultCenter();
    // The notifications pass the pad by address, so it has to live until the disconnect is posted
    // at the end of the test.
    gc::Controller pad("Pad", gc::Controller::ProfileKind::Extended);
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "pad connected" : "no pad");
        if (connected) center.post(gc::Notification::ControllerDidConnect, &pad);
        GVPowerCard* other = cardOf("tower_a");
        // The focus is put on a card that is not played, so that finding it on the fresh card can
        // only be the work of consume().
        other->focus();
        cardOf("unit_card")->consume();
        GVPowerCard* fresh = cardOf("unit_card");
        ASSERT_NE(fresh, nullptr);
        // One comparison covers both rounds: without a pad the fresh card must not have the focus,
        // with one it must.
        EXPECT_EQ(GVFocus::getFocused() == fresh, connected);
    }
    // The notification centre is shared, so the pad is signed off before it goes out of scope and
    // later tests do not see it as connected.
    center.post(gc::Notification::ControllerDidDisconnect, &pad);
}

// The stage's own hero fills its card's bar from the start, and every
// change of its health shows there; other units leave the bar alone.
TEST_F(HandPhasesTest, TheHeroCardsBarShowsTheHerosHealth) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card"})));
    GVHealthBar* bar = hand->getHeroCard()->getHeroHealthBar();
    ASSERT_NE(bar, nullptr);
    GVUnit* hero = stage->getLayerEntities()->getHero();
    ASSERT_NE(hero, nullptr);
    const int full = hero->getMaxHealth();
    // With more than 4 health, the integer quarter taken below is at least 1, so there is damage
    // to show.
    ASSERT_GT(full, 4);
    EXPECT_FLOAT_EQ(bar->getMaximum(), float(full));
    EXPECT_FLOAT_EQ(bar->getCurrent(), float(full));

    hero->receiveDamage(full / 4, 3, 0, nullptr, nullptr, 0.0f);
    // The bar is compared with the health the hero really has left, not with a computed loss, so
    // the check holds whatever part of the damage gets through.
    EXPECT_FLOAT_EQ(bar->getCurrent(), float(hero->getHealth()));
    // The fill's width is the share of health left: 75 of 100 would give a scale of 0.75.
    EXPECT_NEAR(bar->getFill()->getScaleX(), float(hero->getHealth()) / float(full), 1e-5);
    EXPECT_TRUE(bar->isVisible()) << "the card's bar never hides";

    // This unit joins the layer but is not made its hero, so its damage must leave the bar where
    // the hero's health put it.
    GVUnit* grunt = GVUnitFactory::getInstance()->createUnitWithConfig(
        "grunt", ValueMap{{"health", Value(100)}}, nullptr, 1, 0, 0, 1, Vec2(300.0f, 200.0f));
    ASSERT_NE(grunt, nullptr);
    stage->getLayerEntities()->addUnitToLayer(grunt);
    grunt->receiveDamage(10, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_FLOAT_EQ(bar->getCurrent(), float(hero->getHealth()));
}

// The shoulder buttons reach the hero only while its card is in play.
TEST_F(HandPhasesTest, TheHeroIsSelectableByButtonOnlyWhileItsCardIsPlayable) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card"})));
    GVPowerCard* card = hand->getHeroCard();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(stage->getLayerEntities()->getHero(), nullptr);
    EXPECT_TRUE(stage->canSelectHero());
    card->setVisible(false);
    EXPECT_FALSE(stage->canSelectHero()) << "hidden card";
    // Shown again before it is greyed, so that each of the two conditions is seen to block the
    // selection by itself.
    card->setVisible(true);
    card->showDisabled();
    EXPECT_FALSE(stage->canSelectHero()) << "greyed card";
    card->showEnabled();
    EXPECT_TRUE(stage->canSelectHero());
}

TEST_F(HandPhasesTest, TheHeroCardFollowsTheHerosSelectionAndStaysUpInBothPhases) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card"})));
    GVPowerCard* card = hand->getHeroCard();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->getHeroHealthBar(), nullptr);
    EXPECT_EQ(card->getFrameName(), "heroPortrait_ingame_0001.png");
    GVUnit* hero = GVUnitFactory::getInstance()->createUnitWithConfig(
        "grunt", ValueMap{{"health", Value(100)}}, nullptr, 1, 0, 0, 1, Vec2(200.0f, 200.0f));
    ASSERT_NE(hero, nullptr);
    // Being a hero is recorded twice, on the unit here and as the layer's current hero below. The
    // test sets both before it selects the unit.
    hero->setHero(true);
    stage->getLayerEntities()->addUnitToLayer(hero);
    stage->getLayerEntities()->setHero(hero);
    hero->select();
    EXPECT_TRUE(card->isHeroSelected());
    EXPECT_EQ(card->getFrameName(), "heroPortrait_ingame_0012.png");
    hero->deselect();
    EXPECT_FALSE(card->isHeroSelected());
    EXPECT_EQ(card->getFrameName(), "heroPortrait_ingame_0001.png");

    run(1.0f);  // the HUD slides in and raises the hero's card
    const Vec2 home = card->getHomePosition();
    // Both changes come in the same frame, after the card's home has been noted. If either row
    // took the hero's card along, its home would differ once the moves have settled.
    hand->startFightPhase();
    hand->startBuildPhase();
    run(1.5f);
    EXPECT_EQ(card->getHomePosition(), home) << "the rows swap without it";
}

// The number keys stand for the cards of the raised row, left to right.
class HandSlotsTest : public HandStageTest {};

TEST_F(HandSlotsTest, SlotKeysPickTheRaisedRowsCardsAndToggleTheirSelection) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"tower_b", "unit_card", "tower_a"})));
    // Both amounts are set high so that a card's price is not what keeps a slot from being used.
    setMoney(500, 100);
    run(0.2f);
    struct Case {
        int slot;
        const char* id;
    };
    // Slots count from 1 over the raised row only. The deck order tower_b, unit_card, tower_a
    // gives the towers slots 1 and 2, the lowered tactic none, and 0 and 3 lie outside the row.
    for (const Case& c : {Case{1, "tower_b"}, Case{2, "tower_a"}, Case{3, nullptr}, Case{0, nullptr}}) {
        SCOPED_TRACE(c.slot);
        GVPowerCard* card = stage->powerSlotCard(c.slot);
        // An empty slot is turned into an empty string on both sides, so the same line checks
        // found and missing cards.
        EXPECT_EQ(card ? card->getPowerId() : std::string(), c.id ? c.id : "");
        EXPECT_EQ(stage->canUsePowerSlot(c.slot), c.id != nullptr);
    }
    GVPowerCard* first = cardOf("tower_b");
    stage->usePowerSlot(1);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getHighlight()->isVisible());
    // The highlight keeps its full opacity while the card fades around it
    // (an exhausted card cascades a lower opacity to its face).
    first->setCascadeOpacityEnabled(true);
    first->setOpacity(100);
    EXPECT_EQ(first->getDisplayedOpacity(), 100);
    // An ordinary child of a cascading parent would show 255 * 100 / 255 = 100 here. The highlight
    // stays at 255 and so is exempt from the fade.
    EXPECT_EQ(first->getHighlight()->getDisplayedOpacity(), 255);
    first->setOpacity(255);
    stage->usePowerSlot(1);
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(first->getHighlight()->isVisible());

    // A card waiting for its cooldown is not playable from its key.
    first->startCooldown(5.0f, 100.0f);
    EXPECT_FALSE(stage->canUsePowerSlot(1));
    // The key is used although the slot has just said no: usePowerSlot() has to refuse by itself
    // and not rely on its caller having asked.
    stage->usePowerSlot(1);
    EXPECT_FALSE(first->isSelected());

    hand->startFightPhase();
    // No frame runs after the change of phase, so the slots switch at once and do not wait for the
    // rows to finish moving. The hand has one tactic, which leaves slot 2 empty.
    EXPECT_EQ(stage->powerSlotCard(1), cardOf("unit_card"));
    EXPECT_EQ(stage->powerSlotCard(2), nullptr);
}

}  // namespace
}  // namespace powers_test

namespace powers_test {
namespace {

// The rule is called on the class with plain values, so no stage is needed. The first row meets
// every condition and each of the others breaks exactly one, so a failing row points at the
// condition that is no longer checked.
TEST(HarpoonersLoanTest, OnlyTheSecondWaveOfTheThirdWastelandStageOutsideChallenges) {
    const struct {
        // It plays no part in the rule and is printed only on failure, to name the row.
        const char* why;
        const char* challenge;
        const char* world;
        int stage;
        int wave;
        bool unlocked;
        bool lends;
    } cases[] = {
        {"the loan", "", "wasteland", 3, 2, false, true},
        {"a challenge", "only_towers", "wasteland", 3, 2, false, false},
        {"another world", "", "swamp", 3, 2, false, false},
        {"another stage", "", "wasteland", 2, 2, false, false},
        {"another wave", "", "wasteland", 3, 3, false, false},
        {"unlocked already", "", "wasteland", 3, 2, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GVGameplayScene::lendsHarpooners(c.challenge, c.world, c.stage, c.wave, c.unlocked),
                  c.lends)
            << c.why;
    }
}

}  // namespace
}  // namespace powers_test
