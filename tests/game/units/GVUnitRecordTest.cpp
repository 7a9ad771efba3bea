// The unit definition record: defaults, the corpse fade rule, army
// defaults, level-dependent stats and the skills a unit ends up with.
#include "UnitTestSupport.h"

#include "SettingsTestSupport.h"
#include "game/meta/GameBoosters.h"
#include "game/skillcore/GVSkill.h"

namespace units_test {
namespace {

using GVUnitRecordTest = UnitTest;

// Zero health alone must not mean dead. Here the maximum is zero as well, which marks a unit that
// cannot be hurt, so code that looks for the dead has to ask isDead and not compare the health
// with zero.
TEST_F(GVUnitRecordTest, RecordWithoutHealthGivesAnInvulnerableUnitThatNeverCountsAsDead) {
    GVUnit* unit = make(ValueMap{});
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getHealth(), 0);
    EXPECT_EQ(unit->getMaxHealth(), 0);
    EXPECT_TRUE(unit->isInvulnerable());
    EXPECT_FALSE(unit->isDead());
}

TEST_F(GVUnitRecordTest, DefaultsOfAnEmptyRecord) {
    // Nothing is given, so each value below comes from the unit's own defaults. Records in the
    // data may rely on them by leaving a key out, which makes a changed default a change to those
    // units too.
    GVUnit* unit = make(ValueMap{});
    EXPECT_FLOAT_EQ(unit->getFadeTime(), 2.5f);
    EXPECT_EQ(unit->getBloodType(), "red");
    EXPECT_EQ(unit->getIdleAnimation(), "idle");
    EXPECT_TRUE(unit->canBeBlocked());
    EXPECT_TRUE(unit->canBeTargeted());
    EXPECT_TRUE(unit->exitsAtPathEnd());
    EXPECT_EQ(unit->getTerrainsAllowedPath(), 1);
    EXPECT_TRUE(unit->isActive());
    EXPECT_NE(unit->getMovement(), nullptr);
    EXPECT_FLOAT_EQ(unit->getScale(), 0.9f);
    EXPECT_EQ(unit->getHomePoint(), Vec2(0.0f, 300.0f));
    EXPECT_TRUE(unit->hasStateValue("canBleed", 1));
    EXPECT_TRUE(unit->hasStateValue("isFlying", 0));
}

TEST_F(GVUnitRecordTest, FadeTimeRule) {
    struct Case {
        const char* name;
        ValueMap record;
        float fade;
    } cases[] = {
        {"short fade becomes standard", {{"fade_time", Value(3.0f)}}, 2.5f},
        {"forced short fade kept",
         {{"fade_time", Value(3.0f)}, {"force_fade_time", Value(true)}},
         3.0f},
        {"no fade kept", {{"fade_time", Value(0.0f)}}, 0.0f},
        {"long fade kept", {{"fade_time", Value(7.0f)}}, 7.0f},
    };
    // A fade of 3 s is replaced by 2.5 s unless it is forced. Zero is kept because it means
    // removal without a fade, and 7 s is kept as it is.
    for (const Case& c : cases) {
        GVUnit* unit = make(c.record);
        EXPECT_FLOAT_EQ(unit->getFadeTime(), c.fade) << c.name;
    }
}

TEST_F(GVUnitRecordTest, WalkAndBlockTypesFallBackOnTheArmyOfTheSide) {
    // The second argument is the army. With no types in the record, army 0 walks the path and army
    // 1 walks freely, each with its own block type.
    GVUnit* enemy = make(ValueMap{}, 0);
    EXPECT_EQ(enemy->getWalkType(), GVUnit::WalkPath);
    EXPECT_EQ(enemy->getBlockType(), 1);
    EXPECT_TRUE(enemy->isInPathMargin());
    GVUnit* ally = make(ValueMap{}, 1);
    EXPECT_EQ(ally->getWalkType(), GVUnit::WalkFree);
    EXPECT_EQ(ally->getBlockType(), 0);
    // Values in the record win over the army's defaults, even on the enemy side.
    GVUnit* own = make(ValueMap{{"walk_type", Value(3)}, {"block_type", Value(2)}}, 0);
    EXPECT_EQ(own->getWalkType(), GVUnit::WalkRouted);
    EXPECT_EQ(own->getBlockType(), 2);
}

TEST_F(GVUnitRecordTest, HealthByLevelTakesTheLastEntryBeyondTheList) {
    const ValueMap record{{"health", Value(ValueVector{Value(100), Value(150)})},
                          {"armor", Value(ValueVector{Value(10), Value(20)})}};
    // Levels start at 1, so level 1 reads the first entry and level 2 the second. Level 5 is past
    // the end and takes the last, 150 health and 20 armour, instead of failing.
    for (auto [unitLevel, health, armor] : {std::tuple{1, 100, 10}, {2, 150, 20}, {5, 150, 20}}) {
        GVUnit* unit = make(record, 1, 0, unitLevel);
        EXPECT_EQ(unit->getHealth(), health) << "level " << unitLevel;
        EXPECT_EQ(unit->getMaxHealth(), health) << "level " << unitLevel;
        EXPECT_EQ(unit->getArmor(), armor) << "level " << unitLevel;
        EXPECT_FALSE(unit->isInvulnerable());
    }
    // Armour type 1 turns the same "armor" value into magic armour and leaves the ordinary armour
    // at zero.
    GVUnit* magic = make(ValueMap{{"health", Value(10)}, {"armor", Value(30)},
                                  {"armor_type", Value(1)}});
    EXPECT_EQ(magic->getArmor(), 0);
    EXPECT_EQ(magic->getMagicArmor(), 30);
}

TEST_F(GVUnitRecordTest, EnemyHealthTruncatesAfterEachFactor) {
    setEnemyHealthFactor(1.25f);
    // 10 * 1.25 = 12.5, cut down to 12 where rounding would give 13.
    EXPECT_EQ(make(ValueMap{{"health", Value(10)}}, 0)->getMaxHealth(), 12);
    scene->setLevelEnemyHealthMultiplier(1.5f);
    // The first factor is still in force, so the second works on the cut value: 12 * 1.5 = 18. A
    // new unit is made for each check because the maximum is worked out when the unit is built.
    EXPECT_EQ(make(ValueMap{{"health", Value(10)}}, 0)->getMaxHealth(), 18);
    // Allies take neither factor.
    EXPECT_EQ(make(ValueMap{{"health", Value(10)}}, 1)->getMaxHealth(), 10);
}

TEST_F(GVUnitRecordTest, AllyHealthBoosterRoundsHalvesAwayFromZero) {
    // Shared by the whole program, so the test has to clear both its booster and its settings
    // before it ends.
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings(
        {{"types", Value(ValueMap{{"units_hp", Value(ValueMap{{"allies_hp_multiplier", Value(1.5f)}})}})}});
    boosters->markBoosterFree("units_hp");
    // The call gives back the active count. The test stops here if the booster did not start, as
    // the health values below would mean nothing.
    ASSERT_EQ(boosters->setActiveBooster("units_hp", 1), 1);
    // 101 * 1.5 = 151.5, which becomes 152. Cutting down, as the enemy factors do, would give 151.
    EXPECT_EQ(make(ValueMap{{"health", Value(101)}}, 1)->getMaxHealth(), 152);
    // The booster is still active, but the enemy side does not take it.
    EXPECT_EQ(make(ValueMap{{"health", Value(101)}}, 0)->getMaxHealth(), 101);
    boosters->setActiveBooster("units_hp", 0);
    EXPECT_EQ(make(ValueMap{{"health", Value(101)}}, 1)->getMaxHealth(), 101);
    boosters->clearActiveBoosters(true);
    boosters->setSettings({});
}

TEST_F(GVUnitRecordTest, TargetPriorityIsKeptWithinTheArmyLists) {
    struct Case {
        int asked;
        int kept;
        bool logged;
    } cases[] = {{0, 0, false}, {2, 2, false}, {-3, 0, true},
                 {1000000, GVUnit::kMaxTargetPriority, true}};
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged for one value cannot be found for the
        // next. Values in range pass silently; -3 and 1000000 are moved to the nearest bound and
        // logged.
        test::LogCapture log;
        GVUnit* unit = make(ValueMap{{"target_priority", Value(c.asked)}});
        EXPECT_EQ(unit->getTargetPriority(), c.kept) << c.asked;
        EXPECT_EQ(log.hasLineWith({"target_priority"}), c.logged) << c.asked;
    }
}

