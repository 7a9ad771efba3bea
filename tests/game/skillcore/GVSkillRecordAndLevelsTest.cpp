/*
 * Covers how a skill reads its record and how its values depend on its level. The record tests
 * check defaults, exact names and changes to the record after creation. The level tests check
 * lists with one entry per level, the cooldown and range factors, merging into the working data,
 * and level-ups that spread to other skills. Changing the level number does not reload the values,
 * so tests that need them call refreshLevelValues afterwards.
 */
#include <gtest/gtest.h>

#include "SkillTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_test::SkillTest;
using skill_test::TestSkill;

using RecordTest = SkillTest;

TEST_F(RecordTest, EmptyRecordGivesTheDefaults) {
    TestSkill* s = skill();
    EXPECT_EQ(s->getType(), GVSkillTypeAutomatic);
    EXPECT_EQ(s->getLevel(), 1);
    EXPECT_EQ(s->getInitialLevel(), 1);
    EXPECT_FLOAT_EQ(s->getCooldownWait(), 0.15f);
    EXPECT_EQ(s->getMinTargets(), 1);
    EXPECT_EQ(s->getSearchType(), GVSkillSearchType::CLOSE_TO_EXIT);
    EXPECT_TRUE(s->canBeCanceled);
    EXPECT_TRUE(s->runOnInactive);
    EXPECT_TRUE(s->castOnMoving);
    EXPECT_TRUE(s->targetsFlyingUnits);
    EXPECT_TRUE(s->canSilence());
    EXPECT_TRUE(s->findTargetsWithPriority);
    EXPECT_FALSE(s->isMainSkill());
    EXPECT_FALSE(s->isDummy());
    EXPECT_FALSE(s->preventsMoving());
    EXPECT_EQ(s->getMaxTargets(), 1) << "level values are loaded";
}

// The key is looked up in the current record on each call, so edits through the reference,
// assignDataValue and setData all show at once. A record without a key gives an empty string.
TEST_F(RecordTest, KeyFollowsEveryChangeOfTheRecord) {
    TestSkill* s = skill({{"key", Value("first")}});
    EXPECT_EQ(s->getKey(), "first");
    s->getData()["key"] = "edited";
    EXPECT_EQ(s->getKey(), "edited");
    s->assignDataValue("key", Value("assigned"));
    EXPECT_EQ(s->getKey(), "assigned");
    s->setData(ValueMap{{"key", Value("replaced")}});
    EXPECT_EQ(s->getKey(), "replaced");
    s->setData(ValueMap{});
    EXPECT_EQ(s->getKey(), "");
}

// Level 0 skips the loading altogether, so max_targets is 0: neither the 4 of the record nor the
// default of 1 that a skill gets at level 1.
TEST_F(RecordTest, LevelZeroLoadsNoLevelValues) {
    TestSkill* s = skill({{"level", Value(0)}, {"cooldown", Value(3)}, {"max_targets", Value(4)}});
    EXPECT_EQ(s->getCooldown(), 0.0f);
    EXPECT_EQ(s->getMaxTargets(), 0);
}

