// The small unit skills: death after a drawn number of touches, the random
// wait before a rally and the new idle animation.
#include <set>

#include "MovementTestSupport.h"
#include "game/skills/movement/GVSkillUnitDestroyOnTouch.h"
#include "game/skills/movement/GVSkillUnitRallyDelay.h"

namespace movement_test {
namespace {

using SmallUnitSkillsTest = MovementTest;

// Each test gives a unit one small skill through its record, fetches it by key, and drives it by
// touches or by startOrQueueSkill(). The two skills that draw a random number are repeated over
// fixed seeds, so that a range of draws is covered and a failure can be repeated from the seed it
// prints.
TEST_F(SmallUnitSkillsTest, DiesOnTheDrawnTouchAndAnnouncesIt) {
    std::vector<void*>& announced = record("vl_event_squashed");
    std::set<int> drawn;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Seeded before the unit is made, because the number of touches is already drawn when it
        // is read below.
        GVUtils::seedRandom(seed);
        GVUnit* unit = unitAt(0, Vec2(100, 300),
                              {Value(ValueMap{{"key", Value("destroy_on_touch")},
                                              {"touches_min", Value(2)},
                                              {"touches_max", Value(4)},
                                              {"event_on_destroy", Value("vl_event_squashed")}})});
        auto* skill = dynamic_cast<GVSkillUnitDestroyOnTouch*>(unit->getSkillByKey("destroy_on_touch"));
        ASSERT_NE(skill, nullptr);
        const int needed = skill->getTouchesNeeded();
        drawn.insert(needed);
        // Gives one touch fewer than needed: with 3 drawn, two touches leave the unit alive and
        // the third kills it.
        for (int touch = 1; touch < needed; ++touch) skill->onTouch(Vec2::ZERO);
        EXPECT_FALSE(unit->isDead()) << seed;
        skill->onTouch(Vec2::ZERO);
        EXPECT_TRUE(unit->isDead()) << seed;
        skill->onTouch(Vec2::ZERO);  // later touches count on, nothing more
        // The list grows over all seeds, one event for each unit, so after seed 5 it holds 5; a
        // sixth would mean that the extra touch had announced the death again.
        ASSERT_EQ(announced.size(), size_t(seed));
        EXPECT_EQ(announced.back(), unit);
    }
    // Both limits are included in the draw, and twenty seeds are enough to meet each of the three
    // numbers.
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4}));
}

TEST_F(SmallUnitSkillsTest, RallyDelayWaitsUpToAQuarterSecondByDefault) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        GVUtils::seedRandom(seed);
        GVUnit* unit = unitAt(1, Vec2(100, 300),
                              {Value(ValueMap{{"key", Value("rally_delay")}, {"type", Value(2)}})});
        auto* skill = dynamic_cast<GVSkillUnitRallyDelay*>(unit->getSkillByKey("rally_delay"));
        ASSERT_NE(skill, nullptr);
        unit->startOrQueueSkill(skill);
        // Read after the start and while the skill waits, as the time to run depends on it.
        const float wait = skill->getWaitTime();
        EXPECT_GE(wait, 0.0f);
        EXPECT_LE(wait, 0.25f);
        // The two extra steps allow for a wait that ends between two clock steps.
        runFor(wait + 2 * GVGameplayScene::FIXED_STEP);
        EXPECT_EQ(unit->getActiveSkill(), nullptr) << seed;
    }
}

TEST_F(SmallUnitSkillsTest, ChangeIdleAnimationNamesTheNextIdle) {
    GVUnit* unit = unitAt(0, Vec2(100, 300),
                          {Value(ValueMap{{"key", Value("change_idle_anim")},
                                          {"type", Value(2)},
                                          {"animation", Value("idleAngry")}})});
    GVSkill* skill = unit->getSkillByKey("change_idle_anim");
    unit->startOrQueueSkill(skill);
    EXPECT_EQ(unit->getIdleAnimation(), "idleAngry");
    // No time has run since the start, so the skill must finish within the call and leave the unit
    // free.
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
}

}  // namespace
}  // namespace movement_test