TEST_F(GVUnitRecordTest, StageFactorsApplyBySide) {
    // Set before any unit is made. The two speeds differ so that a factor taken from the wrong
    // side shows: 40 * 2 = 80 for the ally, 40 * 0.5 = 20 for the enemy.
    scene->setAlliesSpeedMultiplier(2.0f);
    scene->setEnemiesSpeedMultiplier(0.5f);
    scene->setEnemyDamageMultiplier(3.0f);
    scene->setBoosterEnemyDamageMultiplier(0.8f);
    GVUnit* ally = make(ValueMap{{"speed", Value(40)}}, 1);
    EXPECT_FLOAT_EQ(ally->getEffectiveSpeed(), 80.0f);
    EXPECT_FLOAT_EQ(ally->getDamageFactor(), 1.0f);
    GVUnit* enemy = make(ValueMap{{"speed", Value(40)}}, 0);
    EXPECT_FLOAT_EQ(enemy->getEffectiveSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(enemy->getDamageFactor(), 3.0f);
    // The booster's factor is kept apart from the stage's: the unit answers 3 and 0.8, not their
    // product of 2.4.
    EXPECT_FLOAT_EQ(enemy->getLevelDamageFactor(), 0.8f);
}

TEST_F(GVUnitRecordTest, DefaultSkillsFollowTheUnitsOwnAndNeverRepeatAKey) {
    GVSkillFactory::getInstance()->registerSkill(
        "probe_default", [] { return new gameplay_test::ProbeSkill(); });
    // The default list repeats the key "probe" under another id. The id of the skill that the unit
    // ends up with then tells which of the two records was used.
    GameSettings::getInstance()->unitsSettings["default_config"] = ValueMap{
        {"skills", Value(ValueVector{
                       Value(ValueMap{{"key", Value("probe")}, {"id", Value("default_probe")}}),
                       Value(ValueMap{{"key", Value("probe_default")}})})}};
    // The second key belongs to no skill and is dropped, and the unit is still made.
    GVUnit* unit = make(gameplay_test::withSkills(
        {gameplay_test::skill("probe"), ValueMap{{"key", Value("no_such_skill")}}}));
    GVRetainedList<GVSkill> skills = unit->getSkills();
    // Four entries come down to two: the unknown key falls out and the repeated "probe" is
    // skipped. The unit's own skill stands first, the remaining default after it.
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0]->getId(), "probe");
    EXPECT_EQ(skills[1]->getKey(), "probe_default");
    GVSkillFactory::getInstance()->unregisterSkill("probe_default");
}

