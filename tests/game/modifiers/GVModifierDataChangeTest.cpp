// Modifiers that change a unit's or its skills' own data and put it back.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"

namespace {

using namespace control_test;

// Each test puts a unit or tower on the stage, applies a modifier through the inherited apply,
// checks the altered values and then removes the modifier to see what returns. Most of the checks
// concern the way back: clamped, rounded or repeated changes must not leave a remainder. Two
// effects are meant to outlast the removal, namely health lost to a health share and the rewritten
// entries of a skill's data. Level changes are made between applying and removing, since a new
// level must replace the earlier change and not pile on top of it.
class DataChangeTest : public ControlTest {};

// The boost multiplies health and maximum alike, and removal divides health by the same factor.
// Hurt case: 60 becomes 90, a blow of 15 leaves 75, and 75 / 1.5 gives 50, so damage taken under
// the boost shrinks along with the health.
TEST_F(DataChangeTest, HealthBoostScalesBothAndTheEndPutsThemBack) {
    struct Case {
        const char* name;
        float boost;
        int damageWhileBoosted, maxBoosted, healthBoosted, healthAfter;
    } cases[] = {
        {"untouched while boosted", 1.5f, 0, 150, 90, 60},
        {"hurt while boosted", 1.5f, 15, 150, 90, 50},
        {"two decimals", 1.333f, 0, 133, 79, 60},
    };
    // In the third case 60 * 1.333 is just under 80 and is cut to 79. Dividing 79 by the boost
    // gives about 59.3, yet 60 is expected back, so removal must not simply drop the fraction.
    for (const Case& c : cases) {
        GVUnit* unit = unitOnStage();
        unit->setHealth(60);
        GVModifier* modifier = apply(unit, {{"key", Value("unit_extra_data")}, {"hp_boost", Value(c.boost)}});
        EXPECT_EQ(unit->getMaxHealth(), c.maxBoosted) << c.name;
        EXPECT_EQ(unit->getHealth(), c.healthBoosted) << c.name;
        // Type 3 is used so that the full 15 points come off the boosted 90.
        if (c.damageWhileBoosted > 0) unit->receiveDamage(c.damageWhileBoosted, 3, 0, nullptr, nullptr, 0);
        modifier->remove();
        EXPECT_EQ(unit->getMaxHealth(), 100) << c.name;
        EXPECT_EQ(unit->getHealth(), c.healthAfter) << c.name;
    }
}

// The modifier has to take back the change it really made, not the 30 it was given. From 80 the
// sum 110 is clamped to 100, so 20 comes off at the end; subtracting 30 would leave 70.
TEST_F(DataChangeTest, ArmourChangeTakesBackOnlyWhatItMade) {
    struct Case {
        const char* name;
        int armour;
        bool raiseOnly;
        int during;
    } cases[] = {
        {"raise-only below", 10, true, 30},
        {"raise-only above", 50, true, 50},
        {"added up to the clamp", 80, false, 100},
    };
    for (const Case& c : cases) {
        GVUnit* unit = unitOnStage(ValueMap{{"health", Value(100)}, {"armor", Value(c.armour)}});
        // With "armor_diff" true, 30 is a floor: 10 rises to 30 while 50 stays. With false, 30 is
        // added to the current armour.
        GVModifier* modifier = apply(unit, {{"key", Value("unit_extra_data")}, {"gain_armor", Value(30)},
                                            {"armor_diff", Value(c.raiseOnly)}});
        EXPECT_EQ(unit->getArmor(), c.during) << c.name;
        modifier->remove();
        EXPECT_EQ(unit->getArmor(), c.armour) << c.name;
    }
}

TEST_F(DataChangeTest, AnimationPrefixesHoldWhileItLastsAndTheEndPutsTheOldOnesBack) {
    GVUnit* unit = unitOnStage();
    // Both prefixes get a value of their own first, so that the end can be seen to restore the
    // earlier ones and not merely clear them.
    unit->setWalkPrefix("calm");
    unit->setIdlePrefix("calm");
    GVModifier* modifier =
        apply(unit, {{"key", Value("unit_extra_data")}, {"animation_walk_prefix", Value("angry")},
                     {"animation_idle_prefix", Value("tired")}});
    EXPECT_EQ(unit->getAnimationPrefix(), "angry");
    EXPECT_EQ(unit->getIdlePrefix(), "tired");
    // The new level must not save the prefixes a second time: that would store "angry" as the old
    // value and bring it back on removal instead of "calm".
    modifier->setLevel(2);
    EXPECT_EQ(unit->getAnimationPrefix(), "angry") << "a level change keeps the prefixes";
    modifier->remove();
    EXPECT_EQ(unit->getAnimationPrefix(), "calm");
    EXPECT_EQ(unit->getIdlePrefix(), "calm");
}

TEST_F(DataChangeTest, FactorsScaleAndLevelChangesDoNotStackThem) {
    GVUnit* unit = unitOnStage();
    // Starting from 1.5 and not 1 shows that the factor is multiplied in, 1.5 * 2 = 3, and divided
    // out again at the end.
    unit->setDamageFactor(1.5f);
    const float scale = unit->getScale();
    // "speed_factor" is a list with one entry per level, while the plain values hold for both
    // levels used here.
    GVModifier* modifier = apply(
        unit, {{"key", Value("unit_extra_data")}, {"damage_factor", Value(2.0f)},
               {"speed_factor", Value(ValueVector{Value(0.5f), Value(0.25f)})}, {"immortal", Value(true)},
               {"scale_boost", Value(2.0f)}});
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 3.0f);
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), 0.5f);
    EXPECT_TRUE(unit->isInvulnerable());
    EXPECT_FLOAT_EQ(unit->getScale(), 2.0f);
    // Level 2 undoes level 1 before applying its own values. Stacked, damage would reach 6 and
    // speed 0.5 * 0.25 = 0.125.
    modifier->setLevel(2);
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 3.0f);
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), 0.25f);
    modifier->remove();
    EXPECT_FLOAT_EQ(unit->getDamageFactor(), 1.5f);
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), 1.0f);
    EXPECT_FALSE(unit->isInvulnerable());
    EXPECT_FLOAT_EQ(unit->getScale(), scale);
}