// Names are case-sensitive, and a name that is not known gives the same search type as a missing
// one.
TEST_F(RecordTest, SearchTypeIsReadByExactName) {
    const struct {
        const char* text;
        GVSkillSearchType type;
    } cases[] = {
        {"NORMAL", GVSkillSearchType::NORMAL},
        {"RANDOM", GVSkillSearchType::RANDOM},
        {"random", GVSkillSearchType::CLOSE_TO_EXIT},
        {"MAX_SHIELD", GVSkillSearchType::MAX_SHIELD},
        {"", GVSkillSearchType::CLOSE_TO_EXIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(skill({{"search_type", Value(c.text)}})->getSearchType(), c.type);
    }
}

// A main skill can attack at once: its remaining cooldown begins at 0, although the record says 4.
TEST_F(RecordTest, MainSkillBecomesTheAttackSkillAndStartsReady) {
    TestSkill* s = skill({{"main", Value(true)}, {"cooldown", Value(4)}});
    EXPECT_EQ(owner->getAttackSkill(), s);
    EXPECT_EQ(s->getCooldownRemaining(), 0.0f);
    owner->setAttackSkill(nullptr);
}

// --- Level values and factors ---

using LevelsTest = SkillTest;

// Level n takes entry n - 1. A level past the end takes the last entry, and so does level 0, which
// has no entry of its own: with three entries both 7 and 0 give 30.
TEST_F(LevelsTest, LevelListTakesTheLevelsEntryOrTheLast) {
    const ValueVector list{Value(10), Value(20), Value(30)};
    const struct {
        int level;
        int range;
    } cases[] = {{1, 10}, {3, 30}, {7, 30}, {0, 30}};
    TestSkill* s = skill({{"range", Value(list)}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        s->setLevelValue(c.level);
        s->refreshLevelValues();
        EXPECT_EQ(s->range, c.range);
    }
}

// An empty list has no last entry to fall back on, so the default is used: 1 for max_targets and 0
// for the other two.
TEST_F(LevelsTest, EmptyLevelListCountsAsAbsent) {
    TestSkill* s = skill({{"max_targets", Value(ValueVector{})}, {"chance", Value(ValueVector{})},
                          {"range", Value(ValueVector{})}});
    EXPECT_EQ(s->getMaxTargets(), 1);
    EXPECT_EQ(s->getChance(), 0.0f);
    EXPECT_EQ(s->range, 0);
}

// The factor is kept apart from the cooldown, which stays 4 even after the refresh. It enters when
// the remaining time is set anew, as 4 * 0.5 = 2.
TEST_F(LevelsTest, CooldownFactorAppliesWhenTheCooldownRestarts) {
    TestSkill* s = skill({{"cooldown", Value(4)}});
    s->multiplyCooldownFactor(0.5f);
    EXPECT_FLOAT_EQ(s->getCooldownRemaining(), 4.0f) << "the running cooldown is untouched";
    s->refreshLevelValues();
    EXPECT_FLOAT_EQ(s->getCooldown(), 4.0f);
    EXPECT_FLOAT_EQ(s->getCooldownRemaining(), 2.0f);
}

TEST_F(LevelsTest, RangeIncludesRetargetReachAndTruncates) {
    TestSkill* s = skill({{"range", Value(165)}, {"retarget_extra_range", Value(40)}});
    s->multiplyRangeFactor(1.25f);
    // 165 * 1.25 = 206.25 is cut to 206. The 40 of extra reach does not count until the skill is
    // retargeting.
    EXPECT_EQ(s->getRange(), 206);
    s->divideRangeFactor(1.25f);
    s->setLevelValue(1);
    s->range = 160;
    // 1.15f lies slightly below 1.15, so 160 * 1.15f rounds to exactly 184 in float, but in double
    // it stays just below and would be cut to 183.
    s->multiplyRangeFactor(1.15f);
    EXPECT_EQ(s->getRange(), 184);
    s->retargeting = true;
    // The extra reach is added before the factor: (160 + 40) * 1.15 = 230. Adding it afterwards
    // would give 224.
    EXPECT_EQ(s->getRange(), 230);
}

// The cost is that of the next level: at level 1 it is the second entry, 150. At level 3 there is
// no further entry and the last one, 200, is given; without a list the cost is 0.
TEST_F(LevelsTest, UpgradeInformation) {
    TestSkill* s = skill({{"cost", Value(ValueVector{Value(100), Value(150), Value(200)})},
                          {"max_level", Value(3)}, {"upgrade_sound", Value("ding")}});
    EXPECT_EQ(s->getUpgradeCost(), 150);
    s->setLevelValue(3);
    EXPECT_EQ(s->getUpgradeCost(), 200);
    EXPECT_EQ(s->getMaxLevel(), 3);
    EXPECT_EQ(s->getUpgradeSound(), "ding");
    EXPECT_EQ(skill()->getUpgradeCost(), 0);
}

// assignDataValue changes an existing key of the working data and ignores an absent one. The
// cooldown is loaded from the base record, so the assigned 9 has no effect on it after a refresh.
TEST_F(LevelsTest, DataChangesReachOnlyWorkingDataAndPresentKeys) {
    TestSkill* s = skill({{"cooldown", Value(4)},
                          {"proyectile", Value(ValueMap{{"speed", Value(1)},
                                                        {"fx", Value(ValueMap{{"a", Value(1)},
                                                                              {"b", Value(2)}})}})}});
    s->assignDataValue("cooldown", Value(9));
    s->refreshLevelValues();
    EXPECT_FLOAT_EQ(s->getCooldown(), 4.0f) << "the cooldown is read from the base record";
    s->assignDataValue("absent", Value(1));
    EXPECT_EQ(s->getData().count("absent"), 0u);

    s->mergeData("proyectile", {{"fx", Value(ValueMap{{"a", Value(5)}})}});
    // This refers into the skill's own record, so it is read before the next merge, which takes
    // the "fx" map away.
    const ValueMap& fx = s->getData()["proyectile"].asValueMap().at("fx").asValueMap();
    EXPECT_EQ(fx.at("a").asInt(), 5);
    EXPECT_EQ(fx.at("b").asInt(), 2) << "nested maps merge one level deep";
    // With merge_replace_skill the new map takes the place of the old one as a whole, so entries
    // it does not name are lost.
    s->mergeData("proyectile", {{"merge_replace_skill", Value(true)}, {"speed", Value(3)}});
    EXPECT_EQ(s->getData()["proyectile"].asValueMap().count("fx"), 0u);
}

TEST_F(LevelsTest, LevelUpRespectsCanLevelUpAndActivateOnLevelCounts) {
    TestSkill* locked = skill({{"can_level_up", Value(false)}});
    locked->levelUp();
    EXPECT_EQ(locked->getLevel(), 1);

    // The level becomes the number of steps reached: 5 is past 1 and 4 but not 7, which gives
    // level 2, and 0 reaches none.
    const ValueVector steps{Value(1), Value(4), Value(7)};
    TestSkill* s = skill({{"level", Value(0)}, {"activate_on_level", Value(steps)}});
    s->activateOnLevel(0);
    EXPECT_EQ(s->getLevel(), 0);
    s->activateOnLevel(5);
    EXPECT_EQ(s->getLevel(), 2);
}

// Skills that name each other in "skills_to_upgrade" level each other once.
class UpgradeChainTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        // Needed before any object is made, because the objects in these tests build their skills
        // by this key.
        GVSkillFactory::getInstance()->registerSkill("test", [] { return new TestSkill(); });
    }
    static ValueMap linked(const char* id, ValueVector others) {
        return {{"key", Value("test")}, {"id", Value(id)}, {"skills_to_upgrade", Value(others)}};
    }
};

// From "a" the level-up goes to "b", then "c", whose list leads back to both. Without a guard this
// would not end. Names with no matching skill are ignored.
TEST_F(UpgradeChainTest, CircularListsLevelEachSkillOnce) {
    gameplay_test::ProbeObject* object = gameplay_test::ProbeObject::make(gameplay_test::withSkills(
        {linked("a", {Value("b")}), linked("b", {Value("c"), Value("nobody")}),
         linked("c", {Value("a"), Value("b")})}));
    object->getSkill("a")->levelUp();
    for (const char* id : {"a", "b", "c"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(object->getSkill(id)->getLevel(), 2);
    }
    // The guard lasts for one level-up only: a second one, started from "b", reaches all three
    // again and takes them from 2 to 3.
    object->getSkill("b")->levelUp();
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(object->getSkill(id)->getLevel(), 3);
}

}  // namespace
