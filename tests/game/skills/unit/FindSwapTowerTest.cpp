// Units that go into a house tower and come out as another unit: choosing
// the house, the walk in, the swap and what frees the house again.
#include <set>

#include "MovementTestSupport.h"
#include "game/settings/GameSettings.h"
#include "game/skills/unit/GVSkillUnitFindSwapTower.h"
#include "game/towers/GVTowerFactory.h"

namespace movement_test {
namespace {

using level_test::nodePoint;

class FindSwapTowerTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        for (const char* type : {"imp_a", "imp_b", "imp_c"}) {
            // The swap looks its unit up by name in these settings; a type without an entry sends
            // the visitor back out, as the test with the unknown type shows.
            GameSettings::getInstance()->unitsSettings[type] = ValueMap{{"health", Value(10)}};
        }
    }
    // A house of the enemies at (120, 360) taking visitors from `checkPath`.
    GVTower* house(ValueVector checkPath, ValueMap houseData = {}) {
        // The keys set without a condition replace whatever the caller passed. Only swap_type and
        // change_delay are defaults that a test can override; other keys, such as force_path, pass
        // through untouched.
        houseData["key"] = "dummy";
        houseData["id"] = "change_house";
        houseData["door_in_position"] = ValueMap{{"x", Value(0)}, {"y", Value(-20)}};
        houseData["in_position"] = ValueMap{{"x", Value(0)}, {"y", Value(0)}};
        houseData["door_out_position"] = ValueMap{{"x", Value(20)}, {"y", Value(-20)}};
        if (!houseData.count("swap_type")) houseData["swap_type"] = "imp_b";
        if (!houseData.count("change_delay")) houseData["change_delay"] = 0.2f;
        // The house starts free. This has_unit entry is the flag that taken() reads back from the
        // tower's data, and a visitor claims the house through it.
        ValueMap definition{{"skills", Value(ValueVector{Value(houseData)})},
                            {"has_unit", Value(false)},
                            {"check_path", Value(std::move(checkPath))}};
        GVTower* built = GVTowerFactory::getInstance()->createTower("house", definition, 0, 0,
                                                                    Vec2(120, 360), Vec2(120, 300));
        if (built != nullptr) layer->addTowerUncounted(built);
        return built;
    }
    static ValueVector pathRule(int path, int nodeLimit = -1) {
        ValueMap rule{{"path", Value(path)}};
        // A negative limit leaves the key out, which means no limit at all; 0 is written as a real
        // limit.
        if (nodeLimit >= 0) rule["node_limit"] = nodeLimit;
        return ValueVector{Value(rule)};
    }
    // An enemy walking path 0 from `node`, with the skill.
    GVUnit* visitor(int node) {
        ValueMap skill{{"key", Value("find_swap_tower")}, {"range", Value(400)}, {"cooldown_override", Value(true)}};
        GVUnit* unit = make(ValueMap{{"health", Value(50)},
                                     {"speed", Value(60)},
                                     {"skills", Value(ValueVector{Value(skill)})}},
                            0, 0, 1, nodePoint(0, node));
        // The unit already stands on the node's point, but the house's rule is matched against
        // path and node, so the path position has to name the same node.
        unit->setPathPosition(gvDataPath{0, 0, node});
        layer->addUnitToLayer(unit);
        unit->setActive(true);
        return unit;
    }
    static GVSkillUnitFindSwapTower* swapOf(GVUnit* unit) {
        return skillOf<GVSkillUnitFindSwapTower>(unit, "find_swap_tower");
    }
    static bool taken(GVTower* tower) { return tower->getData()["has_unit"].asBool(); }
};

