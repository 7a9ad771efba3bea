// Aster's bite (the dive, the instant kill, the shadow left on the ground,
// the modifiers put on the target) and Dallas's smoke (the timed hit over
// the enemies).
#include <algorithm>

#include "CloseInSkillSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/special/GVSkillHeroAsterBite.h"
#include "game/skills/special/SkillDallasSmoke.h"

namespace close_in_test {
namespace {

// Fixture for the bite cases. Each test builds its own hero through aster(), adds enemies and then
// steps the clock with runFor(), so the checks are tied to the animation lengths set below: 0.1 s
// start, 0.3 s bite and 0.2 s end, 0.6 s for a whole cast.
class AsterBiteTest : public CloseInSkillTest {
protected:
    // A hero flying 40 points up with a shadow; the start animation lasts
    // 0.1 s, so the dive begins then, and the cast outlasts the climb.
    GVUnit* aster(ValueMap extra = {}) {
        ValueMap skill{{"key", Value("aster_bite")},
                       {"range", Value(300)},
                       {"damage", Value(5)},
                       {"animation_start", Value("bite_start")},
                       {"animation_bite", Value("bite")},
                       {"animation_end", Value("bite_end")}};
        // Entries in extra replace the defaults key by key, so a test can also blank a default by
        // passing an empty Value, as the short cast test does with two animations.
        for (auto& [key, value] : extra) skill[key] = value;
        return hero(skill, Vec2(100.0f, 300.0f),
                    ValueMap{{"y_position_adjust", Value(40)},
                             {"shadow", Value(ValueMap{{"sprite", Value(frame)}})},
                             {"animations",
                              animations({{"bite_start", 0.1f}, {"bite", 0.3f}, {"bite_end", 0.2f}})}});
    }
    static GVSkillHeroAsterBite* biteOf(GVUnit* unit) { return skillOf<GVSkillHeroAsterBite>(unit); }
    // Starts the bite on the nearest enemy.
    static void cast(GVUnit* unit) {
        // A failed ASSERT returns from this helper only. The calling test then goes on without a
        // started bite, and its later checks fail as well.
        ASSERT_TRUE(biteOf(unit)->canStart());
        biteOf(unit)->start();
    }
};

TEST_F(AsterBiteTest, RegistryBuildsTheBite) {
    GVUnit* unit = aster();
    ValueMap record{{"key", Value("aster_bite")}};
    EXPECT_NE(dynamic_cast<GVSkillHeroAsterBite*>(GVSkillFactory::getInstance()->create(unit, record)),
              nullptr);
}

// With a chance of 1 the roll cannot miss, so the outcome depends on the target's rank alone. The
// boss and the warlord fall back to the ordinary damage of 5, which takes them from 100 to 95.
TEST_F(AsterBiteTest, CertainInstakillSparesBossesAndWarlords) {
    const struct {
        const char* name;
        bool boss, warlord;
        bool killed;
    } cases[] = {{"ordinary", false, false, true}, {"boss", true, false, false}, {"warlord", false, true, false}};
    for (const auto& c : cases) {
        GVUnit* unit = aster({{"instakill_chance", Value(1.0f)}});
        GVUnit* enemy = enemyAt(Vec2(160.0f, 300.0f));
        enemy->retain();  // a killed enemy leaves the stage by itself
        enemy->setBoss(c.boss);
        enemy->setWarlord(c.warlord);
        cast(unit);
        // 0.2 s covers the 0.1 s start animation and the short dive after it, so the bite has
        // landed by the time health is read.
        runFor(0.2f);
        EXPECT_EQ(enemy->isDead(), c.killed) << c.name;
        if (!c.killed) { EXPECT_EQ(enemy->getHealth(), 95) << c.name << " takes the normal bite"; }
        // Lets the rest of the 0.6 s cast and the climb run out before the hero is taken off the
        // stage for the next case.
        runFor(1.0f);
        unit->remove(false);
        // Only a survivor has to be removed by hand. The reference taken above keeps a killed
        // enemy readable until the release that follows.
        if (!enemy->isDead()) enemy->remove(false);
        enemy->release();
    }
}

// Follows one cast along its timeline. The dive starts at 0.1 s and is at the bottom by 0.15 s,
// the hold still lasts at 0.35 s, the body is back up at 0.6 s, and by 0.8 s the skill is no
// longer active. The steps add up, so changing one runFor() shifts all the checks after it.
TEST_F(AsterBiteTest, BodyDivesBitesWaitsAndClimbsBack) {
    GVUnit* unit = aster();
    GVUnit* enemy = enemyAt(Vec2(160.0f, 300.0f));
    cast(unit);
    runFor(0.1f);
    EXPECT_FLOAT_EQ(unit->getPositionY(), 300.0f) << "the dive waits for the start animation";
    EXPECT_EQ(enemy->getHealth(), 100);
    runFor(0.05f);
    // The hero flies 40 above the ground and stops 17 above it, so the position drops by 23: 300 +
    // 17 - 40 = 277.
    EXPECT_NEAR(unit->getPositionY(), 300.0f + 17.0f - 40.0f, 0.01f) << "down to 17 above the ground";
    EXPECT_EQ(enemy->getHealth(), 95) << "bitten at the bottom";
    runFor(0.2f);
    EXPECT_NEAR(unit->getPositionY(), 277.0f, 0.01f) << "it holds for 0.2 s";
    runFor(0.25f);
    EXPECT_NEAR(unit->getPositionY(), 300.0f, 0.01f) << "climbed back in 0.25 s";
    EXPECT_EQ(unit->getActiveSkill(), biteOf(unit));
    runFor(0.2f);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    EXPECT_FLOAT_EQ(unit->getPositionY(), 300.0f);
}

TEST_F(AsterBiteTest, CastShorterThanTheClimbLeavesTheBodyAtItsHeight) {
    // Blanking the bite and end animations leaves only the 0.1 s start animation, so the cast is
    // over long before the hold and the climb could finish.
    GVUnit* unit = aster({{"animation_bite", Value()}, {"animation_end", Value()}});
    enemyAt(Vec2(160.0f, 300.0f));
    cast(unit);
    runFor(0.2f);
    ASSERT_EQ(unit->getActiveSkill(), nullptr) << "the cast ended during the dive";
    EXPECT_FLOAT_EQ(unit->getPositionY(), 300.0f);
    // Waits longer than the 0.2 s hold and the 0.25 s climb together, so a movement left over from
    // the ended cast would show up as a changed height.
    runFor(0.5f);
    EXPECT_FLOAT_EQ(unit->getPositionY(), 300.0f) << "no climb left running";
}

TEST_F(AsterBiteTest, ShadowCopyLivesOnlyDuringTheBite) {
    GVUnit* unit = aster();
    enemyAt(Vec2(160.0f, 300.0f));
    cast(unit);
    // The copy is made with the dive and not with the cast, so there is none right after start().
    EXPECT_EQ(biteOf(unit)->getShadowCopy(), nullptr);
    runFor(0.15f);
    GVGameObject* copy = biteOf(unit)->getShadowCopy();
    ASSERT_NE(copy, nullptr);
    // The reference keeps the copy alive after the skill lets go of it, so that its parent can
    // still be read once the bite is over.
    copy->retain();
    EXPECT_EQ(copy->getPosition(), Vec2(100.0f, 300.0f)) << "on the ground where the cast began";
    // While the copy lies on the ground the hero's own shadow is hidden, otherwise two shadows
    // would be drawn. It must be visible again after the bite.
    EXPECT_FALSE(unit->getShadowSprite()->isVisible());
    runFor(1.0f);
    EXPECT_EQ(biteOf(unit)->getShadowCopy(), nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    copy->release();
    EXPECT_TRUE(unit->getShadowSprite()->isVisible());

    // A hero killed mid-bite takes its copy with it.
    GVSkillHeroAsterBite* bite = biteOf(unit);
    bite->retain();  // a dead hero may drop its skills
    bite->start();
    runFor(0.15f);
    copy = bite->getShadowCopy();
    ASSERT_NE(copy, nullptr);
    copy->retain();
    // The damage is far above the hero's health and lands at 0.15 s, while the copy exists. The
    // checks follow without a further step, so the clean-up has to happen within the death itself.
    unit->receiveDamage(10000, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_EQ(bite->getShadowCopy(), nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_FALSE(bite->isStarted());
    copy->release();
    bite->release();
}

// Calls applyModifiersOnInit() directly, without a cast, so neither timing nor target search plays
// a part. The probe modifier notes the units it is put on in applied.
TEST_F(AsterBiteTest, InitModifiersSkipFlyingAndDeadTargets) {
    const struct {
        const char* name;
        bool flying, dead;
        bool applied;
    } cases[] = {{"walking", false, false, true}, {"flying", true, false, false}, {"dead", false, true, false}};
    GVUnit* unit = aster({{"modifiers_on_init", Value(probe())}});
    for (const auto& c : cases) {
        // The list is shared by the cases. Without the clear, the walking enemy's entry would make
        // the flying and dead cases look applied.
        applied.clear();
        GVUnit* enemy = enemyAt(Vec2(160.0f, 300.0f));
        enemy->setFlying(c.flying);
        // Zero health alone has to count as dead here, since no damage or death call is made.
        if (c.dead) enemy->setHealth(0);
        biteOf(unit)->applyModifiersOnInit(enemy);
        EXPECT_EQ(!applied.empty(), c.applied) << c.name;
        enemy->remove(false);
    }
}

// A list gives one value per level, and a level past its end takes the last entry: level 5 reads 6
// and 0.5, like level 2. The chance in stats_data wins over the 0.1 in the skill record, and a
// single damage value serves as both bounds.
TEST_F(AsterBiteTest, LevelListsAndStatsChance) {
    GVUnit* unit = aster({{"damage", Value(ValueVector{Value(4), Value(6)})},
                          {"instakill_chance", Value(0.1f)},
                          {"stats_data", Value(ValueMap{{"instakill_chance",
                                                         Value(ValueVector{Value(0.3f), Value(0.5f)})}})}});
    GVSkillHeroAsterBite* bite = biteOf(unit);
    for (const auto& [level, damage, chance] : {std::tuple{1, 4, 0.3f}, {2, 6, 0.5f}, {5, 6, 0.5f}}) {
        bite->setLevel(level);
        EXPECT_EQ(bite->getDamageMin(), damage) << level;
        EXPECT_EQ(bite->getDamageMax(), damage) << level;
        EXPECT_FLOAT_EQ(bite->getInstakillChance(), chance) << level;
    }
}

class DallasSmokeTest : public CloseInSkillTest {
protected:
    // The smoke animation lasts 1 s and the damage falls at 0.5 s, so the tests can look at health
    // on both sides of the hit within one cast.
    GVUnit* dallas(ValueMap extra = {}) {
        ValueMap skill{{"key", Value("dallas_smoke")},
                       {"damage", Value(30)},
                       {"action_time_damage", Value(0.5f)},
                       {"animation_start", Value("smoke")}};
        for (auto& [key, value] : extra) skill[key] = value;
        return hero(skill, Vec2(100.0f, 300.0f), ValueMap{{"animations", animations({{"smoke", 1.0f}})}});
    }
    static SkillDallasSmoke* smokeOf(GVUnit* unit) { return skillOf<SkillDallasSmoke>(unit); }
};

// Four units separate the conditions for the hit: a near enemy, one far across the stage, one that
// leaves play in time, and a unit of army 1 that must not be hurt.
TEST_F(DallasSmokeTest, WithoutRangeEveryEnemyTakesOneHitAtTheDamageTime) {
    GVUnit* unit = dallas();
    unit->setDamageFactor(1.5f);
    GVUnit* near = enemyAt(Vec2(120.0f, 300.0f));
    GVUnit* far = enemyAt(Vec2(900.0f, 100.0f));
    GVUnit* gone = enemyAt(Vec2(130.0f, 300.0f));
    GVUnit* ally = unitAt(1, Vec2(110.0f, 300.0f));
    smokeOf(unit)->start();
    runFor(0.4f);
    EXPECT_EQ(near->getHealth(), 100) << "not before the damage time";
    // Taken out at 0.4 s, after the cast began but before the hit at 0.5 s. Targets therefore have
    // to be picked when the damage falls, not when the skill starts.
    gone->deactivate(false);
    runFor(0.2f);
    EXPECT_EQ(near->getHealth(), 100 - 45) << "30 x the owner's damage factor";
    EXPECT_EQ(far->getHealth(), 100 - 45) << "no range: wherever it stands";
    EXPECT_EQ(gone->getHealth(), 100) << "out of play before the hit";
    EXPECT_EQ(ally->getHealth(), 100);
    runFor(1.0f);
    EXPECT_EQ(near->getHealth(), 55) << "one hit per cast";
}

// The default damage of 30 stays in the record in every case, so the last two also show that
// separate bounds win over it. In the second, level 2 picks 8 from the minimum's list while the
// plain maximum of 12 holds for any level.
TEST_F(DallasSmokeTest, DamageRangeFromLevelsOrCustomData) {
    const struct {
        const char* name;
        ValueMap record;
        ValueMap custom;
        int level, min, max;
    } cases[] = {
        {"plain damage", {}, {}, 1, 30, 30},
        {"bounds per level",
         {{"damage_min", Value(ValueVector{Value(5), Value(8)})}, {"damage_max", Value(12)}},
         {},
         2,
         8,
         12},
        {"custom bounds win", {{"damage_min", Value(1)}}, {{"damage_min", Value(10)}, {"damage_max", Value(20)}}, 1, 10, 20},
    };
    for (const auto& c : cases) {
        GVUnit* unit = dallas(c.record);
        SkillDallasSmoke* smoke = smokeOf(unit);
        // In the last case the custom 10 and 20 replace both the record's minimum of 1 and the
        // plain damage of 30.
        smoke->setCustomData(c.custom);
        smoke->setLevel(c.level);
        EXPECT_EQ(smoke->getDamageMin(), c.min) << c.name;
        EXPECT_EQ(smoke->getDamageMax(), c.max) << c.name;
        unit->remove(false);
    }
}

// The enemies stand 60, 5 and 300 points from the hero on the same height. Only 60 lies between
// the 40 and 200 of the ring, so that enemy alone goes from 100 to 70.
TEST_F(DallasSmokeTest, RangeRingLimitsTheHit) {
    GVUnit* unit = dallas({{"range", Value(200)}, {"range_min", Value(40)}});
    GVUnit* inside = enemyAt(Vec2(160.0f, 300.0f));
    GVUnit* tooClose = enemyAt(Vec2(105.0f, 300.0f));
    GVUnit* outside = enemyAt(Vec2(400.0f, 300.0f));
    smokeOf(unit)->start();
    runFor(0.6f);
    EXPECT_EQ(inside->getHealth(), 70);
    EXPECT_EQ(tooClose->getHealth(), 100);
    EXPECT_EQ(outside->getHealth(), 100);
}

}  // namespace
}  // namespace close_in_test