TEST_F(DataChangeTest, HealthShareDamageIsDealtAgainOnEachLevelChange) {
    GVUnit* unit = unitOnStage();
    GVModifier* modifier = apply(unit, {{"key", Value("unit_extra_data")}, {"healh_factor", Value(0.1f)}});
    EXPECT_EQ(unit->getHealth(), 90);
    // The share is taken from the maximum health: 10 of 100 each time gives 90, then 80. A share
    // of the current health would take 9 and leave 81.
    modifier->setLevel(2);
    EXPECT_EQ(unit->getHealth(), 80);
    // Removal heals nothing, because this damage is a one-time loss and not a held change.
    modifier->remove();
    EXPECT_EQ(unit->getHealth(), 80);
}

// The factors come back at the end; the data entries stay as the change left
// them. The cooldown multiplier is resolved at the first level only: a raised
// level keeps it.
TEST_F(DataChangeTest, SkillFactorsComeBackAfterRepeatedUseAcrossLevelsButTheDataStays) {
    GVUnit* unit = unitOnStage(gameplay_test::withSkills({gameplay_test::skill(
        "probe", 1,
        ValueMap{{"unit", Value("archer")},
                 {"proyectile", Value(ValueMap{{"speed", Value(100)}, {"kind", Value("arrow")}})},
                 {"targets", Value(2)}})}));
    GVSkill* skill = unit->getSkill("probe");
    ASSERT_NE(skill, nullptr);
    // The expected result is built from a copy of the skill's data. Only "speed" changes inside
    // "proyectile", so the final comparison also proves that the entry is merged and "kind"
    // survives.
    ValueMap changed = skill->getData();
    changed["unit"] = "knight";
    changed["targets"] = 5;
    changed["proyectile"].asValueMap()["speed"] = 300;
    const ValueMap entry{
        {"skill_id", Value("probe")},
        {"cooldown_multiplier", Value(ValueVector{Value(0.5f), Value(0.8f), Value(0.9f)})},
        {"range_multiplier", Value(1.5f)},
        {"unit", Value("knight")},
        {"proyectile", Value(ValueMap{{"speed", Value(300)}})},
        {"skill_data_override", Value(ValueMap{{"targets", Value(5)}})}};
    // Three rounds on the same skill expose any remainder: a range factor that was not undone
    // would grow from 1.5 to 2.25 and then 3.375.
    for (int round = 0; round < 3; ++round) {
        GVModifier* modifier =
            apply(unit, {{"key", Value("unit_skill_data")}, {"skills", Value(ValueVector{Value(entry)})}});
        ASSERT_NE(modifier, nullptr);
        EXPECT_EQ(skill->getData().at("unit").asString(), "knight");
        EXPECT_EQ(skill->getData().at("targets").asInt(), 5);
        EXPECT_FLOAT_EQ(skill->getRangeFactor(), 1.5f);
        EXPECT_FLOAT_EQ(skill->getCooldownFactor(), 0.5f);
        modifier->setLevel(2);
        EXPECT_FLOAT_EQ(skill->getCooldownFactor(), 0.5f);
        EXPECT_FLOAT_EQ(skill->getRangeFactor(), 1.5f);
        // Removal happens at level 3, whose listed cooldown is 0.9, while 0.5 is what was applied.
        // Dividing by 0.9 would leave about 0.56 instead of 1.
        modifier->setLevel(3);
        modifier->remove();
        EXPECT_FLOAT_EQ(skill->getRangeFactor(), 1.0f) << round;
        EXPECT_FLOAT_EQ(skill->getCooldownFactor(), 1.0f) << round;
        EXPECT_EQ(skill->getData(), changed) << round;
    }
}

