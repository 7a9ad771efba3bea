// Skills that react to their owner's damage or act on their own cooldown:
// a modifier cycle, a drawn instant kill, a one-time data change below a
// health share, self damage and the recently-damaged timer.
#include "../MovementTestSupport.h"
#include "game/skills/movement/passive/GVDamageReactionSkills.h"

namespace movement_test {
namespace {

// Each test puts units on the stage from skill records, then drives them with the clock through
// runFor or with direct calls to start and receiveDamage. Results are read from the units
// themselves: health, speed factor, worn modifiers and life state. Units made without a "health"
// value begin at 100, and the expected figures build on that. Where an owner may leave the stage
// during a test, it is retained first, so that its state can still be read afterwards.
class DamageReactionsTest : public MovementTest {};

TEST_F(DamageReactionsTest, SwapModifiersWearsOneAtATimeInListOrderFromTheFirstUpdate) {
    GVUnit* unit = unitAt(0, Vec2(200, 300),
                          {Value(ValueMap{{"key", Value("swap_modifiers")},
                                          {"cooldown", Value(1.0f)},
                                          {"modifiers", Value(ValueVector{Value(probe("a")),
                                                                          Value(probe("b")),
                                                                          Value(probe("c"))})}})});
    // Joins the ids of the worn modifiers in the fixed order a, b, c. Two worn at once would read
    // "ab" and none would read "", so a single comparison checks both which one is worn and that
    // it is alone.
    const auto worn = [unit] {
        std::string ids;
        for (const char* id : {"a", "b", "c"}) {
            if (unit->hasModifierWithId(id)) ids += id;
        }
        return ids;
    };
    runFor(GVGameplayScene::FIXED_STEP);
    EXPECT_EQ(worn(), "a") << "the first change comes on the first update";
    // After "a" from the first update, each further second brings the next entry. The third change
    // returns to "a", which shows that the list wraps round.
    for (const char* expected : {"b", "c", "a"}) {
        runFor(1.0f);
        EXPECT_EQ(worn(), expected);
    }
}

TEST_F(DamageReactionsTest, InstakillDrawsItsDamageOnceAndKillsWhatThatDamageWouldEmpty) {
    // The owner is in army 1 and its targets in army 0. "damage" is 0 here, so the amount has to
    // come from the 10 to 20 range.
    GVUnit* owner = unitAt(1, Vec2(200, 300),
                           {Value(ValueMap{{"key", Value("passive_instakill")},
                                           {"type", Value(2)},
                                           {"cooldown_override", Value(true)},
                                           {"range", Value(100)},
                                           {"damage", Value(0)},
                                           {"damage_min", Value(10)},
                                           {"damage_max", Value(20)}})});
    auto* skill = skillOf<SkillUnitPassiveInstakill>(owner, "passive_instakill");
    ASSERT_NE(skill, nullptr);
    // This target is 10 away and the far one 400, against a range of 100. The halted one is only 5
    // away, so distance cannot be what spares it.
    GVUnit* first = unitAt(0, Vec2(210, 300));
    GVUnit* far = unitAt(0, Vec2(600, 300));
    GVUnit* halted = unitAt(0, Vec2(205, 300));
    halted->setHalted(true);
    ASSERT_TRUE(skill->canStart());
    skill->start();
    // The draw may land anywhere from 10 to 20, so later figures are written in terms of this
    // value instead of a fixed number.
    const int drawn = skill->getDamage();
    ASSERT_GE(drawn, 10);
    ASSERT_LE(drawn, 20);
    EXPECT_EQ(first->getHealth(), 100 - drawn);
    EXPECT_EQ(far->getHealth(), 100) << "out of range";
    EXPECT_EQ(halted->getHealth(), 100) << "a halted unit is no live target";

    // The two healths sit on either side of the kill limit. With a draw of 14, the first unit has
    // 15 and is left with 1, while the weak one has exactly 14 and is emptied. The weak unit is
    // made after the first start, so it takes only the second hit.
    first->setHealth(drawn + 1);
    GVUnit* weak = unitAt(0, Vec2(190, 300), {}, ValueMap{{"health", Value(drawn)}});
    skill->start();
    EXPECT_EQ(skill->getDamage(), drawn) << "the drawn damage is kept";
    EXPECT_EQ(first->getHealth(), 1);
    // A death still playing out counts as well as a finished one.
    EXPECT_TRUE(weak->isDead() || weak->isDying());
}

TEST_F(DamageReactionsTest, DataOnDamagedFiresOnceAtTheThresholdAndNotAbove) {
    GVUnit* unit = unitAt(0, Vec2(200, 300),
                          {Value(ValueMap{{"key", Value("unit_data_on_damaged")},
                                          {"type", Value(2)},
                                          {"hp_threshold_percentage", Value(0.5f)},
                                          {"action_time", Value(0.1f)},
                                          {"speed_factor", Value(2.0f)},
                                          {"damage_area", Value(ValueMap{{"area", Value(200)},
                                                                         {"min_damage", Value(10)},
                                                                         {"max_damage", Value(10)}})}})});
    // Two enemies inside the area: the blast reaches both.
    GVUnit* left = unitAt(1, Vec2(170, 300));
    GVUnit* right = unitAt(1, Vec2(230, 300));
    auto* skill = skillOf<SkillUnitDataOnDamaged>(unit, "unit_data_on_damaged");
    ASSERT_NE(skill, nullptr);
    // 100 - 49 leaves 51, one point above the threshold of 50. The wait of 0.2 s is twice the
    // action time, so a reaction set off too early would have shown by then.
    unit->receiveDamage(49, 3, 0, nullptr, nullptr, 0.0f);
    runFor(0.2f);
    EXPECT_FALSE(skill->isDummy()) << "51 of 100 is above half";
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), 1.0f);

