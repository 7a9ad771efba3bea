// What each card type leaves on the sample stage when it is played at a
// point, and what playing costs.
#include <algorithm>

#include "PowersTestSupport.h"
#include "engine/text/Label.h"
#include "game/bullets/GVBullet.h"
#include "game/meta/PowerUpInventory.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVSquad.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace powers_test {
namespace {

// The tests follow one path: SetUp() registers the special cards, enter() deals the named ones,
// play() drops a card at a point, and the result is read back from the stage's layers, the oil or
// the power-up stock. A play replaces the card in the hand, so cards are looked up by id again
// after each use.
class CardCastTest : public HandStageTest {
protected:
    void SetUp() override {
        HandStageTest::SetUp();
        // A unit of the player's side that follows the paths, so the card's
        // walk to the nearest path node shows.
        GameSettings::getInstance()->unitsSettings["card_walker"] =
            ValueMap{{"health", Value(50)}, {"speed", Value(60)}, {"walk_type", Value(1)},
                     {"block_type", Value(0)}};
        ValueMap settings = testCards();
        // This must stay a reference: the cards are added to the map inside settings, which is
        // what the manager receives below. With a copy they would be lost.
        ValueMap& cards = settings["cards"].asValueMap();
        cards["walker_card"] = card(0, 0, {{"unit", Value("card_walker")}});
        // It differs from walker_card in a single flag, so a difference in how the two units
        // behave comes from that flag.
        cards["still_walker_card"] =
            card(0, 0, {{"unit", Value("card_walker")}, {"not_is_away_from_path", Value(true)}});
        cards["limited_walker_card"] =
            card(0, 0, {{"unit", Value("card_walker")}, {"qty_limit", Value(2)}});
        ValueVector three;
        // Three different x offsets let the test tell the objects apart after sorting; the shared
        // y of 5 shows that both coordinates are applied.
        for (float x : {-30.0f, 0.0f, 30.0f}) {
            three.emplace_back(ValueMap{{"type", Value("blood_decal")},
                                        {"layer", Value("decals")},
                                        {"offset_location", Value(ValueMap{{"x", Value(x)}, {"y", Value(5)}})}});
        }
        cards["three_objects_card"] = card(2, 0, {{"object", Value(three)}, {"show_confirm", Value(false)}});
        // One object serves the three cards below. They differ only in their power-up keys, so a
        // difference in counter or stock cannot come from what they place.
        const Value decal(ValueMap{{"type", Value("blood_decal")}, {"layer", Value("decals")}});
        cards["bomb_card"] = card(2, 0, {{"object", decal}, {"power_up_type", Value("GV4_POWER_UP_BOMB")}});
        cards["endless_bomb_card"] = card(2, 0, {{"object", decal},
                                                 {"power_up_type", Value("GV4_POWER_UP_DRILL_MINE")},
                                                 {"infinite", Value(true)}});
        cards["plain_card"] = card(2, 0, {{"object", decal}});
        cards["limited_squad_card"] =
            card(1, 0, {{"unit", Value("soldier")}, {"count", Value(1)}, {"qty_limit", Value(1)}});
        CardManager::getInstance()->setSettings(settings);
    }
    void TearDown() override {
        // The unit settings belong to a singleton that outlasts the fixture, so the entry added in
        // SetUp() is taken out by hand, or later tests in the same process would still find it.
        GameSettings::getInstance()->unitsSettings.erase("card_walker");
        HandStageTest::TearDown();
    }

