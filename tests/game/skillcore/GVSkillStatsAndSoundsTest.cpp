/*
 * Runs a skill through the numbers it reports, the sounds it plays and the calls it leaves
 * pending. A test builds the skill from a small record, calls it, then compares the returned map
 * or the ids collected in sounds.played. Stats pass from the "stats_data" part of the record into
 * the info map, where owner and cooldown factors show up. Time advances through runFor, so a
 * delayed sound or triggered action has to be checked after running past its delay. The last
 * fixture builds its skills through the factory, because removal is tested on an object that owns
 * them.
 */
#include <gtest/gtest.h>

#include "SkillTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_test::SkillTest;
using skill_test::TestSkill;

using StatsTest = SkillTest;

// With damage 10 and a factor of 1.5 both ends of the shown range are 15. The skill's own data
// keeps the unscaled 10, so the factor is not applied to the stored value.
TEST_F(StatsTest, DamageIsScaledByTheOwnersDamageFactor) {
    TestSkill* s = skill({{"stats_data", Value(ValueMap{{"damage", Value(10)}})}});
    EXPECT_TRUE(s->getStatsInfo().empty()) << "no stat values before they are applied";
    owner->setDamageFactor(1.5f);
    s->applyStatsData({});
    const ValueMap info = s->getStatsInfo();
    const ValueMap& damage = info.at("damage").asValueMap();
    EXPECT_FLOAT_EQ(damage.at("min").asFloat(), 15.0f);
    EXPECT_FLOAT_EQ(damage.at("max").asFloat(), 15.0f);
    EXPECT_EQ(info.count("cooldown"), 0u);
    EXPECT_EQ(s->getData().at("damage").asInt(), 10);
}

TEST_F(StatsTest, ShownCooldownUsesTheFactorAndTheFollowTime) {
    // The factor scales the cooldown but not the follow time: 3 x 0.8 + 1 = 3.4. Scaling the sum
    // would give 3.2 and fail the check.
    TestSkill* s = skill({{"stats_data", Value(ValueMap{{"cooldown", Value(3)},
                                                        {"follow_target_cooldown", Value(1)},
                                                        {"range", Value(150)}})}});
    s->setLevel(1);
    s->multiplyCooldownFactor(0.8f);
    const ValueMap info = s->getStatsInfo();
    EXPECT_NEAR(info.at("cooldown").asFloat(), 3.4f, 1e-5f);
    EXPECT_EQ(info.at("range").asInt(), 150) << "the copied range reaches the base record";
}

TEST_F(StatsTest, OverrideMergesOneLevelDeepUnlessMergeInside) {
    const ValueMap items{{"bolt", Value(ValueMap{{"damage", Value(5)}, {"multiplier", Value(2)}})}};
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside);
        TestSkill* s = skill({{"stats_data", Value(ValueMap{{"items", Value(items)}})}});
        // The plain merge replaces the whole "bolt" entry with {damage 7}, so its multiplier is
        // lost. With merge_inside the entry becomes {damage 7, multiplier 2}. The new damage wins
        // either way.
        s->applyStatsData({{"merge_inside", Value(inside)},
                           {"items", Value(ValueMap{{"bolt", Value(ValueMap{{"damage", Value(7)}})}})}});
        const ValueMap info = s->getStatsInfo();
        EXPECT_FLOAT_EQ(info.at("damage").asValueMap().at("max").asFloat(), 7.0f);
        EXPECT_EQ(info.count("multiplier"), inside ? 1u : 0u);
    }
}

TEST_F(StatsTest, TwoItemMultipliersShownAsFactors) {
    const ValueMap items{{"a", Value(ValueMap{{"multiplier", Value(2)}})},
                         {"b", Value(ValueMap{{"multiplier", Value(3)}})}};
    TestSkill* s = skill({{"stats_data", Value(ValueMap{{"items", Value(items)},
                                                        {"show_multiplier_as_factor", Value(true)}})}});
    s->applyStatsData({});
    const ValueMap info = s->getStatsInfo();
    // Entry "a" supplies "factor" and entry "b" supplies "factor_2": the first key carries no
    // number and the second starts at 2.
    EXPECT_FLOAT_EQ(info.at("factor").asFloat(), 2.0f);
    EXPECT_FLOAT_EQ(info.at("factor_2").asFloat(), 3.0f);
}

// --- Sounds ---

using SoundTest = SkillTest;

TEST_F(SoundTest, ChancePlaysOnlyForRollsBelowIt) {
    TestSkill* s = skill();
    GVUtils::seedRandom(8);
    int expected = 0;
    for (int roll = 0; roll < 100; ++roll) expected += GVUtils::randomUnit() < 0.3f ? 1 : 0;
    // Seeding again with the same value replays the same hundred rolls, so the two counts agree if
    // playSound draws one number per call and compares it strictly with the chance.
    GVUtils::seedRandom(8);
    for (int roll = 0; roll < 100; ++roll) s->playSound({{"chance", Value(0.3f)}, {"id", Value("x")}});
    EXPECT_EQ(static_cast<int>(sounds.played.size()), expected);
    // The literal pins the generator's sequence for this seed, which the comparison above cannot
    // do because both of its sides would shift together.
    EXPECT_EQ(expected, 30);
}

