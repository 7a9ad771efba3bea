// Passives that wait for a condition: the idle flip's odds, regeneration's
// health share, spiked armour striking back through the melee attack and
// the melee swap by health.
#include "../MovementTestSupport.h"
#include "game/skills/movement/passive/GVSimplePassiveSkills.h"
#include "game/skills/unit/GVSkillUnitAnimationMelee.h"
#include "game/skills/unit/GVSkillUnitSpikedArmor.h"

namespace movement_test {
namespace {

// The tests build units whose skills come from data records, drive them by calling the skill
// directly or by letting time run, and compare the outcome with numbers worked out beforehand. A
// skill is fetched from its unit by a string set in its record, so record and lookup have to
// agree. Regeneration is left to run on its own cooldown, while the flip, the melee hit and the
// swap are called by hand to keep time out of the result. Units are made anew for each case where
// health carries the answer, apart from the melee swap, which follows one unit through several
// health values.
class SimplePassivesTest : public MovementTest {};

TEST_F(SimplePassivesTest, IdleFlipMirrorsOnDrawsBelowFortyHundredthsAndNeverWhileBusy) {
    // Without a cooldown a skill waits for its override: only the owner's
    // state decides here.
    GVUnit* unit = unitAt(0, Vec2(200, 300),
                          {Value(ValueMap{{"key", Value("idle_flip")},
                                          {"type", Value(2)},
                                          {"cooldown_override", Value(true)}})});
    auto* skill = skillOf<GVSkillUnitPassiveIdleFlip>(unit, "idle_flip");
    ASSERT_NE(skill, nullptr);
    // The same seed gives the same draws: count those below 0.4 first.
    GVUtils::seedRandom(11);
    // This count matches the skill's only while start() takes one draw per call, as this loop
    // does; an extra draw inside the skill would shift the sequence.
    int expected = 0;
    for (int i = 0; i < 100; ++i) expected += GVUtils::randomUnit() < 0.4f ? 1 : 0;
    // Seeding again rewinds to the first draw; without it the skill would be given draws 101 to
    // 200.
    GVUtils::seedRandom(11);
    int flips = 0;
    for (int i = 0; i < 100; ++i) {
        // A flip can go either way, so it is counted as a change from the state before the call,
        // not as facing one side.
        const bool before = unit->isFlippedX();
        skill->start();
        flips += unit->isFlippedX() != before ? 1 : 0;
    }
    EXPECT_EQ(flips, expected);
    // About 40 flips are expected from 100 draws at 0.4. The bounds keep the equality from passing
    // on a sequence with no flips, or nothing but flips.
    EXPECT_GT(flips, 20);
    EXPECT_LT(flips, 60);

    EXPECT_TRUE(skill->canStart()) << "standing idle";
    unit->setDestination(Vec2(300, 300));
    EXPECT_FALSE(skill->canStart()) << "walking";
    // Takes the walking destination away again, so that the last check is about the fight alone.
    unit->setDestination(Vec2());
    GVUnit* enemy = unitAt(1, Vec2(210, 300));
    fight(unit, enemy);
    EXPECT_FALSE(skill->canStart()) << "fighting";
}

TEST_F(SimplePassivesTest, RegenerationStartsAtOrBelowItsHealthShare) {
    // The limit is 0.5 of a full health of 100: 50 lies exactly on it and still heals, 51 is the
    // first value above it.
    struct Case {
        int health;
        bool heals;
    } cases[] = {{50, true}, {51, false}, {20, true}};
    for (const Case& c : cases) {
        GVUnit* unit = unitAt(0, Vec2(200, 300),
                              {Value(ValueMap{{"key", Value("regeneration")},
                                              {"cooldown", Value(0.5f)},
                                              {"healing_points", Value(5)},
                                              {"min_health_to_activate", Value(0.5f)}})});
        unit->setHealth(c.health);
        // 0.6 s covers one cooldown of 0.5 s but not two, so a single dose is given: 50 becomes 55
        // and 20 becomes 25.
        runFor(0.6f);
        EXPECT_EQ(unit->getHealth(), c.heals ? c.health + 5 : c.health) << c.health;
    }
}

TEST_F(SimplePassivesTest, RegenerationWaitsWhileTheUnitWasHitLately) {
    GVUnit* unit = unitAt(0, Vec2(200, 300),
                          {Value(ValueMap{{"key", Value("regeneration")},
                                          {"cooldown", Value(0.5f)},
                                          {"healing_points", Value(5)}})});
    // The record sets no health limit, so only the recent hit can hold the healing back. 100 - 40
    // leaves 60; a dose would show as 65.
    unit->receiveDamage(40, 3, 0, nullptr, nullptr, 0.0f);
    runFor(0.6f);
    EXPECT_EQ(unit->getHealth(), 60);
}

TEST_F(SimplePassivesTest, SpikedArmourStrikesBackAtAMeleeAttacker) {
    struct Case {
        const char* name;
        ValueMap armour;
        // Health the attacker loses for its own hit of 30: a scale of 0.5 gives 15, while fixed
        // damage gives 7 whatever the hit was.
        int reflected;
    } cases[] = {
        {"no bounds: the whole hit", {{"damage_min", Value(0)}, {"damage_max", Value(0)}}, 30},
        {"a scale", {{"reflect_scale", Value(0.5f)}}, 15},
        {"fixed damage", {{"damage", Value(7)}}, 7},
    };
    for (const Case& c : cases) {
        // The case is const, so the key is added to a copy.
        ValueMap armour = c.armour;
        armour["key"] = "spiked_armor";
        // A new pair starts each case at full health, so that losses do not add up over the cases.
        GVUnit* soldier = unitAt(1, Vec2(200, 300),
                                 {Value(ValueMap{{"key", Value("melee")},
                                                 {"type", Value(2)},
                                                 {"has_pop", Value(false)},
                                                 {"damage", Value(30)}})});
        GVUnit* enemy = unitAt(0, Vec2(210, 300), {Value(armour)});
        fight(soldier, enemy);
        // Calling the action directly lands one hit without waiting for a cooldown.
        skillOf<GVSkillUnitAnimationMelee>(soldier, "melee")->execAction();
        EXPECT_EQ(soldier->getHealth(), 100 - c.reflected) << c.name;
    }
}

TEST_F(SimplePassivesTest, MeleeSwapPicksTheSmallestLimitAtOrAboveTheHealthShare) {
    const auto melee = [](const char* id) {
        return Value(ValueMap{{"key", Value("melee")}, {"id", Value(id)}, {"type", Value(2)}});
    };
    GVUnit* unit = unitAt(
        0, Vec2(200, 300),
        {melee("melee_normal"), melee("melee_half"), melee("melee_quarter"),
         Value(ValueMap{{"key", Value("melee_swap_by_health")},
                        {"cooldown_override", Value(true)},
                        {"life_limits",
                         Value(ValueVector{
                             Value(ValueMap{{"limit", Value(0.5f)}, {"melee_id", Value("melee_half")}}),
                             Value(ValueMap{{"limit", Value(0.25f)},
                                            {"melee_id", Value("melee_quarter")}})})}})});
    auto* swap = skillOf<GVSkillUnitPassiveMeleeSkillSwapByHealth>(unit, "melee_swap_by_health");
    ASSERT_NE(swap, nullptr);
    // At 20 both limits cover the share of 0.2 and the smaller, 0.25, wins; at 40 only 0.5 does;
    // at 60 neither does, which brings back the melee that no limit names.
    struct Step {
        int health;
        const char* melee;
    } steps[] = {{20, "melee_quarter"}, {40, "melee_half"}, {60, "melee_normal"}};
    std::string previous = "melee_normal";
    for (const Step& step : steps) {
        unit->setHealth(step.health);
        // This is the only call made to the swap before its choice is read, and the answer stays
        // false even when the melee changes.
        EXPECT_FALSE(swap->canStart()) << "the swap never starts";
        EXPECT_EQ(swap->getCurrentMeleeId(), step.melee) << step.health;
        EXPECT_FALSE(unit->getSkill(step.melee)->isDummy()) << step.health;
        // Each step has to change the melee: the same one twice in a row would be asked to be a
        // dummy and not a dummy at once.
        EXPECT_TRUE(unit->getSkill(previous)->isDummy()) << step.health;
        previous = step.melee;
    }
}

}  // namespace
}  // namespace movement_test
