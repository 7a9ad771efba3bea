// Multipliers, shields and over-time effects acting on the numbers of units
// and towers.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierOnDamage.h"
#include "game/modifiers/GVModifierOverTime.h"
#include "game/modifiers/GVModifierShield.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"

namespace {

using namespace control_test;

// These tests check the arithmetic of modifiers that multiply, absorb or repeat. A test applies a
// modifier, drives it with blows, fixed steps, level changes or an event, and compares the unit's
// or tower's numbers with values worked out by hand. Factors are shared by every modifier on the
// same target, so removal has to take out a modifier's own part and leave the rest. Over-time
// effects advance only when stepModifiers is called, while shields and damage triggers react
// inside the blow itself.
class NumericTest : public ControlTest {
protected:
    // Returns the tower already in the entities layer. There is no check for null here because
    // gtest's ASSERT macros work only in functions that return void.
    GVTower* towerOnStage() {
        GVTower* tower = GVTowerFactory::getInstance()->createTower("archer", ValueMap{}, 0, 1,
                                                                   Vec2(100.0f, 100.0f), Vec2::ZERO);
        layer->addChild(tower);
        return tower;
    }
    // Deals a true-damage blow and answers the health it took.
    static int hit(GVUnit* unit, int amount, float penetration = 0.0f) {
        const int before = unit->getHealth();
        unit->receiveDamage(amount, 3, 0, nullptr, nullptr, penetration);
        return before - unit->getHealth();
    }
};

// --- Multipliers ---

TEST_F(NumericTest, DamageMultipliersCombineAndEachRemovalLeavesTheOther) {
    // The two ids differ so that both modifiers stay attached side by side. Together they give 1.5
    // * 2 = 3, and removing the first divides by 1.5, leaving 2.
    GVTower* tower = towerOnStage();
    GVModifier* small = apply(tower, {{"key", Value("damage_multiplier")}, {"id", Value("a")},
                                      {"multiplier", Value(1.5f)}});
    apply(tower, {{"key", Value("damage_multiplier")}, {"id", Value("b")}, {"multiplier", Value(2.0f)}});
    EXPECT_FLOAT_EQ(tower->getDamageFactor(), 3.0f);
    small->remove();
    EXPECT_FLOAT_EQ(tower->getDamageFactor(), 2.0f);
}

TEST_F(NumericTest, DamageMultiplierLevelChangesReplaceTheFactorAndZeroKeepsIt) {
    GVUnit* unit = unitOnStage();
    ValueMap d{{"key", Value("damage_multiplier")},
               {"multiplier", Value(ValueVector{Value(1.5f), Value(2.0f), Value(0.0f)})}};
    GVModifier* modifier = apply(unit, d);
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 1.5f);
    // The old factor is divided out before the new one goes in; otherwise level 2 would give 1.5 *
    // 2 = 3.
    modifier->setLevel(2);
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 2.0f);
    // A level whose factor is 0 changes nothing, and the removal divides by
    // what is applied.
    modifier->setLevel(3);
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 2.0f);
    modifier->remove();
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 1.0f);
}

TEST_F(NumericTest, AuraShareFollowsTheAurasSizeFromItsOwnSourceOnly) {
    // The hook captures this count by reference, so assigning to it changes the size of the aura
    // that the next announcement reads.
    int covered = 3;
    GVModifierHooks hooks = GVModifierHooks::get();
    // The hook answers the count only when asked about towers; a question about units gets -1,
    // which would spoil the expected factors.
    hooks.auraAffectedCount = [&](GVGameObject*, bool towers) { return towers ? covered : -1; };
    GVModifierHooks::install(hooks);
    GVUnit* source = unitOnStage();
    GVUnit* stranger = unitOnStage();
    std::vector<GVTower*> towers{towerOnStage(), towerOnStage(), towerOnStage()};
    const ValueMap d{{"key", Value("damage_multiplier")}, {"multiplier", Value(1.5f)},
                     {"use_divisor", Value(true)}};
    for (GVTower* tower : towers) {
        // The factory is called directly because apply passes no source, and the source is what
        // ties a modifier to the aura whose events it follows.
        GVModifierFactory::getInstance()->applyModifier(tower, d, 1, 0, GVModifierFactory::kNoArmy, source);
    }
    auto announce = [&](GVGameObject* owner) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("aura_size", owner);
    };
    // With "use_divisor" the bonus part is split among those covered: 1 + 0.5 / 3 = 1.16667 for
    // three towers, and 1 + 0.5 / 2 = 1.25 for two.
    announce(source);
    for (GVTower* tower : towers) EXPECT_NEAR(tower->getDamageFactor(), 1.16667f, 1e-4f);
    covered = 2;
    // The count is already 2 here, so a modifier that listened to a foreign source would move to
    // 1.25. Staying at 1.16667 shows that the event's owner is compared.
    announce(stranger);
    EXPECT_NEAR(towers[0]->getDamageFactor(), 1.16667f, 1e-4f);
    announce(source);
    for (GVTower* tower : towers) EXPECT_FLOAT_EQ(tower->getDamageFactor(), 1.25f);
    // An aura over nobody keeps the share rather than dividing by zero.
    covered = 0;
    announce(source);
    EXPECT_FLOAT_EQ(towers[0]->getDamageFactor(), 1.25f);
    // Removal divides by the share in force, 1.25, and not by the configured 1.5.
    towers[0]->getModifierById("damage_multiplier", true)->remove();
    EXPECT_FLOAT_EQ(towers[0]->getDamageFactor(), 1.0f);
}