    // Plays the card at the point as a drop of the selected card.
    bool play(const std::string& id, const Vec2& point) {
        // The lookup is done at each call because the card of an earlier play has been replaced by
        // a fresh one under the same id.
        GVPowerCard* played = cardOf(id);
        // False therefore means either no such card in the hand or a refused action. Tests that
        // expect a refusal also use the card from cardOf(), which tells the two apart.
        if (played == nullptr) return false;
        played->setSelected(true);
        return played->performActionAt(2, {}, point);
    }
    // Only direct children of the entity layer are searched, in child order, and the cast drops
    // nodes that are not units. The list is a snapshot: it does not grow with later plays, so
    // tests ask again after each one.
    std::vector<GVUnit*> unitsNamed(const std::string& name) const {
        std::vector<GVUnit*> found;
        for (engine::Node* child : stage->getLayerEntities()->getChildren()) {
            auto* unit = dynamic_cast<GVUnit*>(child);
            if (unit && unit->getName() == name) found.push_back(unit);
        }
        return found;
    }
    // A point of the map beside the road.
    Vec2 besideRoad() const {
        GVLayerEntities* layer = stage->getLayerEntities();
        // The grid is tried column by column, x from 100 to 980 and y from 60 to 540 in steps of
        // 20, and the first match wins, so the same map gives the same point each time.
        for (float x = 100.0f; x < 1000.0f; x += 20.0f) {
            for (float y = 60.0f; y < 560.0f; y += 20.0f) {
                if (layer->isPointOnPath(x, y)) continue;
                // Being off the road is not enough: the search must also find a valid node, or the
                // walker would have nowhere to go.
                const gvDataPath near = stage->findNearestPathNode(Vec2(x, y), 25, true, 50, false, false);
                if (near.isValid()) return Vec2(x, y);
            }
        }
        // A negative x cannot come from the grid, so it tells the caller that no point was found.
        return Vec2(-1.0f, -1.0f);
    }
};

TEST_F(CardCastTest, AUnitCardsUnitWalksToTheNearestPathNodeUnlessToldToStay) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"walker_card", "still_walker_card"})));
    const Vec2 point = besideRoad();
    ASSERT_GE(point.x, 0.0f) << "the sample map has a point beside its road";

    ASSERT_TRUE(play("walker_card", point));
    std::vector<GVUnit*> walkers = unitsNamed("card_walker");
    ASSERT_EQ(walkers.size(), 1u);
    // The destination has to differ from the drop point and lie on the road. Together the checks
    // below rule out a unit that merely moves, or one sent to the spot where it already stands.
    const Vec2 goal = walkers[0]->getDestination();
    EXPECT_TRUE(walkers[0]->isMoving());
    EXPECT_GT(goal.distance(point), 1.0f);
    EXPECT_TRUE(stage->getLayerEntities()->isPointOnPath(goal.x, goal.y));

    ASSERT_TRUE(play("still_walker_card", point));
    // Both cards make units of the same name, so the list now holds the first walker too. Index 1
    // relies on the later unit coming later among the children.
    walkers = unitsNamed("card_walker");
    ASSERT_EQ(walkers.size(), 2u);
    EXPECT_FALSE(walkers[1]->isMoving()) << "the second unit stays where it was dropped";
}

TEST_F(CardCastTest, ALimitedUnitCardCountsEachUnitAndAnUnlimitedOneNone) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"limited_walker_card", "walker_card"})));
    GVLayerEntities* layer = stage->getLayerEntities();
    const Vec2 point = besideRoad();
    ASSERT_TRUE(play("limited_walker_card", point));
    EXPECT_EQ(layer->getUnitCount("card_walker"), 1);
    // A fresh card waits for its cooldown; the limit is on the map, not on
    // the card.
    GVPowerCard* fresh = cardOf("limited_walker_card");
    // Without this the second play could be refused for the cooldown, although one of the two
    // allowed units is still free.
    fresh->endCooldown();
    ASSERT_TRUE(play("limited_walker_card", point));
    EXPECT_EQ(layer->getUnitCount("card_walker"), 2);
    fresh = cardOf("limited_walker_card");
    // With the cooldown out of the way, only the limit is left to explain the refusal that
    // follows.
    fresh->endCooldown();
    EXPECT_FALSE(play("limited_walker_card", point)) << "two of two are on the map";

    // Same unit, but from a card without a limit: three units stand on the map while the count
    // stays at 2. The count follows plays of limited cards, not the units present.
    ASSERT_TRUE(play("walker_card", point));
    EXPECT_EQ(layer->getUnitCount("card_walker"), 2);
    EXPECT_EQ(unitsNamed("card_walker").size(), 3u);
}

// A limit holds units, objects and towers of a card on the map, not the
// soldiers of a squad card.
TEST_F(CardCastTest, ASquadCardPlaysAgainWhateverItsLimit) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"limited_squad_card"})));
    const Vec2 point(400.0f, 300.0f);
    ASSERT_TRUE(play("limited_squad_card", point));
    // The soldiers carry the card's id as their name, not the "soldier" of the unit setting. A
    // count of 1 gives one of them, which would already fill the limit of 1.
    EXPECT_EQ(unitsNamed("limited_squad_card").size(), 1u);
    GVPowerCard* fresh = cardOf("limited_squad_card");
    fresh->endCooldown();
    // Availability and the play itself are checked separately, as the limit must hold back
    // neither.
    EXPECT_TRUE(fresh->isAvailable());
    EXPECT_TRUE(play("limited_squad_card", point));
}