    // Brings health to exactly 50: the threshold itself already sets the reaction off.
    unit->receiveDamage(1, 3, 0, nullptr, nullptr, 0.0f);
    // The skill is marked as spent on the hit itself, before the action time has passed, and the
    // owner can no longer be blocked from that moment. The speed change and the blast come later.
    EXPECT_TRUE(skill->isDummy());
    EXPECT_FALSE(unit->canBeBlocked());
    runFor(0.2f);
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), 2.0f) << "the data changes after the action time";
    // Minimum and maximum damage are both 10, which makes the blast exact: 100 - 10 = 90. Each
    // enemy stands 30 away, well inside the area of 200.
    EXPECT_EQ(left->getHealth(), 90);
    EXPECT_EQ(right->getHealth(), 90);

    // Health falls to 40, still below half, so a reaction that had not been spent would run again
    // here.
    unit->receiveDamage(10, 3, 0, nullptr, nullptr, 0.0f);
    runFor(0.2f);
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), 2.0f) << "it fires once";
}

TEST_F(DamageReactionsTest, DataOnDamagedStillToComeGoesWhenItsOwnerStopsActing) {
    // Each entry supplies something that happens to the owner and says, in its "stops" flag,
    // whether that ends pending actions. Owner and enemy are made anew for each entry.
    for (const OwnerEvent& event : ownerEvents()) {
        SCOPED_TRACE(event.name);
        GVUnit* owner = unitAt(0, Vec2(200, 300),
                               {Value(ValueMap{{"key", Value("unit_data_on_damaged")},
                                               {"type", Value(2)},
                                               {"hp_threshold_percentage", Value(0.5f)},
                                               {"action_time", Value(0.3f)},
                                               {"damage_area", Value(ValueMap{{"area", Value(200)},
                                                                              {"min_damage", Value(10)},
                                                                              {"max_damage", Value(10)}})}})});
        // The event may take the owner off the stage and drop the stage's reference to it. This
        // one keeps the pointer valid for the getParent check below and is given back at the end
        // of the round.
        owner->retain();
        GVUnit* enemy = unitAt(1, Vec2(230, 300));
        auto* skill = skillOf<SkillUnitDataOnDamaged>(owner, "unit_data_on_damaged");
        ASSERT_NE(skill, nullptr);
        // 60 damage leaves 40, below the threshold of 50, so the reaction begins at once and its
        // blast is due 0.3 s later.
        owner->receiveDamage(60, 3, 0, nullptr, nullptr, 0.0f);
        ASSERT_TRUE(skill->isDummy()) << "the reaction has begun";
        // No time passes between the hit and the event, so the blast is still pending when the
        // event strikes.
        event.happen(owner);
        runFor(0.6f);
        EXPECT_EQ(enemy->getHealth(), event.stops ? 100 : 90) << "the blast at the action time";
        enemy->remove(false);
        // An event may already have detached the owner, hence the parent check. Both units must be
        // gone before the next round, or its blast could reach leftovers.
        if (owner->getParent() != nullptr) owner->remove(false);
        owner->release();
    }
}

TEST_F(DamageReactionsTest, SelfDamageThatKillsMarksTheOwnerRemovedInTheSameStep) {
    // 50 health against 30 damage each 0.5 s: the first tick leaves 20 and the second kills.
    GVUnit* unit = unitAt(0, Vec2(200, 300),
                          {Value(ValueMap{{"key", Value("damage_over_time")},
                                          {"cooldown", Value(0.5f)},
                                          {"damage_over_time", Value(ValueVector{Value(30)})}})},
                          ValueMap{{"health", Value(50)}});
    unit->retain();
    // 0.55 s covers the tick at 0.5 s but not the one at 1.0 s. The second run ends at 1.05 s,
    // just after the fatal tick, so the removal mark cannot depend on a long wait after death.
    runFor(0.55f);
    EXPECT_EQ(unit->getHealth(), 20);
    EXPECT_FALSE(unit->isRemoved());
    runFor(0.5f);
    EXPECT_TRUE(unit->isDead());
    EXPECT_TRUE(unit->isRemoved());
    unit->release();
}

TEST_F(DamageReactionsTest, RecentlyDamagedStaysSetUnderHitsAndClearsAfterAQuietCooldown) {
    GVUnit* unit = unitAt(0, Vec2(200, 300),
                          {Value(ValueMap{{"key", Value("refresh_recently_damaged")},
                                          {"cooldown", Value(3.0f)}})});
    // Four hits 2 s apart span 8 s, far more than the 3 s cooldown. If a hit did not restart the
    // timer, the flag would be clear by the check after the second hit, at 4 s.
    for (int hit = 0; hit < 4; ++hit) {
        unit->receiveDamage(1, 3, 0, nullptr, nullptr, 0.0f);
        runFor(2.0f);
        EXPECT_TRUE(unit->wasDamagedRecently()) << "hit " << hit;
    }
    // The loop ended 2 s after its last hit, so this makes 3.1 s of quiet, just past the cooldown.
    runFor(1.1f);
    EXPECT_FALSE(unit->wasDamagedRecently()) << "3 s without a hit";
}

}  // namespace
}  // namespace movement_test
