// The roller dozer: health split into levels that drop one by one with the
// damage taken, the speed of each level, and its own heading table.
#include "AnimatedUnitSupport.h"
#include "SettingsTestSupport.h"
#include "UnitTestSupport.h"
#include "game/skills/unit/SkillUnitRollerDozerOnReceiveDamage.h"
#include "game/units/GVHealthBar.h"
#include "game/units/UnitRollerDozer.h"

namespace units_test {
namespace {

// Hits a dozer whose health is split into levels and follows two tallies: its ordinary health, and
// the damage counted toward the current level by the skill that counter fetches. When the count
// reaches the level's threshold the level index rises by one, the count restarts and the speed
// changes, while death depends on the ordinary health alone. Further tests cover the heading table
// and a record without levels. A second fixture gives the dozer animations, so that the effect
// shown at a level-down and at death can be timed.
class UnitRollerDozerTest : public UnitTest {
protected:
    UnitRollerDozer* dozer(Value speedLevels, ValueMap extra = {}) {
        // A unit with health is not invulnerable.
        if (extra.count("health") == 0) extra["health"] = 1;
        // The default levels add up to 600, which becomes the maximum health in place of the
        // record's 1. The test is for the key and not for its content, so a caller can pass an
        // empty list and have it kept.
        if (extra.count("health_levels") == 0) {
            extra["health_levels"] = ValueVector{Value(300), Value(200), Value(100)};
        }
        extra["life_bar"] = ValueMap{{"x", Value(0)}, {"y", Value(40)}, {"size", Value(1)}};
        // The dozer needs this skill: it holds the damage counter and the list of speeds. It
        // replaces any skills passed in extra.
        extra["skills"] = ValueVector{Value(ValueMap{
            {"key", Value("roller_dozer_on_receive_damage")}, {"speed_levels", speedLevels}})};
        // Differs from the 30, 40 and 60 used as level speeds, so a level-down always shows as a
        // change from the starting speed.
        extra["speed"] = 20;
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "roller_dozer", std::move(extra), nullptr, 0, 0, 0, 1, Vec2(100, 100));
        auto* made = dynamic_cast<UnitRollerDozer*>(unit);
        if (made != nullptr) layer->addUnitToLayer(made);
        return made;
    }
    static void hit(GVUnit* unit, int amount) {
        unit->receiveDamage(amount, 3, 0, nullptr, nullptr, 0);
    }
    // Null when the dozer has no such skill or it is of another type.
    static SkillUnitRollerDozerOnReceiveDamage* counter(GVUnit* unit) {
        return dynamic_cast<SkillUnitRollerDozerOnReceiveDamage*>(
            unit->getSkillByKey("roller_dozer_on_receive_damage"));
    }
};

// The first 120 leave 180 of 300 on the bar, and 180 more reach the threshold exactly, which
// already drops the level. The next 250 pass level 1's 200: the 50 over are lost to the count but
// not to the health, which falls from 300 to 50. The last 50 therefore kill while level 2 has
// taken only half of its 100.
TEST_F(UnitRollerDozerTest, LevelsDropWithTheDamageAndTheOverflowIsNotCarried) {
    UnitRollerDozer* unit = dozer(Value(ValueVector{Value(60), Value(30)}));
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(counter(unit), nullptr);
    EXPECT_EQ(unit->getMaxHealth(), 600);
    EXPECT_EQ(unit->getHealth(), 600);
    EXPECT_EQ(unit->getHealthBar(), nullptr) << "the dozer shows its own bar";
    GVHealthBar* bar = unit->getLevelBar();
    ASSERT_NE(bar, nullptr);
    // The bar spans the current level and not the whole 600.
    EXPECT_FLOAT_EQ(bar->getMaximum(), 300.0f);

    hit(unit, 120);
    EXPECT_EQ(unit->getLevelIndex(), 0);
    EXPECT_FLOAT_EQ(bar->getCurrent(), 180.0f);
    hit(unit, 180);
    EXPECT_EQ(unit->getLevelIndex(), 1);
    EXPECT_EQ(unit->getRunEffectName(), "smoke");
    EXPECT_FLOAT_EQ(bar->getCurrent(), 200.0f);
    EXPECT_FLOAT_EQ(unit->getWalkSpeed(), 60.0f);
    EXPECT_EQ(unit->getHealth(), 300);

    hit(unit, 250);
    EXPECT_EQ(unit->getLevelIndex(), 2);
    EXPECT_EQ(unit->getRunEffectName(), "smokelvl1");
    EXPECT_FLOAT_EQ(unit->getWalkSpeed(), 30.0f);
    // The 50 beyond level 1's health do not count toward level 2.
    EXPECT_EQ(counter(unit)->getThreshold(), 100);
    EXPECT_EQ(counter(unit)->getAccumulated(), 0);
    EXPECT_FLOAT_EQ(bar->getCurrent(), 100.0f);
    EXPECT_EQ(unit->getHealth(), 50);

    // Health runs out by the ordinary rule, whatever the level.
    hit(unit, 50);
    EXPECT_TRUE(unit->isDeathAnnounced());
}

TEST_F(UnitRollerDozerTest, TheDifficultyScalesHealthButNotTheLevels) {
    setEnemyHealthFactor(1.5f);
    UnitRollerDozer* unit = dozer(Value(40));
    ASSERT_NE(unit, nullptr);
    // 600 times 1.5. The levels stay at 300 and 200, so their sum no longer equals the health.
    EXPECT_EQ(unit->getMaxHealth(), 900);
    // One hit larger than two levels drops one level only.
    hit(unit, 600);
    EXPECT_EQ(unit->getLevelIndex(), 1);
    EXPECT_EQ(counter(unit)->getThreshold(), 200);
}

TEST_F(UnitRollerDozerTest, SpeedLevelsGiveTheSpeedAfterEachLevelDown) {
    // Raises the health to 6000. Without it the three hits of 300, 200 and 100 would use up the
    // whole 600, and the third would kill the dozer instead of showing a last speed.
    setEnemyHealthFactor(10.0f);
    struct Case {
        const char* name;
        Value speedLevels;
        std::vector<float> speeds;
    } cases[] = {
        {"one number", Value(40), {40, 40, 40}},
        {"a list shorter than the levels", Value(ValueVector{Value(60), Value(30)}), {60, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitRollerDozer* unit = dozer(c.speedLevels);
        ASSERT_NE(unit, nullptr);
        for (size_t i = 0; i < c.speeds.size(); ++i) {
            // The threshold is read anew before each hit, so every hit drops exactly one level
            // whatever that level's health is. Once a speed list runs out, its last value goes on
            // being used.
            hit(unit, counter(unit)->getThreshold());
            EXPECT_FLOAT_EQ(unit->getWalkSpeed(), c.speeds[i]) << "level-down " << i + 1;
        }
        // After the last level the threshold is the last level's again.
        EXPECT_EQ(unit->getLevelIndex(), 2);
        EXPECT_EQ(counter(unit)->getThreshold(), 100);
        unit->remove(false);
    }
}

TEST_F(UnitRollerDozerTest, HeadingsComeFromItsOwnTable) {
    const auto heading = [](int min, int max, int face, const char* prefix, const char* idle) {
        return Value(ValueMap{{"min", Value(min)},
                              {"max", Value(max)},
                              {"face", Value(face)},
                              {"walk_anim_prefix", Value(prefix)},
                              {"idleAnimation", Value(idle)}});
    };
    // The table leaves 300 to 360 uncovered on purpose for the third case. The lower bound belongs
    // to an entry and the upper does not, as exactly 90 goes to the second.
    UnitRollerDozer* unit = dozer(
        Value(40), ValueMap{{"facing", Value(ValueVector{heading(0, 90, 4, "", "Side"),
                                                         heading(90, 300, 1, "diagonal", "Up")})}});
    ASSERT_NE(unit, nullptr);
    // No turn has been made yet, so no entry is chosen and the prefix is the text of that index.
    EXPECT_EQ(unit->getFacingIndex(), -1);
    EXPECT_EQ(unit->getAnimationPrefix(), "-1");

    struct Case {
        const char* name;
        Vec2 target;
        int index, sector;
        const char* prefix;
    } cases[] = {
        {"right: first entry, its prefix applied at once", Vec2(200, 100), 0, 4, ""},
        {"straight up is 90: second entry", Vec2(100, 200), 1, 1, "diagonal"},
        {"-45 counts as 315: no entry, the facing stays", Vec2(200, 0), 2, 1, "diagonal"},
        {"just under 90", Vec2(101, 200), 0, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Angles are taken from the dozer at (100, 100): (200, 100) is 0 degrees, (100, 200) is
        // 90, (101, 200) about 89.4 and (200, 0) is -45, taken as 315. When no entry fits, the
        // index becomes 2, the size of the table, while sector and prefix keep their last values.
        unit->faceTowards(false, c.target.x, c.target.y);
        EXPECT_EQ(unit->getFacingIndex(), c.index);
        EXPECT_EQ(unit->getFacingSector(), c.sector);
        EXPECT_EQ(unit->getAnimationPrefix(), c.prefix);
    }
    // Follows from the last case, which went back to the first entry.
    EXPECT_EQ(unit->getIdleSuffix(), "Side");
}

TEST_F(UnitRollerDozerTest, WithoutHealthLevelsTheDozerKeepsOneLevelOfItsHealth) {
    // Has to exist before the dozer is made, since the line about the missing levels is logged
    // during creation.
    test::LogCapture log;
    UnitRollerDozer* unit =
        dozer(Value(40), ValueMap{{"health_levels", Value(ValueVector{})}, {"health", Value(80)}});
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(log.hasLineWith({"health_levels"}));
    EXPECT_EQ(unit->getMaxHealth(), 80);
    // The two hits add up to 70, below the 80 that serve as the only level, so the index stays 0
    // and 10 health remain.
    hit(unit, 50);
    hit(unit, 20);
    EXPECT_EQ(unit->getLevelIndex(), 0);
    EXPECT_EQ(unit->getHealth(), 10);
}

// The same dozer with a body: the level-down effect and the death loop.
class AnimatedDozerTest : public AnimatedUnitTest {
protected:
    // Two levels of 300 and 200 make 500 health, with the animations the effect and death tests
    // need.
    UnitRollerDozer* dozer() {
        ValueMap record{
            {"health", Value(1)},
            {"health_levels", Value(ValueVector{Value(300), Value(200)})},
            {"animations", animations()},
            {"skills",
             Value(ValueVector{Value(ValueMap{{"key", Value("roller_dozer_on_receive_damage")},
                                              {"speed_levels", Value(40)}})})}};
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "roller_dozer", record, nullptr, 0, 0, 0, 1, Vec2(100, 100));
        if (unit != nullptr) layer->addUnitToLayer(unit);
        return dynamic_cast<UnitRollerDozer*>(unit);
    }
};

TEST_F(AnimatedDozerTest, TheLevelDownEffectPlaysOnceThenHides) {
    UnitRollerDozer* unit = dozer();
    ASSERT_NE(unit, nullptr);
    GVGameObject* effect = unit->getLevelEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isVisible());
    // Exactly the first level's 300, which drops the level and leaves 200 health, so the effect
    // seen here comes from the level-down and not from a death.
    unit->receiveDamage(300, 3, 0, nullptr, nullptr, 0);
    EXPECT_TRUE(effect->isVisible());
    run(0.3f);
    EXPECT_FALSE(effect->isVisible());
}

// The death is announced at once, but the body stays in its idle animation while the effect loops.
// At 0.35 seconds the second loop runs, by 0.5 the effect is hidden and the dozer's own death
// plays, and by 0.8 that is over. Code that waits for the end must therefore ask for the finished
// animation and not for the announcement.
TEST_F(AnimatedDozerTest, DeathPlaysTheEffectLoopTwiceBeforeItsOwnDeath) {
    UnitRollerDozer* unit = dozer();
    ASSERT_NE(unit, nullptr);
    GVGameObject* effect = unit->getLevelEffect();
    unit->receiveDamage(1000, 3, 0, nullptr, nullptr, 0);
    ASSERT_TRUE(unit->isDeathAnnounced());
    EXPECT_TRUE(effect->isVisible());
    EXPECT_EQ(unit->getCurrentAnimation(), "idle");
    run(0.35f);  // inside the second loop
    EXPECT_TRUE(effect->isVisible());
    EXPECT_FALSE(unit->isDeathAnimationFinished());
    run(0.15f);  // the dozer's own death runs
    EXPECT_FALSE(effect->isVisible());
    EXPECT_FALSE(unit->isDeathAnimationFinished());
    run(0.3f);
    EXPECT_TRUE(unit->isDeathAnimationFinished());
}

}  // namespace
}  // namespace units_test