// A power-up card spends the player's stock at each use and shows what is
// left, below zero once it is gone; an infinite one, or a card naming no
// power-up, counts nothing and shows no counter.
TEST_F(CardCastTest, APowerUpCardSpendsOneOfItsStockPerUseAndShowsWhatIsLeft) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"bomb_card", "endless_bomb_card", "plain_card"})));
    PowerUpInventory* inventory = PowerUpInventory::getInstance();
    // Amounts are compared with these starting values, so the test does not depend on how much
    // stock there is. Index 1 is what bomb_card spends, index 2 what endless_bomb_card would
    // spend.
    const int bombs = inventory->getPowerUpAmount(1);
    const int mines = inventory->getPowerUpAmount(2);
    ASSERT_NE(cardOf("bomb_card")->getPowerUpCounter(), nullptr);
    EXPECT_EQ(cardOf("bomb_card")->getPowerUpCounter()->getString(), std::to_string(bombs));
    EXPECT_EQ(cardOf("endless_bomb_card")->getPowerUpCounter(), nullptr);
    EXPECT_EQ(cardOf("plain_card")->getPowerUpCounter(), nullptr);

    const Vec2 point(400.0f, 300.0f);
    for (int use = 1; use <= 2; ++use) {
        ASSERT_TRUE(play("bomb_card", point));
        GVPowerCard* fresh = cardOf("bomb_card");
        ASSERT_NE(fresh->getPowerUpCounter(), nullptr) << "the card dealt in its place counts on";
        // From a stock of 0 the two uses show "-1" and then "-2": the label is the plain number,
        // not cut off at zero.
        EXPECT_EQ(fresh->getPowerUpCounter()->getString(), std::to_string(bombs - use));
        // The card just dealt is on cooldown, and the next round has to be able to play it.
        fresh->endCooldown();
    }
    EXPECT_EQ(inventory->getPowerUpAmount(1), bombs - 2);

    ASSERT_TRUE(play("endless_bomb_card", point));
    EXPECT_EQ(inventory->getPowerUpAmount(2), mines) << "an infinite power-up spends nothing";
}

TEST_F(CardCastTest, AListOfThreeObjectsMakesThreeObjectsAtTheirOffsets) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"three_objects_card"})));
    engine::Node* decals = stage->getStageLayer("decals");
    const size_t before = decals->getChildrenCount();
    const Vec2 point(400.0f, 300.0f);
    ASSERT_TRUE(play("three_objects_card", point));
    std::vector<Vec2> made;
    for (engine::Node* child : decals->getChildren()) {
        // The layer may hold other nodes, so only common objects within 40 of the drop count. The
        // outer offsets (30 across, 5 up) are about 30.4 away, the middle one 5, so all three fit.
        if (dynamic_cast<GVCommonObject*>(child) && child->getPosition().distance(point) < 40.0f) {
            made.push_back(child->getPosition());
        }
    }
    ASSERT_GE(decals->getChildrenCount(), before + 3);
    // The order of the children is not part of what is tested; sorting by x lines the objects up
    // with the offsets -30, 0 and 30.
    std::sort(made.begin(), made.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    ASSERT_EQ(made.size(), 3u);
    // For the drop at (400, 300) the three places are (370, 305), (400, 305) and (430, 305).
    EXPECT_EQ(made[0], point + Vec2(-30.0f, 5.0f));
    EXPECT_EQ(made[1], point + Vec2(0.0f, 5.0f));
    EXPECT_EQ(made[2], point + Vec2(30.0f, 5.0f));
}

TEST_F(CardCastTest, ASkyProjectileStartsAWindowHeightAndFiftyAboveThePoint) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"sky_card"})));
    // The second amount is the oil: the card takes 25 of these 100, which leaves the 75 checked at
    // the end.
    setMoney(0, 100);
    engine::Node* top = stage->getStageLayer("top");
    const Vec2 point(500.0f, 250.0f);
    ASSERT_TRUE(play("sky_card", point));
    GVBullet* bullet = nullptr;
    for (engine::Node* child : top->getChildren()) {
        if (auto* b = dynamic_cast<GVBullet*>(child)) bullet = b;
    }
    ASSERT_NE(bullet, nullptr);
    const float height = engine::Director::getInstance()->getWinSize().height;
    // The test runs no frame between the play and this check, so it sees the starting place and
    // not a point of the fall. With a window 600 high, that would be y = 250 + 600 + 50 = 900.
    EXPECT_EQ(bullet->getPosition(), point + Vec2(0.0f, height + 50.0f));
    EXPECT_EQ(stage->getOil(), 75) << "the card's 25 oil are paid";
}

