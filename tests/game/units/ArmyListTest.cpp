// The army lists of the entities layer: lists by target priority, counted
// units, removal, changing sides, spawning and killing a whole army.
#include "UnitTestSupport.h"

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/towers/GVTowerFactory.h"

namespace units_test {
namespace {

using level_test::pathRecord;

// A status effect that only carries its key (the swap-army marker).
class MarkerModifier : public GVModifier {
public:
    // Puts a marker of `key` on `target`.
    static void markOn(GVGameObject* target, const std::string& key) {
        // The reference from new goes to the autorelease pool, so nothing here has to release the
        // marker.
        auto* modifier = new MarkerModifier();
        modifier->init(target, ValueMap{{"key", Value(key)}, {"id", Value(key)}}, nullptr);
        modifier->autorelease();
        target->addModifier(modifier);
    }
};

// A skill that refuses its owner's death.
class VetoSkill : public GVSkill {
public:
    // False is the refusal; the killing test below checks that an army-wide kill goes through in
    // spite of it.
    bool onDeath(bool) override { return false; }
};

// Counts the "vl_limited_card" events, so a test can tell a removal that posts from one that
// changes a count. The listener and the "veto" skill sit in shared objects and must be taken out
// again in TearDown.
class ArmyListTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({pathRecord(40)});
        // The callback captures the fixture, so the listener has to be removed before the fixture
        // is destroyed.
        limitedCards = engine::EventListenerCustom::create(
            "vl_limited_card", [this](engine::EventCustom*) { ++limitedCardPosts; });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(limitedCards, 1);
        GVSkillFactory::getInstance()->registerSkill("veto", [] { return new VetoSkill(); });
    }
    void TearDown() override {
        GVSkillFactory::getInstance()->unregisterSkill("veto");
        director->getEventDispatcher()->removeEventListener(limitedCards);
        UnitTest::TearDown();
    }
    static ValueMap withPriority(int priority) {
        return ValueMap{{"health", Value(10)}, {"target_priority", Value(priority)}};
    }
    // Sums a whole side, because its units are spread over one list per target priority.
    size_t listed(const std::vector<engine::Vector<GVUnit*>>& side) const {
        size_t n = 0;
        for (const auto& list : side) n += list.size();
        return n;
    }

    engine::EventListenerCustom* limitedCards = nullptr;
    int limitedCardPosts = 0;
};

