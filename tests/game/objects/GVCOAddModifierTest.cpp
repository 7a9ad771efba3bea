/*
 * Places an "add_modifiers" object among hand-placed units, runs the stage and checks whom it
 * reaches, how often and for how long. Its modifier is the base fixture's probe, whose creator
 * notes each target in `applied`, so timesApplied() gives the number of passes that reached a
 * unit. Units have to join the layer before run(), since the first pass comes at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AreaObjectTestSupport.h"
#include "game/objects/GVCOAddModifier.h"
#include "game/units/GVUnit.h"

namespace {

using namespace objects_test;

class AddModifierTest : public AreaObjectTest {
protected:
    // At (300, 300), lasting 10 s with a pass every 0.5 s, `extra` on top.
    GVCOAddModifier* field(ValueMap extra) {
        // emplace leaves a key that is already there, so a test's own "duration" or "modifiers"
        // wins over these defaults.
        extra.emplace("key", Value("add_modifiers"));
        extra.emplace("duration", Value(10.0f));
        extra.emplace("tick_time", Value(0.5f));
        extra.emplace("modifiers", Value(ValueVector{probe()}));
        // Null both when the factory makes nothing and when it makes another type, so one null
        // check covers both.
        return dynamic_cast<GVCOAddModifier*>(place(extra, Vec2(300, 300)));
    }
    // A unit of the player's side at `at`.
    GVUnit* allyAt(const Vec2& at) {
        GVUnit* unit = make(ValueMap{{"health", Value(100)}, {"walk_type", Value(0)}}, 1, 0, 1, at);
        layer->addUnitToLayer(unit);
        return unit;
    }
};

TEST_F(AddModifierTest, MaxTargetsTakesTheFirstInListOrderOnEveryPass) {
    // Braced elements are evaluated left to right, so units[0] joins the army's list first. The
    // nearest to the field is units[2], 200 away, and it gets nothing: list order decides, not
    // distance.
    const std::vector<GVUnit*> units{enemyAt(Vec2(100, 100)), enemyAt(Vec2(200, 100)),
                                     enemyAt(Vec2(300, 100)), enemyAt(Vec2(400, 100))};
    ASSERT_NE(field(ValueMap{{"max_targets", Value(2)}}), nullptr);
    // Covers three passes: at the start, at 0.5 s and at 1.0 s.
    run(1.1f);
    EXPECT_EQ(timesApplied(units[0]), 3);
    EXPECT_EQ(timesApplied(units[1]), 3);
    EXPECT_EQ(timesApplied(units[2]), 0);
    EXPECT_EQ(timesApplied(units[3]), 0);
}

TEST_F(AddModifierTest, UnitsItSkipsDoNotCountTowardsTheLimit) {
    // The two units to be skipped come first in the list, so counting either would use up the
    // limit of 1. The flyer stands at the field's centre, which rules out range as the reason it
    // is passed over.
    GVUnit* flyer = enemyAt(Vec2(300, 300), ValueMap{{"flying", Value(true)}});
    GVUnit* far = enemyAt(Vec2(900, 300));
    GVUnit* near = enemyAt(Vec2(320, 300));
    ASSERT_NE(field(ValueMap{{"max_targets", Value(1)}, {"range", Value(100)}}), nullptr);
    run(0.1f);
    EXPECT_EQ(timesApplied(flyer), 0);
    EXPECT_EQ(timesApplied(far), 0);
    EXPECT_EQ(timesApplied(near), 1);
}

// The object stands with the player's army (1); "target_army" picks whom
// it reaches from there.
TEST_F(AddModifierTest, TargetArmyChoosesOwnBothOrOther) {
    struct Case {
        int mode;
        bool enemy;
        bool ally;
    };
    for (const Case& c : {Case{1, false, true}, Case{2, true, true}, Case{0, true, false}}) {
        GVUnit* enemy = enemyAt(Vec2(300, 300));
        GVUnit* ally = allyAt(Vec2(310, 300));
        applied.clear();
        GVCOAddModifier* object = field(ValueMap{{"target_army", Value(c.mode)}});
        // Ends well before the second pass at 0.5 s, so a unit that is reached counts exactly 1.
        run(0.1f);
        EXPECT_EQ(timesApplied(enemy) == 1, c.enemy) << c.mode;
        EXPECT_EQ(timesApplied(ally) == 1, c.ally) << c.mode;
        // It would last 10 s and go on reaching the next case's units.
        object->removeSelf();
        layer->removeUnit(enemy);
        layer->removeUnit(ally);
    }
}

TEST_F(AddModifierTest, StatsDurationForItsIdWinsAtItsLevel) {
    const ValueMap stats{
        {"slow_field",
         Value(ValueMap{{"duration", Value(ValueVector{Value(4.0f), Value(6.0f), Value(8.0f)})}})}};
    GVCOAddModifier* object = field(ValueMap{{"id", Value("slow_field")},
                                             {"level", Value(2)},
                                             {"duration", Value(1.0f)},
                                             {"stats_data", Value(stats)}});
    ASSERT_NE(object, nullptr);
    // Level 2 takes the second entry, 6 s, over the record's own 1 s; the checks fall at 5.9 s and
    // 6.1 s.
    run(5.9f);
    EXPECT_FALSE(removed(object));
    run(0.2f);
    EXPECT_TRUE(removed(object));
}

// At its end it takes its modifiers off the army, also from units it never
// reached.
TEST_F(AddModifierTest, ModifiersRemovedByObjectAtTheEnd) {
    ValueMap tagged = probe().asValueMap();
    tagged["id"] = "slowed";
    // Passes refresh one modifier rather than stack copies.
    tagged.erase("allow_duplicates");
    GVUnit* reached = enemyAt(Vec2(300, 300));
    GVUnit* elsewhere = enemyAt(Vec2(900, 300));
    // Applied directly, because this unit is 600 away and the range is 100. The modifier keeps the
    // probe's duration of 100, so it cannot have run out by itself when the test finds it gone.
    GVModifierFactory::getInstance()->applyModifiers(elsewhere, Value(tagged), 1, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    GVCOAddModifier* object = field(ValueMap{{"modifiers", Value(ValueVector{Value(tagged)})},
                                             {"range", Value(100)},
                                             {"duration", Value(1.0f)},
                                             {"modifiers_removed_by_object", Value(true)}});
    ASSERT_NE(object, nullptr);
    run(0.5f);
    ASSERT_NE(reached->getModifierById("slowed", false), nullptr);
    run(1.0f);
    EXPECT_TRUE(removed(object));
    EXPECT_EQ(reached->getModifierById("slowed", false), nullptr);
    EXPECT_EQ(elsewhere->getModifierById("slowed", false), nullptr);
}

}  // namespace
