// Burrowing and stealth: the hang guard that brings a long burrow up on the
// step after it starts digging out, the fighting rule, a stun that brings
// the unit up, and stealth's end on any health change.
#include "AnimatedMovementSupport.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skills/movement/GVSkillUnitBuried.h"
#include "game/units/GVHealthBar.h"

namespace movement_test {
namespace {

// Each test puts enemies on the path through `hider`, starts the skill by hand and then moves the
// stage on with runFor, so that every moment checked is counted from start().
class BuriedTest : public AnimatedMovementTest {
protected:
    // An enemy walking the path from node 5 with the skill `record`.
    GVUnit* hider(ValueMap record, ValueMap unit = {}) {
        // A record that brings its own "cooldown" keeps it; the others get the override. Both
        // parameters are copies, so the caller's records stay as they were.
        if (!record.count("cooldown")) record["cooldown_override"] = true;
        unit["speed"] = 30;
        unit["health"] = 100;
        unit["skills"] = ValueVector{Value(record)};
        GVUnit* made = walker(unit, 5);
        layer->addToArmyList(made);
        return made;
    }
    static ValueMap buried(float duration) {
        return ValueMap{{"key", Value("buried")}, {"duration", Value(duration)}};
    }
};

TEST_F(BuriedTest, LongBurrowEndsOnTheStepAfterDiggingOutBegins) {
    // Digging in takes 10 s and the stay below 6 s, so the dig-out is due at about 16 s, already
    // past the guard's 15 s. At 15.5 s the unit must therefore still be down and not in an
    // animation.
    ValueMap unitRecord{{"animations", animations({{"buriedIn", 10.0f}, {"buriedOut", 2.0f}})}};
    GVUnit* unit = hider(buried(6.0f), unitRecord);
    auto* skill = skillOf<GVSkillUnitBuried>(unit, "buried");
    ASSERT_NE(skill, nullptr);
    skill->start();
    runFor(15.5f);
    EXPECT_EQ(unit->getActiveSkill(), skill) << "underground time counts from the end of buriedIn";
    EXPECT_FALSE(skill->isInAnimation());
    EXPECT_FALSE(unit->isActive());
    // Looks for the dig-out one step at a time, because the next check needs the very step on
    // which it begins. The bound of 120 steps turns a dig-out that never begins into a failed
    // ASSERT below instead of an endless loop.
    int step = 0;
    while (!skill->isInAnimation() && step++ < 120) runFor(GVGameplayScene::FIXED_STEP);
    ASSERT_TRUE(skill->isInAnimation()) << "digging out by 17.5 s";
    EXPECT_EQ(unit->getActiveSkill(), skill);
    // "buriedOut" lasts 2 s, yet a single step must be enough to end the skill here.
    runFor(GVGameplayScene::FIXED_STEP);
    EXPECT_EQ(unit->getActiveSkill(), nullptr) << "past 15 s the dig-out is not waited for";
    EXPECT_TRUE(unit->isActive());
    EXPECT_TRUE(unit->getHealthBar() == nullptr || unit->getHealthBar()->isVisible());
}

// Without its "buriedIn" animation the dig-in never calls back: the unit
// stays down until the hang guard brings it up 15 s after the start.
TEST_F(BuriedTest, AMissingDigInAnimationWaitsForTheHangGuard) {
    // The stay below is only 1 s, so if it were counted from the start the unit would be up long
    // before 14.9 s.
    ValueMap record = buried(1.0f);
    record["cooldown"] = 100.0f;  // no second burrow once it is up
    GVUnit* unit = hider(record);
    auto* skill = skillOf<GVSkillUnitBuried>(unit, "buried");
    ASSERT_NE(skill, nullptr);
    // Held: a burrow ended early would let the unit walk off the stage.
    unit->retain();
    skill->retain();
    skill->start();
    runFor(14.9f);
    EXPECT_TRUE(skill->isInAnimation());
    EXPECT_FALSE(unit->isActive());
    // 14.9 s and 0.2 s make 15.1 s, just across the guard's limit of 15 s.
    runFor(0.2f);
    EXPECT_TRUE(unit->isActive());
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    // Only EXPECTs stand between the retains and these releases, so a failed check still gets
    // here. An ASSERT added in between would return early and leave both objects retained.
    skill->release();
    unit->release();
}

TEST_F(BuriedTest, NoStartWhileFightingUnlessCastBlocked) {
    // Fighting alone forbids the start, and "cast_blocked" lifts that: the second and third rows
    // differ in nothing else.
    struct Case {
        bool castBlocked, fighting, starts;
    } cases[] = {{false, false, true}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        ValueMap record = buried(1.0f);
        record["cast_blocked"] = c.castBlocked;
        GVUnit* unit = hider(record);
        unit->setFighting(c.fighting);
        EXPECT_EQ(skillOf<GVSkillUnitBuried>(unit, "buried")->canStart(), c.starts)
            << c.castBlocked << c.fighting;
    }
}

TEST_F(BuriedTest, StunBringsTheUnitUpAsTheDigOutDoes) {
    ValueMap record = buried(5.0f);
    // The prefix and the factor of 0.5 give the burrow something to undo, so that the checks after
    // the stun can tell whether both were put back.
    record["animation_prefix"] = "under";
    record["speed_factor"] = 0.5f;
    GVUnit* unit = hider(record);
    // Taken before start(), because the burrow may change the factor; the last checks compare with
    // this value.
    const float factor = unit->getSpeedFactor();
    skillOf<GVSkillUnitBuried>(unit, "buried")->start();
    // The unit has no "buriedIn" animation, so it is still digging in when the stun arrives.
    runFor(0.5f);
    ASSERT_FALSE(unit->isActive());
    GVModifierFactory::getInstance()->applyModifiers(
        unit, Value(ValueMap{{"key", Value("stun")}, {"duration", Value(1.0f)}}), 1,
        GVModifierFactory::kSkipTargetRules, GVModifierFactory::kNoArmy, nullptr);
    // No step runs between the stun and these checks, so the unit has to come up within
    // applyModifiers itself.
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    EXPECT_TRUE(unit->isActive());
    EXPECT_EQ(unit->getAnimationPrefix(), "");
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), factor);
    EXPECT_TRUE(unit->getHealthBar() == nullptr || unit->getHealthBar()->isVisible());
}