// A unit's target priority is the index of its list. Priority 3 therefore needs four lists, and
// the three below it exist but stay empty.
TEST_F(ArmyListTest, TargetPriorityGrowsTheListsOfItsSide) {
    GVUnit* high = make(withPriority(3));
    layer->addToArmyList(high);
    ASSERT_EQ(layer->getEnemyLists().size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(layer->getEnemyLists()[i].empty()) << i;
    EXPECT_TRUE(layer->getEnemyLists()[3].contains(high));
    GVUnit* low = make(withPriority(1));
    layer->addToArmyList(low);
    // Priority 1 fits into the four lists already there, so the side does not grow again.
    EXPECT_EQ(layer->getEnemyLists().size(), 4u);
    EXPECT_TRUE(layer->getEnemyLists()[1].contains(low));
    EXPECT_TRUE(layer->getAllyLists().empty());
    // Army 1 is the player's side; any other value the enemy side.
    layer->addToArmyList(make(withPriority(0), 1));
    layer->addToArmyList(make(withPriority(0), 7));
    EXPECT_EQ(listed(layer->getAllyLists()), 1u);
    // The units with priorities 3 and 1 plus the one of army 7 make three.
    EXPECT_EQ(listed(layer->getEnemyLists()), 3u);
}

// Only the first removal lowers the count, but both calls post the event. Cards that depend on the
// count hear of each call, and a repeated removal must not push the count below zero.
TEST_F(ArmyListTest, RemovingACountedUnitLowersItsCountOnceAndPostsEachTime) {
    GVUnit* unit = make(withPriority(0), 1);
    layer->addCountedUnit(unit);
    EXPECT_EQ(unit->getParent(), layer);
    EXPECT_EQ(layer->getUnitCount("grunt"), 1);
    // The layer's reference may be the last one, so this extra one keeps the unit valid for the
    // second removal and the checks between.
    unit->retain();
    layer->removeUnit(unit);
    EXPECT_EQ(layer->getUnitCount("grunt"), 0);
    EXPECT_EQ(unit->getParent(), nullptr);
    EXPECT_EQ(listed(layer->getAllyLists()), 0u);
    layer->removeUnit(unit);
    EXPECT_EQ(layer->getUnitCount("grunt"), 0);
    EXPECT_EQ(limitedCardPosts, 2);
    unit->release();
    EXPECT_EQ(layer->getUnitCount("never counted"), 0);
}

// The army is changed first, and the move then has to find the unit in its old list although the
// unit already reports army 1. The priority goes along: 2 needs three lists on the ally side, and
// the unit stays a child of the layer.
TEST_F(ArmyListTest, MovingToTheOtherSideFollowsTheNewArmy) {
    GVUnit* unit = make(withPriority(2), 0);
    layer->addUnitToLayer(unit);
    unit->setArmyType(1);
    layer->moveUnitToOtherSide(unit);
    EXPECT_EQ(listed(layer->getEnemyLists()), 0u);
    ASSERT_EQ(layer->getAllyLists().size(), 3u);
    EXPECT_TRUE(layer->getAllyLists()[2].contains(unit));
    EXPECT_EQ(unit->getParent(), layer);
}

// The last call asks for lane 5 << 32, whose low 32 bits are zero. Cut down to 32 bits it would
// become lane 0, which exists, so the null result shows that the full value is checked.
TEST_F(ArmyListTest, SpawnedUnitsJoinTheirArmyAndTheLayer) {
    // Spawning by name reads the unit's record from these settings, so "grunt" must be there
    // before the first spawn.
    GameSettings::getInstance()->unitsSettings =
        ValueMap{{"grunt", Value(ValueMap{{"health", Value(10)}, {"gold", Value(7)}})}};
    GVUnit* paid = layer->spawnUnit("grunt", 0, 39, 0, 0, false, 0, 0.0f, 0.0f, false, "spawn");
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(paid->getGold(), 7);
    EXPECT_EQ(paid->getNodeIndex(), 39);  // the last node stays the next one
    EXPECT_EQ(paid->getPosition(), level_test::nodePoint(0, 39));
    EXPECT_EQ(paid->getParent(), layer);
    EXPECT_TRUE(layer->getEnemyLists()[0].contains(paid));
    // The tenth argument is now true, and the unit brings no gold although its record says 7.
    GVUnit* free = layer->spawnUnit("grunt", 0, 3, 0, 0, false, 0, 0.0f, 0.0f, true, "spawn");
    EXPECT_EQ(free->getGold(), 0);
    // A free unit takes its level and its point straight from the call instead of a path node.
    GVUnit* ally = layer->spawnFreeUnit("grunt", 1, false, 0, "spawn", 2, 50.0f, 60.0f);
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(ally->getLevel(), 2);
    EXPECT_EQ(ally->getPosition(), Vec2(50.0f, 60.0f));
    EXPECT_TRUE(layer->getAllyLists()[0].contains(ally));
    EXPECT_TRUE(layer->hasEnemiesLeft());
    // A lane the level lacks gives nothing.
    EXPECT_EQ(layer->spawnUnit("grunt", int64_t{5} << 32, 0, 0, 0, false, 0, 0, 0, false, ""),
              nullptr);
}

// Killing army 0 takes the enemy despite its refusing skill, and also the swapped unit, which
// reports army 1 but carries the "swap_army" marker. The plain unit of army 1 must survive that
// call.
TEST_F(ArmyListTest, KillingAnArmyTakesItsSwappedUnitsAndIgnoresVetoes) {
    ValueMap vetoing = gameplay_test::withSkills({ValueMap{{"key", Value("veto")}}});
    vetoing["health"] = 10;
    GVUnit* enemy = make(vetoing, 0);
    GVUnit* swapped = make(withPriority(0), 1);
    GVUnit* ally = make(withPriority(0), 1);
    for (GVUnit* unit : {enemy, swapped, ally}) layer->addUnitToLayer(unit);
    MarkerModifier::markOn(swapped, "swap_army");
    layer->killUnitsOfArmy(0, true);
    EXPECT_TRUE(enemy->isDeathAnnounced());
    EXPECT_TRUE(swapped->isDead());
    EXPECT_FALSE(ally->isDead());

    // No unit here belongs to army 3, yet this call must kill the remaining ally of army 1.
    layer->killUnitsOfArmy(3, true);
    EXPECT_TRUE(ally->isDead());
}

TEST_F(ArmyListTest, RemovingACountedTowerTwiceKeepsItsCountAtZero) {
    GVTower* tower = GVTowerFactory::getInstance()->createTower("archer", ValueMap{}, 0, 1,
                                                                Vec2(10, 10), Vec2::ZERO);
    layer->addTower(tower);
    EXPECT_EQ(layer->getTowerCount("archer"), 1);
    EXPECT_EQ(tower->getParent(), layer);
    // Keeps the tower alive past the first removal, since it is passed in again and released only
    // at the end.
    tower->retain();
    layer->removeTower(tower);
    layer->removeTower(tower);
    EXPECT_EQ(layer->getTowerCount("archer"), 0);
    // One post for each removal, though only the first one changed the count.
    EXPECT_EQ(limitedCardPosts, 2);
    EXPECT_TRUE(layer->getTowers().empty());
    tower->release();
}

// These queries skip a tower that is still building. Three of the four towers therefore count,
// whatever limit or order is asked for.
TEST_F(ArmyListTest, TowerQueriesTakeBuiltTowersOfTheArmy) {
    // The fourth tower has a construction phase and is still building (its
    // skills are not ticked here); the others are finished as they are made.
    const ValueMap building{
        {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("build")}})})}};
    std::vector<GVTower*> towers;
    // The x values are deliberately out of order, so the order of adding and the order by distance
    // give different results below.
    for (float x : {300.0f, 100.0f, 200.0f, 150.0f}) {
        GVTower* tower = GVTowerFactory::getInstance()->createTower(
            "t", x == 150.0f ? building : ValueMap{}, 0, 1, Vec2(x, 0), Vec2::ZERO);
        layer->addTowerUncounted(tower);
        towers.push_back(tower);
    }
    const auto all = [](GVTower*) { return true; };
    // With a limit of 2 the first two finished towers come back in the order they were added: x
    // 300, then x 100.
    const engine::Vector<GVTower*> two = layer->getTowersOfArmy(1, 2, false, all);
    EXPECT_EQ(std::vector<GVTower*>(two.begin(), two.end()),
              (std::vector<GVTower*>{towers[0], towers[1]}));
    // A limit of 0 means no limit; the result is three because the tower at 150 is still building.
    EXPECT_EQ(layer->getTowersOfArmy(1, 0, false, all).size(), 3u);
    EXPECT_TRUE(layer->getTowersOfArmy(0, 0, false, all).empty());
    EXPECT_TRUE(layer->hasAtLeastTowers(1, 3, all));
    EXPECT_FALSE(layer->hasAtLeastTowers(1, 4, all));
    std::vector<GVTower*> offered;
    // Offers towers nearest first, seen from (90, 0): x 100 is 10 away and x 200 is 110 away. The
    // one at 150 is only 60 away but unfinished, and the limit of 2 ends the visit before x 300.
    layer->visitTowersNear(1, 2, [&](GVTower* t) {
        offered.push_back(t);
        return true;
    }, false, 90.0f, 0.0f);
    EXPECT_EQ(offered, (std::vector<GVTower*>{towers[1], towers[2]}));
}

}  // namespace
}  // namespace units_test
