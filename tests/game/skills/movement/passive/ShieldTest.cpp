// Shields: what a hit leaves for the unit, the break, the tired phase, the
// twister events, the walking variant and a unit record's "shield" value.
#include "MovementTestSupport.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillShield.h"

namespace movement_test {
namespace {

// The arithmetic is tested by calling the shield directly, and its effect on health by sending
// hits through receiveDamage. A hit is split by its penetration: the shield takes its share as far
// as its points reach, and the remainder passes to the unit. At zero points the shield breaks, and
// with a "tired_time" it later refills by itself. Tests that need the tired phase or the walking
// variant first let the short cooldown run out.
class ShieldTest : public MovementTest {
protected:
    // The key is filled in only when missing, so the walking variant can bring its own. The
    // default of 1000 health keeps the unit alive through the hits.
    GVUnit* shielded(ValueMap shield, int health = 1000) {
        if (!shield.count("key")) shield["key"] = "shield";
        GVUnit* unit = unitAt(0, Vec2(200, 300), {Value(shield)}, ValueMap{{"health", Value(health)}});
        return unit;
    }
    static GVSkillShield* shieldOf(GVUnit* unit) { return unit->getShieldSkill(); }
};

TEST_F(ShieldTest, AbsorbsItsShareOfAHitUpToItsPoints) {
    // "passes" is what reaches the unit and "left" what remains on the shield. Hit 100 at
    // penetration 0.25 gives a share of 75: with 50 points it takes 50 and lets 50 through, with
    // 200 points it takes 75 and lets 25 through. Hit 7 at 0.5 gives 3.5, cut to 3, so 4 pass and
    // 47 points stay.
    struct Case {
        const char* name;
        int points, hit;
        float penetration;
        int passes, left;
    } cases[] = {
        {"share above the points", 50, 100, 0.25f, 50, 0},
        {"share below the points", 200, 100, 0.25f, 25, 125},
        {"full penetration", 50, 100, 1.0f, 100, 50},
        {"share truncated", 50, 7, 0.5f, 4, 47},
        {"empty shield", 0, 30, 0.0f, 30, 0},
    };
    for (const Case& c : cases) {
        GVSkillShield* shield = shieldOf(shielded({{"shield_points", Value(c.points)}}));
        ASSERT_NE(shield, nullptr) << c.name;
        EXPECT_EQ(shield->absorbUnitDamage(c.hit, c.penetration), c.passes) << c.name;
        EXPECT_EQ(shield->getShieldPoints(), c.left) << c.name;
    }
}

TEST_F(ShieldTest, UnitHealthDropsOnlyBySwallowedRemainder) {
    GVUnit* unit = shielded({{"shield_points", Value(50)}}, 200);
    // The share is 75 but the shield has just 50 points, so 50 go on to health: 200 - 50 = 150.
    unit->receiveDamage(100, 3, 0, nullptr, nullptr, 0.25f);
    EXPECT_EQ(shieldOf(unit)->getShieldPoints(), 0);
    EXPECT_EQ(unit->getHealth(), 150);
}

TEST_F(ShieldTest, DamageMultiplierNeverMakesTheShieldTakeMoreThanTheHit) {
    GVUnit* unit = shielded({{"shield_points", Value(100)}, {"affected_by_dmg_multiplier", Value(true)}});
    // Tripled, the hit would cost 30 points. The loss is held to the hit's own 10, leaving 90.
    unit->setReceivedDamageFactor(3.0f);
    EXPECT_EQ(shieldOf(unit)->absorbUnitDamage(10, 0.0f), 0);
    EXPECT_EQ(shieldOf(unit)->getShieldPoints(), 90);
}

TEST_F(ShieldTest, BreaksAtZeroPointsNotAtOne) {
    GVUnit* unit = shielded({{"shield_points", Value(10)},
                             {"anim_walk_prefix", Value("bare_")},
                             {"armor_lost_fx", Value(fxProbe())}});
    GVSkillShield* shield = shieldOf(unit);
    // Leaves a single point: no break, no effect and no change of the walk prefix.
    shield->damageShield(9);
    EXPECT_FALSE(shield->isDummy());
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(unit->getAnimationPrefix(), "");
    shield->damageShield(1);
    // Without "tired_time" a broken shield stays broken.
    EXPECT_TRUE(shield->isDummy());
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_EQ(unit->getAnimationPrefix(), "bare_");
    // Time alone does not restore this shield; an explicit refill brings back the full 10 points.
    runFor(2.0f);
    EXPECT_EQ(shield->getShieldPoints(), 0);
    shield->refillShield();
    EXPECT_EQ(shield->getShieldPoints(), 10);
}

TEST_F(ShieldTest, TiredShieldLetsEveryHitThroughThenRefills) {
    GVUnit* unit = shielded(
        {{"shield_points", Value(20)}, {"tired_time", Value(1.0f)}, {"cooldown", Value(0.05f)}}, 500);
    GVSkillShield* shield = shieldOf(unit);
    runFor(0.1f);  // the cooldown runs out: the tired phase may start
    // The breaking hit is still partly absorbed: 20 of the 30 are taken and 10 reach health, 500 -
    // 10 = 490.
    unit->receiveDamage(30, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_EQ(unit->getHealth(), 490);
    runFor(0.05f);  // the tired phase begins on the unit's next actions
    ASSERT_TRUE(shield->isTired());
    EXPECT_TRUE(unit->hasStateValue("isTired", 1));
    // While tired the shield takes nothing, so the full 30 land: 490 - 30 = 460.
    unit->receiveDamage(30, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_EQ(unit->getHealth(), 460);
    // Outlasts the tired time of 1 s. The shield is back at 20 points, so the next hit of 15 is
    // swallowed whole and health stays at 460.
    runFor(1.1f);
    EXPECT_FALSE(shield->isTired());
    EXPECT_EQ(shield->getShieldPoints(), 20);
    EXPECT_TRUE(unit->hasStateValue("isTired", 0));
    unit->receiveDamage(15, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_EQ(unit->getHealth(), 460);
}

TEST_F(ShieldTest, TwisterEventsSwitchHitEffectsOfEveryShield) {
    // The shields belong to two separate units and have 100 points each, so the hits of 1 never
    // break them and the effects counted come from hits alone.
    const ValueMap record{{"shield_points", Value(100)}, {"hit_fx", Value(fxProbe())}};
    GVSkillShield* first = shieldOf(shielded(record));
    GVSkillShield* second = shieldOf(shielded(record));
    first->damageShield(1);
    EXPECT_EQ(effects.size(), 1u);
    // The event names no shield, yet hits on both stay without effect until the release. The count
    // therefore holds at 1 and then rises to 2.
    dispatch("twister_eat", nullptr);
    first->damageShield(1);
    second->damageShield(1);
    EXPECT_EQ(effects.size(), 1u);
    dispatch("twister_release", nullptr);
    second->damageShield(1);
    EXPECT_EQ(effects.size(), 2u);
}

TEST_F(ShieldTest, WalkingShieldAbsorbsOnlyInMeleeOrStunned) {
    GVUnit* unit = shielded(
        {{"key", Value("shield_walk")}, {"shield_points", Value(50)}, {"cooldown", Value(0.05f)}});
    auto* shield = dynamic_cast<GVSkillShieldWalk*>(unit->getSkillByKey("shield_walk"));
    ASSERT_NE(shield, nullptr);
    runFor(0.1f);
    // The return value is what passes through. Here 0 does not mean absorbed by points: the hit is
    // dropped and the shield keeps all 50.
    EXPECT_EQ(shield->absorbDamage(30, 0), 0) << "swallowed while walking free";
    EXPECT_EQ(shield->getShieldPoints(), 50);
    // Stunned, the same hit now costs points: 50 - 30 = 20. The next 30 finds just those 20, so 10
    // pass.
    unit->setStunCounter(1);
    EXPECT_EQ(shield->absorbDamage(30, 0), 0);
    EXPECT_EQ(shield->getShieldPoints(), 20);
    EXPECT_EQ(shield->getRaiseState(), GVSkillShield::Raised);
    EXPECT_EQ(shield->absorbDamage(30, 0), 10);
    // On the unit's damage path it is a plain shield.
    unit->setStunCounter(0);
    // Back to 50 points and no longer stunned: absorbUnitDamage still takes the hit in full,
    // without the condition that absorbDamage applies.
    shield->refillShield();
    EXPECT_EQ(shield->absorbUnitDamage(30, 0.0f), 0);
}

TEST_F(ShieldTest, RecordShieldValueResetsOrBuildsTheShield) {
    GameSettings* settings = GameSettings::getInstance();
    // The settings are shared by the whole process, so the old table is copied and put back as
    // soon as both units are built, before an ASSERT could end the test early.
    const ValueMap savedCommons = settings->commonsSettings;
    settings->commonsSettings["skill_shield_units"] =
        ValueMap{{"key", Value("shield")}, {"tired_time", Value(2.0f)}};
    // This unit has no shield skill of its own, so one is built from the common record. Finding
    // "tired_time" in its data later proves where it came from.
    GVUnit* built = unitAt(0, Vec2(100, 300), {}, ValueMap{{"shield", Value(40)}});
    // This one brings a shield of 5 points. The unit's value raises current and maximum points to
    // 40 on that same skill, and no second shield is added.
    GVUnit* reset = unitAt(0, Vec2(100, 300),
                           {Value(ValueMap{{"key", Value("shield")}, {"shield_points", Value(5)}})},
                           ValueMap{{"shield", Value(40)}});
    settings->commonsSettings = savedCommons;
    ASSERT_NE(shieldOf(built), nullptr);
    EXPECT_EQ(shieldOf(built)->getMaxShieldPoints(), 40);
    EXPECT_TRUE(shieldOf(built)->getData().count("tired_time") == 1);
    ASSERT_NE(shieldOf(reset), nullptr);
    EXPECT_EQ(shieldOf(reset)->getShieldPoints(), 40);
    EXPECT_EQ(shieldOf(reset)->getMaxShieldPoints(), 40);
    EXPECT_EQ(reset->getSkillsByKey("shield").size(), 1u);
}

}  // namespace
}  // namespace movement_test