TEST_F(GVUnitRecordTest, CustomFillsOverrideTheDefaults) {
    // The fills are laid over the defaults and do not replace the whole set: canBleed changes from
    // 1 to 0, isMetal is set, and canTwister, not named here, keeps its 1.
    GVUnit* unit = make(ValueMap{{"custom_fills", Value(ValueMap{{"canBleed", Value(false)},
                                                                 {"isMetal", Value(true)}})}});
    EXPECT_TRUE(unit->hasStateValue("canBleed", 0));
    EXPECT_TRUE(unit->hasStateValue("isMetal", 1));
    EXPECT_TRUE(unit->hasStateValue("canTwister", 1));
}

TEST_F(GVUnitRecordTest, FlyingSetsTheNamedState) {
    // One key in the record has to set both the flag and the named state, so that code asking
    // either way gets the same answer.
    GVUnit* unit = make(ValueMap{{"flying", Value(true)}});
    EXPECT_TRUE(unit->isFlying());
    EXPECT_TRUE(unit->hasStateValue("isFlying", 1));
}

TEST_F(GVUnitRecordTest, AUnitOfTheEquippedHeroCardsTypeIsTheHero) {
    CardManager* cards = CardManager::getInstance();
    // The card manager outlives the test, so the hero equipped before is put back at the end.
    const std::string heroBefore = cards->getEquippedHero();
    struct Case {
        const char* name;
        const char* cardUnit;
        bool hero;
    } cases[] = {{"the card's unit", "grunt", true}, {"another unit", "someone", false}};
    for (const Case& c : cases) {
        // The hero is recognised through the card's "unit" value. The helper's units are called
        // "grunt", so only the first case matches.
        cards->setSettings({{"cards", Value(ValueMap{{"card_test_hero",
                                                      Value(ValueMap{{"unit", Value(c.cardUnit)}})}})}});
        cards->setEquippedHero("card_test_hero");
        EXPECT_EQ(make(ValueMap{{"health", Value(50)}}, 1)->isHero(), c.hero) << c.name;
    }
    cards->setSettings({});
    cards->setEquippedHero(heroBefore);
}

TEST_F(GVUnitRecordTest, InitJoinsTheScenesObjectList) {
    // Making the unit is enough: it is never added to the layer here and must still be among the
    // scene's objects.
    GVUnit* unit = make(ValueMap{});
    const auto& objects = scene->getGameObjects();
    EXPECT_NE(std::find(objects.begin(), objects.end(), unit), objects.end());
}

}  // namespace
}  // namespace units_test
