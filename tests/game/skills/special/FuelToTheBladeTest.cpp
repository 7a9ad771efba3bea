// Fuel to the blade: damage stored as charge, the area attack it triggers,
// and the records it refuses.
#include "CloseInSkillSupport.h"
#include "game/skills/special/SkillSteampunkJoeFuelToTheBlade.h"
#include "game/skills/unit/GVSkillUnitAnimationMultipleTargetOnArea.h"

namespace close_in_test {
namespace {

// Puts a hero with an area attack and the charging skill on the stage. Damage reaches the charge
// either through the hero's normal damage path or by calling onReceiveDamage directly, which
// leaves the hero's health alone.
class FuelToTheBladeTest : public CloseInSkillTest {
protected:
    // The base damage of 1 is far from any charged value, so a hit of 400 or 500 can only come
    // from the stored damage.
    static ValueMap whirl() {
        return ValueMap{{"key", Value("multiple_targets_on_area")},
                        {"id", Value("whirl")},
                        {"type", Value(2)},
                        {"level", Value(1)},
                        {"cooldown_override", Value(true)},
                        {"range", Value(100)},
                        {"area_damage", Value(ValueMap{{"damage", Value(1)}})},
                        {"animation_start", Value("whirl")},
                        {"action_time", Value(0.1f)}};
    }
    // With the hero's 400 health, the threshold of 0.5 means 200 stored damage, and the multiplier
    // makes the attack deal twice what was stored.
    static ValueMap fuel(ValueMap extra = {}) {
        ValueMap record{{"key", Value("fuel_to_the_blade")},
                        {"level", Value(1)},
                        {"cooldown_override", Value(true)},
                        {"target_skill", Value("whirl")},
                        {"use_health_percentage", Value(true)},
                        {"damage_treshold", Value(0.5f)},
                        {"damage_multiplier", Value(2.0f)}};
        // Assignment replaces the defaults, where an insert would keep them. Passing an empty
        // Value therefore really takes the threshold away.
        for (auto& [key, value] : extra) record[key] = value;
        return record;
    }
    // A hero of 400 health with the area attack listed first.
    GVUnit* joe(ValueVector skills = {Value(whirl()), Value(fuel())}) {
        return unitAt(1, Vec2(100.0f, 300.0f), std::move(skills),
                      ValueMap{{"health", Value(400)}, {"animations", animations({{"whirl", 0.5f}})}});
    }
    static SkillSteampunkJoeFuelToTheBlade* fuelOf(GVUnit* unit) {
        return skillOf<SkillSteampunkJoeFuelToTheBlade>(unit);
    }
    static void hurt(GVUnit* unit, int amount) {
        unit->receiveDamage(amount, 3, 0, nullptr, nullptr, 0.0f);
    }
};

// A refused record costs the hero only that skill. The unit is still built, and the search for the
// skill finds nothing.
TEST_F(FuelToTheBladeTest, RecordsWithoutThresholdOrAreaAttackAreRefused) {
    const struct {
        const char* name;
        ValueVector skills;
    } cases[] = {
        {"threshold 0", {Value(whirl()), Value(fuel({{"damage_treshold", Value(0)}}))}},
        {"no threshold", {Value(whirl()), Value(fuel({{"damage_treshold", Value()}}))}},
        {"area attack listed after it", {Value(fuel()), Value(whirl())}},
        {"no area attack", {Value(fuel())}},
    };
    for (const auto& c : cases) {
        GVUnit* unit = joe(c.skills);
        EXPECT_EQ(fuelOf(unit), nullptr) << c.name;
        unit->remove(false);
    }
}

// 150 of 400 is 0.375, which is 0.75 of the way to the threshold, so nothing starts. Another 50
// makes exactly 200, which is enough: the charge drops to 0 and the attack's damage becomes 200 *
// 2 = 400.
TEST_F(FuelToTheBladeTest, HalfTheHealthStoredTriggersTheAttackWithTwiceTheDamage) {
    GVUnit* unit = joe();
    GVUnit* enemy = enemyAt(Vec2(130.0f, 300.0f), 1000);
    SkillSteampunkJoeFuelToTheBlade* skill = fuelOf(unit);
    ASSERT_NE(skill, nullptr);
    hurt(unit, 150);
    runFor(0.1f);
    EXPECT_EQ(skill->getStoredDamage(), 150);
    EXPECT_EQ(unit->getActiveSkill(), nullptr) << "below the threshold";
    EXPECT_GT(skill->getChargeGauge(), 0.5f) << "the gauge eases toward the charge of 0.75";
    hurt(unit, 50);
    // 0.05 s is enough to start the attack but is shorter than its action_time of 0.1 s, so the
    // enemy is hit only during the next wait and goes from 1000 to 600.
    runFor(0.05f);
    EXPECT_EQ(skill->getStoredDamage(), 0);
    ASSERT_EQ(unit->getActiveSkill(), skill->getTargetSkill());
    EXPECT_EQ(skill->getTargetSkill()->getDamageMin(), 400);
    EXPECT_EQ(skill->getTargetSkill()->getDamageMax(), 400);
    runFor(0.2f);
    EXPECT_EQ(enemy->getHealth(), 600);
}

// Death stops further storing but does not clear what was stored before: the 30 stays and the 100
// is ignored.
TEST_F(FuelToTheBladeTest, DamageWhileDeadIsNotStored) {
    GVUnit* unit = joe();
    fuelOf(unit)->onReceiveDamage(30);
    unit->setHealth(0);
    fuelOf(unit)->onReceiveDamage(100);
    EXPECT_EQ(fuelOf(unit)->getStoredDamage(), 30);
}

// 250 is past the threshold, but the attack has no target, so the charge must not be spent. Once
// an enemy is in range the next step starts the attack with 250 * 2 = 500 damage.
TEST_F(FuelToTheBladeTest, FailedStartKeepsTheChargeAndRetriesNextStep) {
    GVUnit* unit = joe();
    SkillSteampunkJoeFuelToTheBlade* skill = fuelOf(unit);
    hurt(unit, 250);
    runFor(0.1f);
    EXPECT_EQ(skill->getStoredDamage(), 250) << "no enemy for the attack";
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    enemyAt(Vec2(130.0f, 300.0f), 1000);
    runFor(0.02f);
    EXPECT_EQ(skill->getStoredDamage(), 0);
    EXPECT_EQ(skill->getTargetSkill()->getDamageMin(), 500);
}

// The skill must let go of its target when the hero drops it, or it would keep a pointer to a
// removed skill. The enemy in range and 300 stored damage leave the missing attack as the only
// reason nothing starts.
TEST_F(FuelToTheBladeTest, AreaAttackDroppedByTheHeroIsNoLongerTriggered) {
    GVUnit* unit = joe();
    SkillSteampunkJoeFuelToTheBlade* skill = fuelOf(unit);
    ASSERT_NE(skill, nullptr);
    enemyAt(Vec2(130.0f, 300.0f), 1000);
    unit->removeSkill(skill->getTargetSkill());
    EXPECT_EQ(skill->getTargetSkill(), nullptr);
    hurt(unit, 300);
    runFor(0.1f);
    EXPECT_EQ(skill->getStoredDamage(), 300) << "the charge waits for an attack to spend it on";
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
}

}  // namespace
}  // namespace close_in_test