TEST_F(CardCastTest, ASquadCardLeavesItsSoldiersOnTheMap) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"squad_card"})));
    setMoney(0, 50);
    const Vec2 point(400.0f, 300.0f);
    ASSERT_TRUE(play("squad_card", point));
    // The card costs 20 of the 50 oil, once for the whole squad and not per soldier.
    EXPECT_EQ(stage->getOil(), 30);
    // Time passes before the soldiers are examined, so the checks hold for a squad that has lived
    // through several frames, not just for the moment of the play.
    run(0.5f);
    gameplay_test::GameplayTest::drain();
    run(0.1f);
    const std::vector<GVUnit*> soldiers = unitsNamed("squad_card");
    ASSERT_EQ(soldiers.size(), 3u);
    GVSquad* squad = soldiers[0]->getSquad();
    ASSERT_NE(squad, nullptr) << "the squad outlives the frame it was made in";
    EXPECT_EQ(squad->getUnits().size(), 3u);
    EXPECT_EQ(squad->getCardKey(), "squad_card");
    for (GVUnit* soldier : soldiers) EXPECT_EQ(soldier->getArmyType(), 1);
    // Around the point, each on a place of its own rather than stacked
    // into what looks like one soldier.
    for (size_t i = 0; i < soldiers.size(); ++i) {
        EXPECT_LT(soldiers[i]->getPosition().distance(point), 30.0f);
        // Starting at i + 1 visits the pairs 0-1, 0-2 and 1-2 once each and never compares a
        // soldier with itself, where a distance of 0 would fail.
        for (size_t j = i + 1; j < soldiers.size(); ++j) {
            EXPECT_GT(soldiers[i]->getPosition().distance(soldiers[j]->getPosition()), 20.0f);
        }
    }
}

TEST_F(CardCastTest, AHeroUltimateNeedsAHeroThatCanAndIsPaidOnlyThen) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"ultimate_card"})));
    setMoney(0, 20);
    const Vec2 point(300.0f, 300.0f);
    EXPECT_FALSE(play("ultimate_card", point)) << "no hero on the stage";
    EXPECT_EQ(stage->getOil(), 20);
    // The refused card stays ready, which is why it can be tried again below without ending a
    // cooldown.
    EXPECT_TRUE(cardOf("ultimate_card")->isReady());

    ValueMap record = gameplay_test::withSkills({gameplay_test::skill("ultimate")});
    record["health"] = 100;
    GVUnit* hero = GVUnitFactory::getInstance()->createUnitWithConfig("grunt", record, nullptr, 1, 0,
                                                                      0, 1, Vec2(200.0f, 200.0f));
    ASSERT_NE(hero, nullptr);
    stage->getLayerEntities()->addUnitToLayer(hero);
    stage->getLayerEntities()->setHero(hero);
    // The cast relies on withSkills() having given the hero a probe skill under this name. A
    // missing skill stays null through the cast and is caught by the next check.
    auto* ultimate = static_cast<gameplay_test::ProbeSkill*>(hero->getSkill("ultimate"));
    ASSERT_NE(ultimate, nullptr);
    ultimate->startable = false;
    EXPECT_FALSE(play("ultimate_card", point)) << "the hero's ultimate cannot start";
    EXPECT_EQ(stage->getOil(), 20);

    ultimate->startable = true;
    EXPECT_TRUE(play("ultimate_card", point));
    // Exactly one start shows that the refused attempt did not trigger the skill either. The
    // successful one costs 5 oil, from 20 to 15.
    EXPECT_EQ(ultimate->starts, 1);
    EXPECT_EQ(stage->getOil(), 15);
    ASSERT_NE(ultimate->getActionTarget(), nullptr);
    EXPECT_EQ(ultimate->getActionTarget()->getPosition(), point);
}

}  // namespace
}  // namespace powers_test