TEST_F(FindSwapTowerTest, OnlyUnitsFromAListedPathWithinTheLimitAndOutOfMeleeStart) {
    struct Case {
        const char* what;
        int path, limit, node;
        bool melee, starts;
    } cases[] = {{"within the limit", 0, 20, 10, false, true},
                 {"past the limit", 0, 20, 25, false, false},
                 {"no limit", 0, -1, 25, false, true},
                 {"unlisted path", 1, -1, 10, false, false},
                 {"in melee", 0, 20, 10, true, false}};
    // Visitors walk path 0 in every case, so a rule for path 1 is the unlisted one, and node 25
    // lies past a limit of 20. Unit, soldier and house are removed after each case: the house
    // without a limit, left standing, would accept the visitor of the unlisted path case.
    for (const Case& c : cases) {
        GVTower* tower = house(pathRule(c.path, c.limit));
        GVUnit* unit = visitor(c.node);
        GVUnit* soldier = nullptr;
        if (c.melee) {
            // Everything else matches the first case, so the fight alone accounts for the refusal.
            soldier = unitAt(1, unit->getPosition());
            fight(soldier, unit);
        }
        EXPECT_EQ(swapOf(unit)->canStart(), c.starts) << c.what;
        unit->remove(false);
        if (soldier != nullptr) soldier->remove(false);
        layer->removeTower(tower);
    }
}

TEST_F(FindSwapTowerTest, ATakenHouseIsNotChosenAndADeathOnTheWayFreesIt) {
    GVTower* tower = house(pathRule(0));
    GVUnit* first = visitor(10);
    GVUnit* second = visitor(12);
    ASSERT_TRUE(swapOf(first)->canStart());
    swapOf(first)->start();
    // The house is claimed when the skill starts, not when the visitor arrives. That is why the
    // second unit is refused while the first has yet to take a step.
    EXPECT_TRUE(taken(tower));
    EXPECT_FALSE(swapOf(second)->canStart());
    steps(3);
    ASSERT_EQ(swapOf(first)->getPhase(), GVSkillUnitFindSwapTower::PhaseToDoor);
    // 1000 damage against 50 health kills the visitor on its way to the door. The claim has to be
    // gone at once, with no further step run, or the house would stay blocked for the second unit.
    first->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_FALSE(taken(tower));
    EXPECT_TRUE(swapOf(second)->canStart());
}

TEST_F(FindSwapTowerTest, TheVisitorWalksInAndAUnitOfTheSwapTypeLeavesByTheExitDoor) {
    // The visitor starts from node 10, so finding the new unit at node 30 shows that force_path
    // decided its place on the path, not the visitor's own position.
    GVTower* tower = house(pathRule(0), ValueMap{{"force_path", Value(ValueMap{{"path", Value(0)}, {"node", Value(30)}})}});
    GVUnit* unit = visitor(10);
    // The swap takes the visitor out of play; the extra reference keeps the object alive so that
    // isRemoved() can still be asked afterwards.
    unit->retain();
    ASSERT_TRUE(swapOf(unit)->canStart());
    swapOf(unit)->start();
    runFor(3.0f);
    EXPECT_TRUE(unit->isRemoved());
    EXPECT_FALSE(taken(tower));
    GVUnit* next = nullptr;
    // The swap hands back no pointer to the unit it made, so the test finds it by name among the
    // visitor's army.
    for (GVUnit* other : layer->getUnitsOfArmy(0)) {
        if (other->getName() == "imp_b") next = other;
    }
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isActive());
    EXPECT_EQ(next->getNodeIndex(), 30);
    unit->release();
}

// A unit let out away from the path, with no skill to take it back, finds
// the path on its own and walks on.
TEST_F(FindSwapTowerTest, AUnitLetOutAwayFromThePathRejoinsIt) {
    // Replaces the entry from SetUp with one that has a speed, and must do so before the swap
    // builds the unit from it.
    GameSettings::getInstance()->unitsSettings["imp_b"] =
        ValueMap{{"health", Value(10)}, {"speed", Value(60)}};
    house(pathRule(0), ValueMap{{"spawn_away_from_path", Value(true)}});
    GVUnit* unit = visitor(10);
    ASSERT_TRUE(swapOf(unit)->canStart());
    swapOf(unit)->start();
    runFor(3.0f);
    GVUnit* next = nullptr;
    for (GVUnit* other : layer->getUnitsOfArmy(0)) {
        if (other->getName() == "imp_b") next = other;
    }
    ASSERT_NE(next, nullptr);
    // Taken after the swap, as the reference for the walk. Being on the path walk type is not
    // enough: the unit must also get more than 10 away within the next second.
    const Vec2 atDoor = next->getPosition();
    runFor(1.0f);
    EXPECT_EQ(next->getWalkType(), GVUnit::WalkPath);
    EXPECT_GT(next->getPosition().distance(atDoor), 10.0f) << "it stays at the door";
}