TEST_F(NumericTest, MissChanceClampsAndTheEndTakesBackWhatWasAdded) {
    GVUnit* unit = unitOnStage(gameplay_test::withSkills({gameplay_test::skill("probe")}));
    GVSkill* skill = unit->getSkill("probe");
    ASSERT_NE(skill, nullptr);
    // 0.8 + 0.3 would be 1.1 and is clamped to 1. The end subtracts the full 0.3 from the clamped
    // value, giving 0.7, so after a clamp the chance does not return to the 0.8 it started from.
    skill->addMissChance(0.8f);
    GVModifier* modifier = apply(unit, {{"key", Value("miss_chance")}, {"miss_chance", Value(0.3f)}});
    EXPECT_FLOAT_EQ(skill->getMissChance(), 1.0f);
    modifier->remove();
    EXPECT_FLOAT_EQ(skill->getMissChance(), 0.7f);
}

TEST_F(NumericTest, RangeMultiplierScalesTheMainAttackUntilTheEnd) {
    GVUnit* unit = unitOnStage(gameplay_test::withSkills({gameplay_test::skill("probe")}));
    GVSkill* skill = unit->getSkill("probe");
    // The attack skill is set before the modifier is applied, because the modifier scales the
    // skill that holds this role on the unit.
    unit->setAttackSkill(skill);
    GVModifier* modifier = apply(unit, {{"key", Value("range_multiplier")}, {"multiplier", Value(1.25f)}});
    EXPECT_FLOAT_EQ(skill->getRangeFactor(), 1.25f);
    modifier->remove();
    EXPECT_FLOAT_EQ(skill->getRangeFactor(), 1.0f);
}

TEST_F(NumericTest, ReceivedDamageFactorScalesBlowsAndAMissingFactorChangesNothing) {
    GVUnit* unit = unitOnStage();
    GVModifier* half =
        apply(unit, {{"key", Value("receive_damage_multiplier")}, {"damage_receive_multiplier", Value(0.5f)}});
    // The factor is applied to the incoming blow: 20 * 0.5 = 10. After removal the same blow costs
    // 20 again.
    EXPECT_EQ(hit(unit, 20), 10);
    half->remove();
    EXPECT_EQ(hit(unit, 20), 20);
    // Without "damage_receive_multiplier" the factor must stay 1. Reading the absent value as 0
    // would make the unit immune and leave removal dividing by zero.
    GVModifier* broken = apply(unit, {{"key", Value("receive_damage_multiplier")}, {"id", Value("none")}});
    EXPECT_FLOAT_EQ(unit->getReceivedDamageFactor(), 1.0f);
    broken->remove();
    EXPECT_FLOAT_EQ(unit->getReceivedDamageFactor(), 1.0f);
}

// --- Shield and on-damage ---

TEST_F(NumericTest, PoolShieldAbsorbsUntilItBreaksAndLetsTheOverflowThrough) {
    GVUnit* unit = unitOnStage();
    apply(unit, {{"key", Value("shield")}, {"shield_type", Value(1)}, {"block_damage_total", Value(100)}});
    // Three blows of 30 use up 90 of the 100 points. The fourth finds 10 left, so 20 reach the
    // unit and the shield breaks.
    const int expected[] = {0, 0, 0, 20};
    for (int taken : expected) EXPECT_EQ(hit(unit, 30), taken);
    // Breaking must clear both places that know the shield: the unit's shield slot and its list of
    // modifiers.
    EXPECT_EQ(unit->getShieldModifier(), nullptr);
    EXPECT_FALSE(unit->hasModifierWithId("shield"));
}

