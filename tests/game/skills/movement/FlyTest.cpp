// Flying: the room a take-off needs before the lane's end, the eased speed
// at mid-flight, the death prefix of a unit killed in the air, blocking
// after landing, and a stun during the take-off.
#include "AnimatedMovementSupport.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skills/movement/GVSkillUnitFly.h"

namespace movement_test {
namespace {

// Tests place a flier at a chosen node, where the lane ahead decides whether it may take off, and
// then follow the flight by running the stage.
class FlyTest : public AnimatedMovementTest {
protected:
    GVUnit* flier(ValueMap extra, int node = 2, ValueMap unit = {}) {
        extra["key"] = "fly";
        if (!extra.count("cooldown")) extra["cooldown_override"] = true;
        // A flight lasts 1 s unless the test says otherwise; the times used below rely on that.
        if (!extra.count("duration")) extra["duration"] = 1.0f;
        unit["speed"] = 30;
        unit["health"] = 100;
        unit["skills"] = ValueVector{Value(extra)};
        GVUnit* made = walker(unit, node);
        layer->addToArmyList(made);
        return made;
    }
    static GVSkillUnitFly* flyOf(GVUnit* unit) { return skillOf<GVSkillUnitFly>(unit, "fly"); }
};

TEST_F(FlyTest, TakesOffOnlyWithEnoughLaneAhead) {
    // The lane has 40 nodes; "safe_nodes_to_exit" is 30 unless given.
    struct Case {
        // A take-off is allowed while the node plus the safe nodes is at most 40: 10 + 30 and 30 +
        // 10 just fit, 11 + 30 and 31 + 10 are one too many.
        int node;
        int safeNodes;  // 0: the default
        bool takesOff;
    } cases[] = {{10, 0, true}, {11, 0, false}, {39, 0, false}, {30, 10, true}, {31, 10, false}};
    for (const Case& c : cases) {
        ValueMap record;
        // Zero leaves the key out altogether, so that the skill falls back on its own default.
        if (c.safeNodes != 0) record["safe_nodes_to_exit"] = c.safeNodes;
        GVUnit* unit = flier(record, c.node);
        EXPECT_EQ(flyOf(unit)->canStart(), c.takesOff) << "node " << c.node;
    }
}

TEST_F(FlyTest, EasedFlightIsNearlyFullSpeedAtHalfTimeAndStopsAtTheEnd) {
    // The duration below is 60 of these steps, so 30 steps reach half time and 29 more leave about
    // one step to go.
    const float step = GVGameplayScene::FIXED_STEP * 1.001f;
    GVUnit* unit = flier({{"speed_factor", Value(2.0f)},
                          {"ease_flight_speed", Value(true)},
                          {"duration", Value(60 * step)}});
    // Later factors are divided by this one, so the checks see only what the flight itself adds.
    const float before = unit->getSpeedFactor();
    flyOf(unit)->start();
    steps(30);
    // 1/32 is 0.5 to the fifth power, so at half time the factor is 2 * 0.96875 = 1.9375. On the
    // same curve 59 of 60 steps leave about 2 * 0.08 = 0.16, under the limit of 0.25 below.
    EXPECT_NEAR(unit->getSpeedFactor() / before, 2.0f * (1.0f - 1.0f / 32.0f), 1e-3f);
    steps(29);
    EXPECT_LT(unit->getSpeedFactor() / before, 0.25f) << "it slows steeply near the end";
}

TEST_F(FlyTest, DeathInTheAirKeepsTheFlyingDeathAndALandedUnitCanBeBlocked) {
    // The long cooldown keeps the landed unit from taking off again before it is checked.
    const ValueMap once{{"cooldown", Value(100.0f)}};
    GVUnit* killed = flier(once);
    flyOf(killed)->start();
    runFor(0.3f);
    ASSERT_TRUE(killed->isFlying());
    EXPECT_FALSE(killed->canBeBlocked());
    // 1000 is far above the unit's 100 health, and 0.3 s is well inside the 1 s flight, so it dies
    // in the air. The prefix is read at once, before another step runs.
    killed->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_EQ(killed->getDeathPrefix(), "fly");

    // Starts as unblockable, so being blockable after the landing can only come from the flight.
    GVUnit* landed = flier(once, 2, ValueMap{{"can_be_blocked", Value(false)}});
    flyOf(landed)->start();
    runFor(1.5f);
    EXPECT_EQ(landed->getActiveSkill(), nullptr);
    EXPECT_FALSE(landed->isFlying());
    EXPECT_EQ(landed->getDeathPrefix(), "");
    EXPECT_TRUE(landed->canBeBlocked()) << "whatever the record said before the flight";
    EXPECT_TRUE(landed->isActive());
}

TEST_F(FlyTest, StunDuringTakeOffCompletesItWhenTheStunEnds) {
    // The take-off lasts 0.5 s and the stun runs from 0.2 s to 0.8 s, across its end. The last
    // checks, at 1.2 s, fall after the stun but well inside the 3 s flight.
    GVUnit* unit = flier({{"duration", Value(3.0f)}}, 2,
                         ValueMap{{"animations", animations({{"flyInit", 0.5f}})}});
    flyOf(unit)->start();
    runFor(0.2f);
    ASSERT_TRUE(flyOf(unit)->isInTransition());
    GVModifierFactory::getInstance()->applyModifiers(
        unit, Value(ValueMap{{"key", Value("stun")}, {"duration", Value(0.6f)}}), 1,
        GVModifierFactory::kSkipTargetRules, GVModifierFactory::kNoArmy, nullptr);
    EXPECT_EQ(unit->getActiveSkill(), flyOf(unit)) << "a stun does not end a flight";
    runFor(1.0f);
    EXPECT_FALSE(unit->isStunned());
    EXPECT_FALSE(flyOf(unit)->isInTransition());
    EXPECT_TRUE(unit->isFlying());
    EXPECT_TRUE(unit->isActive());
}

TEST_F(FlyTest, EasedFlightWithoutDurationIsRefused) {
    // An eased speed depends on how much of the duration has passed, so it needs one. `flier`
    // would add a duration, hence the direct create().
    EXPECT_EQ(GVSkillUnitFly::create(nullptr, ValueMap{{"ease_flight_speed", Value(true)}}), nullptr);
    EXPECT_NE(GVSkillUnitFly::create(nullptr, ValueMap{{"duration", Value(2.0f)},
                                                      {"ease_flight_speed", Value(true)}}),
              nullptr);
}

}  // namespace
}  // namespace movement_test