TEST_F(SoundTest, ListsPlayEveryEntryOrOnePickedAtRandom) {
    const ValueVector list{Value(ValueMap{{"id", Value("a")}}), Value(ValueMap{{"id", Value("b")}}),
                           Value(ValueMap{{"id", Value("c")}})};
    TestSkill* s = skill();
    s->playSound({{"sounds", Value(list)}});
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"a", "b", "c"}));
    sounds.played.clear();
    s->playSound({{"sounds", Value(list)}, {"random", Value(true)}});
    EXPECT_EQ(sounds.played.size(), 1u);
    // An empty list has nothing to pick from, so a random pick must not index into it. The size
    // check below still expects the one sound from the pick above.
    s->playSound({{"sounds", Value(ValueVector{})}, {"random", Value(true)}});
    s->playSound({});
    s->playSound({{"delay", Value(0.1f)}});  // no "id": skipped
    EXPECT_EQ(sounds.played.size(), 1u);
}

TEST_F(SoundTest, DelayedEntriesStartTheirDelaysTogether) {
    engine::Node* linked = engine::Node::create();
    owner->addChild(linked);
    owner->setLinkedNode(linked);
    TestSkill* s = skill();
    s->retain();  // frames drain the autorelease pool
    // Both delays count from this call. If "late" waited for "early" to play it would start at 1.5
    // s and be absent at the second check, which comes at 0.75 + 0.5 = 1.25 s.
    s->playSound({{"sounds", Value(ValueVector{Value(ValueMap{{"id", Value("early")}, {"delay", Value(0.5f)}}),
                                               Value(ValueMap{{"id", Value("late")}, {"delay", Value(1.0f)}})})}});
    runFor(0.75f);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"early"});
    runFor(0.5f);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"early", "late"}));
    s->release();
}

TEST_F(SoundTest, DelayedWhileActiveSoundNeedsTheCastToRunOn) {
    engine::Node* linked = engine::Node::create();
    owner->addChild(linked);
    owner->setLinkedNode(linked);
    TestSkill* s = skill();
    s->retain();  // frames drain the autorelease pool
    s->start();
    s->playSoundWhileActive({{"id", Value("hum")}, {"delay", Value(0.5f)}});
    // The cancel falls inside the 0.5 s delay, so whether the skill is active has to be tested
    // when the delay ends, not when the sound is requested.
    ASSERT_TRUE(s->cancel(false));
    runFor(1.0f);
    EXPECT_TRUE(sounds.played.empty()) << "the skill is no longer active when the delay ends";
    s->release();
}

// --- Calls a skill scheduled end with the skill ---

class ScheduledCallsTest : public SkillTest {
protected:
    void SetUp() override {
        // The "test" key must be known to the factory before an object with such skill records is
        // made.
        SkillTest::SetUp();
        GVSkillFactory::getInstance()->registerSkill("test", [] { return new TestSkill(); });
    }
};

TEST_F(ScheduledCallsTest, RemovedSkillRunsNoneOfItsPendingActionsButItsSoundsPlay) {
    const ValueVector triggered{Value(ValueMap{{"skillId", Value("boom")}, {"action_time", Value(0.3f)}})};
    auto* object = gameplay_test::ProbeObject::make(gameplay_test::withSkills(
        {{{"key", Value("test")}, {"id", Value("caster")}, {"triggered_skills", Value(triggered)}},
         {{"key", Value("test")}, {"id", Value("boom")}}}));
    scene->addChild(object);
    engine::Node* linked = engine::Node::create();
    object->addChild(linked);
    object->setLinkedNode(linked);
    auto* boom = static_cast<TestSkill*>(object->getSkill("boom"));

    GVSkill* caster = object->getSkill("caster");
    caster->runTriggeredSkills();
    caster->playSound({{"id", Value("later")}, {"delay", Value(0.3f)}});
    object->removeSkill(caster);
    drain();  // the skill is destroyed here
    // Running 0.6 s goes well past both 0.3 s delays, so a call that outlived the skill would show
    // up in the checks below.
    runFor(0.6f);
    EXPECT_EQ(boom->actions, 0);
    // A delayed sound belongs to the linked node, not to the skill.
    EXPECT_EQ(sounds.played, std::vector<std::string>{"later"});
    sounds.played.clear();

    // The same calls of a skill that stays run.
    boom->runTriggeredSkills();
    // The keeper is the same skill as boom. Giving it the triggered list makes it trigger itself,
    // while the call before had no list to run, hence exactly one action at the end.
    GVSkill* keeper = object->getSkill("boom");
    keeper->getData()["triggered_skills"] = triggered;
    keeper->runTriggeredSkills();
    keeper->playSound({{"id", Value("later")}, {"delay", Value(0.3f)}});
    runFor(0.6f);
    EXPECT_EQ(boom->actions, 1);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"later"});
}

}  // namespace