TEST_F(NumericTest, PoolShieldLetsThePenetratingShareThroughAndShowsWhatIsLeft) {
    GVUnit* unit = unitOnStage(ValueMap{{"health", Value(100)},
                                        {"life_bar", Value(ValueMap{{"y", Value(20)}, {"size", Value(1)}})}});
    auto* shield = static_cast<GVModifierShield*>(
        apply(unit, {{"key", Value("shield")}, {"shield_type", Value(1)}, {"block_damage_total", Value(100)},
                     {"life_bar", Value(ValueMap{})}}));
    ASSERT_NE(shield, nullptr);
    // A quarter of 40 passes by the shield and costs 10 health; the other 30 come out of the pool,
    // leaving 70.
    EXPECT_EQ(hit(unit, 40, 0.25f), 10);
    EXPECT_EQ(shield->getPool(), 70);
    ASSERT_NE(shield->getBar(), nullptr);
    // The bar follows the pool, not the unit's health, which stands at 90 by now.
    EXPECT_FLOAT_EQ(shield->getBar()->getCurrent(), 70.0f);
    // Without "color_back" the bar's background is black.
    EXPECT_EQ(shield->getBar()->getColor(), engine::Color3B(0, 0, 0));
}

TEST_F(NumericTest, PoolShieldShowsItsHitEffectForEachBlowItTakes) {
    GVUnit* unit = unitOnStage();
    apply(unit, {{"key", Value("shield")}, {"shield_type", Value(1)}, {"block_damage_total", Value(100)},
                 {"hit_fx", Value(ValueMap{{"key", Value("spark")}})}});
    engine::Node* entities = GVUtils::getLayerByName("entities");
    ASSERT_NE(entities, nullptr);
    // The count is taken after the shield is in place, so that nodes added along with it are not
    // mistaken for hit effects. Two blows then add exactly two nodes.
    const size_t before = entities->getChildrenCount();
    hit(unit, 30);
    hit(unit, 30);
    EXPECT_EQ(entities->getChildrenCount(), before + 2);
}

TEST_F(NumericTest, HitShieldBreaksOnItsLastHitAndUnlimitedOneNeverBreaks) {
    GVUnit* unit = unitOnStage();
    // Without "shield_type" the shield counts blows instead of points, so the size of a blow does
    // not matter. The third blow is still absorbed in full and the fourth lands.
    apply(unit, {{"key", Value("shield")}, {"block_hits_amount", Value(3)}});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hit(unit, 25), 0) << i;
    EXPECT_EQ(hit(unit, 25), 25);

    GVUnit* other = unitOnStage();
    // With no "block_hits_amount" there is no limit on blows, and the duration is what ends this
    // shield.
    apply(other, {{"key", Value("shield")}, {"duration", Value(1.0f)}});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(hit(other, 25), 0);
    // Sixty-one steps carry it just past its duration of one second.
    stepModifiers(other, 61);
    EXPECT_EQ(hit(other, 25), 25);
}

// The unit has a single shield slot, and the newest shield takes it. The older one must check that
// the slot still points to itself before clearing it, or its removal would disarm its successor.
TEST_F(NumericTest, ShieldRemovalEmptiesTheSlotOnlyWhileItHoldsIt) {
    GVUnit* unit = unitOnStage();
    GVModifier* first = apply(unit, {{"key", Value("shield")}, {"id", Value("one")}});
    GVModifier* second = apply(unit, {{"key", Value("shield")}, {"id", Value("two")}});
    EXPECT_EQ(unit->getShieldModifier(), second);
    first->remove();
    EXPECT_EQ(unit->getShieldModifier(), second);
    EXPECT_EQ(hit(unit, 10), 0);
}

TEST_F(NumericTest, RechargingPoolRefillsWhenTheDurationStartsAgain) {
    GVUnit* unit = unitOnStage();
    auto* shield = static_cast<GVModifierShield*>(
        apply(unit, {{"key", Value("shield")}, {"shield_type", Value(1)}, {"block_damage_total", Value(50)},
                     {"duration", Value(5.0f)}, {"recharge_block_damage_total", Value(true)}}));
    hit(unit, 30);
    EXPECT_EQ(shield->getPool(), 20);
    // Starting the duration again fills the pool to the configured 50 and does not add 50 to the
    // 20 left. This needs "recharge_block_damage_total".
    shield->startDuration();
    EXPECT_EQ(shield->getPool(), 50);
}