// An entry that names an unknown skill must neither stop the modifier from attaching nor upset its
// removal, which meets the same missing skill again.
TEST_F(DataChangeTest, SkillEntryForAMissingSkillIsSkipped) {
    GVUnit* unit = unitOnStage();
    GVModifier* modifier = apply(
        unit, {{"key", Value("unit_skill_data")},
               {"skills", Value(ValueVector{Value(ValueMap{{"skill_id", Value("none")},
                                                           {"range_multiplier", Value(2.0f)}})})}});
    ASSERT_NE(modifier, nullptr);
    modifier->remove();
}

TEST_F(DataChangeTest, HeroVariantLeavesItsWalkTrailOnlyWhileItLasts) {
    GVUnit* hero = unitOnStage();
    GVModifier* modifier = apply(hero, {{"key", Value("unit_extra_data_mech_oleg")},
                                        {"damage_factor", Value(2.0f)},
                                        {"walk_trail", Value(ValueMap{{"cooldown", Value(0.5f)}})}});
    ASSERT_NE(modifier, nullptr);
    EXPECT_FLOAT_EQ(hero->getDamageFactor(), 2.0f);
    // The trail is written into the unit's own data as a map, and removal must erase the key
    // itself, not just empty it.
    EXPECT_EQ(hero->getData()["walk_trail"].getType(), Value::Type::MAP);
    EXPECT_FLOAT_EQ(hero->getWalkTrailCooldown(), 0.5f);
    modifier->remove();
    EXPECT_FLOAT_EQ(hero->getDamageFactor(), 1.0f);
    EXPECT_EQ(hero->getData().count("walk_trail"), 0u);
}

TEST_F(DataChangeTest, TowerChangeGivesOnlyItsFirstUnitAnotherIdleUntilItEnds) {
    GVTower* tower = GVTowerFactory::getInstance()->createTower("archer", ValueMap{}, 0, 1,
                                                               Vec2(100.0f, 100.0f), Vec2::ZERO);
    ASSERT_NE(tower, nullptr);
    layer->addChild(tower);
    // Units the tower may have been created with are dropped, so that the first modifier meets an
    // empty tower and the later order of attachment is known.
    tower->clearAttachedUnits();
    // Without units the change has nothing to act on.
    GVModifier* idle = apply(tower, {{"key", Value("tower_main_data")}, {"idle_prefix_unit", Value("angry_")}});
    ASSERT_NE(idle, nullptr);
    idle->remove();
    GVUnit* first = unitOnStage({}, 1);
    GVUnit* second = unitOnStage({}, 1);
    first->setIdlePrefix("calm_");
    tower->addAttachedUnit(first);
    tower->addAttachedUnit(second);
    // The separate id "rage" keeps this modifier apart from the earlier one, which went by its
    // key. The change reaches the first attached unit, so the order of the two addAttachedUnit
    // calls decides which unit is affected.
    GVModifier* modifier =
        apply(tower, {{"key", Value("tower_main_data")}, {"id", Value("rage")}, {"idle_prefix_unit", Value("angry_")}});
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(first->getIdlePrefix(), "angry_");
    EXPECT_EQ(second->getIdlePrefix(), "");
    modifier->remove();
    EXPECT_EQ(first->getIdlePrefix(), "calm_");
    tower->clearAttachedUnits();
}

}  // namespace