TEST_F(FindSwapTowerTest, AnUnknownSwapTypeLetsTheVisitorBackOut) {
    GVTower* tower = house(pathRule(0), ValueMap{{"swap_type", Value("no_such_unit")}});
    GVUnit* unit = visitor(10);
    ASSERT_TRUE(swapOf(unit)->canStart());
    swapOf(unit)->start();
    // Up to the swap, which runs on the frame's actions (before the next
    // skill tick could send the unit in again).
    bool waited = false;
    for (int frame = 0; frame < 180; ++frame) {
        director->mainLoop(GVGameplayScene::FIXED_STEP);
        const int phase = swapOf(unit)->getPhase();
        // Before the unit is inside, the phase also differs from PhaseWaiting. The loop may
        // therefore stop only once waiting has been seen, and it stops ahead of fixedUpdate so
        // that the idle phase can still be observed.
        waited = waited || phase == GVSkillUnitFindSwapTower::PhaseWaiting;
        if (waited && phase != GVSkillUnitFindSwapTower::PhaseWaiting) break;
        scene->fixedUpdate(GVGameplayScene::FIXED_STEP * 1.001f);
    }
    // Without this, a visitor that never got in could pass the checks below, since it too would be
    // active and not removed.
    ASSERT_TRUE(waited);
    EXPECT_FALSE(unit->isRemoved());
    EXPECT_TRUE(unit->isActive());
    EXPECT_EQ(swapOf(unit)->getPhase(), GVSkillUnitFindSwapTower::PhaseIdle);
    EXPECT_FALSE(taken(tower));
}

TEST_F(FindSwapTowerTest, ACancelInsideBringsTheUnitBackIntoPlayAndFreesTheHouse) {
    // A delay of 5 s outlasts the 2 s run below, so the unit is still inside when the cancel
    // comes.
    GVTower* tower = house(pathRule(0), ValueMap{{"change_delay", Value(5.0f)}});
    GVUnit* unit = visitor(10);
    ASSERT_TRUE(swapOf(unit)->canStart());
    swapOf(unit)->start();
    runFor(2.0f);
    ASSERT_EQ(swapOf(unit)->getPhase(), GVSkillUnitFindSwapTower::PhaseWaiting);
    ASSERT_FALSE(unit->isActive());
    // The cancel has to undo each effect of being inside: the unit is active again, its modifier
    // immunity is off and the claim on the house is dropped.
    ASSERT_TRUE(swapOf(unit)->cancel(true));
    EXPECT_TRUE(unit->isActive());
    EXPECT_FALSE(unit->isModifierImmune());
    EXPECT_FALSE(taken(tower));
}

TEST_F(FindSwapTowerTest, AListOfSwapTypesPicksEachOfThem) {
    house(pathRule(0), ValueMap{{"swap_type", Value(ValueVector{Value("imp_a"), Value("imp_b"), Value("imp_c")})}});
    GVUnit* unit = visitor(10);
    ASSERT_TRUE(swapOf(unit)->canStart());
    swapOf(unit)->start();
    std::set<std::string> seen;
    // The list belongs to the chosen house, so the skill is started before drawing. With even
    // odds, 60 draws miss one of the three types with a chance of about 3 * (2/3)^60, below one in
    // a billion.
    for (int i = 0; i < 60; ++i) seen.insert(swapOf(unit)->pickSwapType());
    EXPECT_EQ(seen, (std::set<std::string>{"imp_a", "imp_b", "imp_c"}));
}

}  // namespace
}  // namespace movement_test