TEST_F(NumericTest, OnDamageFiresOnceAtItsThresholdAndIgnoresAbsorbedBlows) {
    GVUnit* unit = unitOnStage(ValueMap{{"health", Value(1000)}});
    // The one-hit shield swallows the first blow. If that blow counted towards the threshold, the
    // total would be 60 on the third blow and the trigger would fire too early; as it is, the
    // total then is 40.
    apply(unit, {{"key", Value("shield")}, {"block_hits_amount", Value(1)}});
    apply(unit, {{"key", Value("modifier_on_damage")}, {"damage_to_activate", Value(50)},
                 {"modifier_to_add", Value(ValueMap{{"key", Value("receive_damage_multiplier")},
                                                    {"damage_receive_multiplier", Value(2.0f)}})}});
    hit(unit, 20);  // taken by the shield
    hit(unit, 20);
    hit(unit, 20);
    EXPECT_FALSE(unit->hasModifierWithId("receive_damage_multiplier"));
    // Total 60: it fires before the factors, so this blow is doubled too.
    EXPECT_EQ(hit(unit, 20), 40);
    EXPECT_TRUE(unit->hasModifierWithId("receive_damage_multiplier"));
    EXPECT_FALSE(unit->hasModifierWithId("modifier_on_damage"));
    // The trigger is spent: it leaves both the unit's slot and its modifier list. The next blow is
    // therefore doubled once, to 40, and not doubled again to 80.
    EXPECT_EQ(unit->getOnDamageModifier(), nullptr);
    EXPECT_EQ(hit(unit, 20), 40);
}

// --- Over time ---

TEST_F(NumericTest, TickTimeDecidesOnWhichStepsDamageFalls) {
    // An effect ticks on its first step and then waits out "tick_time". The step counts 59 and 62
    // stay clear of the exact one-second mark, so rounding in the summed step times cannot decide
    // the result.
    struct Case {
        const char* name;
        float tickTime;
        int steps, hits;
    } cases[] = {
        {"every step", 0.0f, 10, 10},
        {"first step only", 1.0f, 59, 1},
        {"first step and about a second later", 1.0f, 62, 2},
    };
    for (const Case& c : cases) {
        GVUnit* unit = unitOnStage(ValueMap{{"health", Value(1000)}});
        apply(unit, {{"key", Value("damage_over_time")}, {"damage", Value(1)}, {"damage_type", Value(3)},
                     {"tick_time", Value(c.tickTime)}});
        stepModifiers(unit, c.steps);
        EXPECT_EQ(1000 - unit->getHealth(), c.hits) << c.name;
    }
}

// A duration of 0.1 s spans about six steps. The expiry is handled before the tick, so the ending
// step deals nothing; the test therefore bounds the hits below 7 instead of fixing a number that
// depends on rounding.
TEST_F(NumericTest, TheStepThatEndsTheDurationDoesNotTick) {
    GVUnit* unit = unitOnStage(ValueMap{{"health", Value(1000)}});
    apply(unit, {{"key", Value("damage_over_time")}, {"damage", Value(1)}, {"damage_type", Value(3)},
                 {"duration", Value(0.1f)}});
    stepModifiers(unit, 10);
    EXPECT_FALSE(unit->hasModifierWithId("damage_over_time"));
    EXPECT_LT(1000 - unit->getHealth(), 7);
}

TEST_F(NumericTest, HealthShareDamageIsAtLeastOne) {
    // 5% of 30 is 1.5, which is cut to 1. 5% of 10 is 0.5, which would be cut to 0, so the lower
    // limit of 1 is what makes this case lose health.
    for (int health : {30, 10}) {
        GVUnit* unit = unitOnStage(ValueMap{{"health", Value(health)}});
        apply(unit, {{"key", Value("damage_over_time")}, {"hp_damage_factor", Value(0.05f)},
                     {"damage_type", Value(3)}});
        stepModifiers(unit, 1);
        EXPECT_EQ(unit->getHealth(), health - 1) << health;
    }
}

TEST_F(NumericTest, LevelScalingAlwaysStartsFromTheBaseDamage) {
    GVUnit* unit = unitOnStage(ValueMap{{"health", Value(1000)}});
    GVModifier* dot = apply(unit, {{"key", Value("damage_over_time")}, {"damage", Value(20)},
                                   {"multiplier_damage_level", Value(0.1f)}, {"damage_type", Value(3)}});
    // Each level above the first adds 10% of the base: 20 * (1 + 0.1 * 2) = 24 at level 3, then 20
    // * 1.3 = 26 at level 4. Scaling the already raised 24 would give 31.2.
    dot->setLevel(3);
    EXPECT_FLOAT_EQ(dot->getWorkingData().at("damage").asFloat(), 24.0f);
    dot->setLevel(4);
    EXPECT_FLOAT_EQ(dot->getWorkingData().at("damage").asFloat(), 26.0f);
}