TEST_F(BuriedTest, StealthEndsOnAnyHealthChangeAndShowsItsEffectAtBothEnds) {
    struct Case {
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        const char* name;
        void (*change)(GVUnit*);
    } cases[] = {
        {"heal", [](GVUnit* u) { u->heal(5); }},
        {"damage", [](GVUnit* u) { u->receiveDamage(5, 3, 0, nullptr, nullptr, 0.0f); }},
    };
    for (const Case& c : cases) {
        // The probe's records outlast a case, so they are cleared to let each case count its own
        // effects: one at the start and a second at the end.
        effects.clear();
        GVUnit* unit = hider(ValueMap{{"key", Value("stealth")},
                                      {"duration", Value(10.0f)},
                                      {"cooldown", Value(100.0f)},
                                      {"effect", Value(fxProbe())}});
        // At 80 of 100 the heal of 5 has room to change the health. It is set before start(),
        // since a change during stealth would end it.
        unit->setHealth(80);
        auto* skill = skillOf<GVSkillUnitStealth>(unit, "stealth");
        skill->start();
        EXPECT_FALSE(unit->canBeTargeted()) << c.name;
        EXPECT_TRUE(unit->isStealthed()) << c.name;
        EXPECT_EQ(effects.size(), 1u) << c.name;
        // Half a second is far from the 10 s duration, so the end seen below comes from the health
        // change and not from time running out.
        runFor(0.5f);
        ASSERT_EQ(unit->getActiveSkill(), skill) << c.name;
        c.change(unit);
        runFor(GVGameplayScene::FIXED_STEP);
        EXPECT_EQ(unit->getActiveSkill(), nullptr) << c.name;
        EXPECT_TRUE(unit->canBeTargeted()) << c.name;
        EXPECT_FALSE(unit->isStealthed()) << c.name;
        EXPECT_EQ(effects.size(), 2u) << c.name;
    }
}

}  // namespace
}  // namespace movement_test