TEST_F(NumericTest, LifestealHealsAUnitSourceFromEachHit) {
    GVUnit* victim = unitOnStage(ValueMap{{"health", Value(1000)}});
    GVUnit* thief = unitOnStage();
    // The source starts below its maximum so that healing has room to show. Two hits of 10 return
    // 5 each and bring it from 50 to 60.
    thief->setHealth(50);
    // The source is passed to the factory by hand, as the apply helper leaves it null and nobody
    // would be healed.
    GVModifierFactory::getInstance()->applyModifier(
        victim, {{"key", Value("damage_over_time")}, {"damage", Value(10)}, {"damage_type", Value(3)},
                 {"lifesteal", Value(0.5f)}},
        1, 0, GVModifierFactory::kNoArmy, thief);
    stepModifiers(victim, 2);
    EXPECT_EQ(thief->getHealth(), 60);
}

TEST_F(NumericTest, GainHealthRaisesBothAndStaysAfterTheEnd) {
    GVUnit* unit = unitOnStage();
    // Health below the maximum shows that 50 is added to both numbers separately: 80 becomes 130
    // and 100 becomes 150. The unit is not filled up.
    unit->setHealth(80);
    GVModifier* heal = apply(unit, {{"key", Value("heal")}, {"gain_health", Value(50)},
                                    {"add_custom_fill", Value("healed")}});
    EXPECT_EQ(unit->getHealth(), 130);
    EXPECT_EQ(unit->getMaxHealth(), 150);
    EXPECT_TRUE(unit->hasStateValue("healed", 1));
    // The gain is permanent, but the state value named by "add_custom_fill" is a marker for the
    // modifier's lifetime and goes back to 0.
    heal->remove();
    EXPECT_EQ(unit->getHealth(), 130);
    EXPECT_EQ(unit->getMaxHealth(), 150);
    EXPECT_TRUE(unit->hasStateValue("healed", 0));
}

TEST_F(NumericTest, TickingHealAndArmourWearStopAtTheirLimits) {
    GVUnit* unit = unitOnStage(ValueMap{{"health", Value(100)}, {"armor", Value(25)}});
    unit->setHealth(90);
    apply(unit, {{"key", Value("heal")}, {"healing_points_tick", Value(4)}});
    apply(unit, {{"key", Value("damage_armor_over_time")}, {"armor_damage", Value(10)}});
    // Three ticks would bring health to 90 + 12 = 102 and armour to 25 - 30 = -5, so both the cap
    // at the maximum and the floor at 0 come into play.
    stepModifiers(unit, 3);
    EXPECT_EQ(unit->getHealth(), 100);
    EXPECT_EQ(unit->getArmor(), 0);
}

TEST_F(NumericTest, MeleeBonusGrowsPerTickUpToItsLimitAndDropsOutsideMelee) {
    GVUnit* unit = unitOnStage({}, 1);
    GVUnit* foe = unitOnStage({}, 0);
    ASSERT_EQ(unit->getBlockType(), 0);
    // A partner and the fighting flag together put the unit in melee, which the bonus checks on
    // each step. The assertion on isInMelee makes sure the setup really reaches that state.
    unit->setPartner(foe);
    unit->setFighting(true);
    ASSERT_TRUE(unit->isInMelee(false));
    GVModifier* bonus = apply(unit, {{"key", Value("overtime_damage_mult")}, {"total_ticks", Value(4)},
                                     {"multiplier_per_tick", Value(0.25f)}});
    // One step more than "total_ticks" shows the limit: 1 + 4 * 0.25 = 2. The ticks add up;
    // multiplying 1.25 four times would give about 2.44.
    stepModifiers(unit, 5);
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 2.0f);
    unit->setFighting(false);
    // A single step outside melee drops the whole bonus at once. Back in melee the count starts
    // again from the first tick, hence 1.25 and not 2.
    stepModifiers(unit, 1);
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 1.0f);
    unit->setFighting(true);
    stepModifiers(unit, 1);
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 1.25f);
    bonus->remove();
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 1.0f);
}

// With no tick ever counted, nothing was multiplied in. Removal must leave the damage factor at 1
// and not divide out a bonus that was never given.
TEST_F(NumericTest, MeleeBonusWithoutTicksTakesNothingAwayAtTheEnd) {
    GVUnit* unit = unitOnStage();
    GVModifier* bonus = apply(unit, {{"key", Value("overtime_damage_mult")}, {"multiplier_per_tick", Value(0.25f)}});
    ASSERT_NE(bonus, nullptr);
    stepModifiers(unit, 5);  // never in melee
    bonus->remove();
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 1.0f);
}

}  // namespace
