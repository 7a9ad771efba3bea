// Charges: the damage keys and their default of true damage, picks without
// replacement, a blocking soldier, and records that could not give the
// speed back.
#include <cmath>
#include <map>
#include <vector>

#include "MovementTestSupport.h"
#include "game/level/PathAndLane.h"
#include "game/skills/movement/GVSkillUnitCharge.h"

namespace movement_test {
namespace {

// Tests place a charger on the path, call start() themselves and look at what the charge did at
// once or after one step.
class ChargeTest : public MovementTest {
protected:
    GVUnit* charger(ValueMap extra, int node = 5) {
        extra["key"] = "charge";
        extra["cooldown_override"] = true;
        // Filled in because a record without a usable multiplier is refused by create(), as the
        // last test shows; tests that do not care about speed can leave it out.
        if (!extra.count("speed_multiplier")) extra["speed_multiplier"] = 2.0f;
        GVUnit* unit = walker(ValueMap{{"speed", Value(30)},
                                       {"health", Value(100)},
                                       {"skills", Value(ValueVector{Value(extra)})}},
                              node);
        layer->addToArmyList(unit);
        return unit;
    }
    static GVSkillUnitCharge* chargeOf(GVUnit* unit) { return skillOf<GVSkillUnitCharge>(unit, "charge"); }
};

TEST_F(ChargeTest, OpeningHitUsesTheSingleDamageKeyAsTrueDamageByDefault) {
    struct Case {
        const char* name;
        ValueMap keys;
        bool full;  // the whole 10 goes through the armour
    } cases[] = {
        {"damage_start over the bounds, true damage",
         {{"damage_start", Value(10)}, {"damage_min_start", Value(1)}, {"damage_max_start", Value(2)}},
         true},
        {"physical hit against armour", {{"damage_start", Value(10)}, {"damage_type", Value(0)}}, false},
    };
    for (const Case& c : cases) {
        // The victim stands one node ahead of the charger, which starts at node 5, and so well
        // within the range of 60 set below.
        GVUnit* victim = unitAt(1, level_test::nodePoint(0, 6), {},
                                ValueMap{{"health", Value(100)}, {"armor", Value(50)}});
        ValueMap keys = c.keys;
        keys["range"] = 60;
        GVUnit* unit = charger(keys);
        chargeOf(unit)->start();
        // Read straight after start() with no step in between, so the opening hit must land inside
        // start().
        const int taken = 100 - victim->getHealth();
        EXPECT_GT(taken, 0) << c.name;
        // Checks both ways: the true damage must be exactly 10, and the physical hit must be
        // something other than 10, while the check above keeps it over 0.
        EXPECT_EQ(taken == 10, c.full) << c.name << ": " << taken;
        // Both leave the stage, so that the next case's hit meets only its own victim.
        unit->remove(false);
        victim->remove(false);
    }
}

TEST_F(ChargeTest, SixPicksWithoutReplacementGiveEachOfThreeKeysTwice) {
    std::map<std::string, int> made;
    for (const char* key : {"probe_a", "probe_b", "probe_c"}) {
        // The maker only counts its call and returns null, so no object reaches the stage. It
        // holds `made` by reference and must not stay registered after this test.
        GVCommonObjectFactory::getInstance()->registerObject(
            key, [&made, key](const ValueMap&, const Vec2&, GVTarget*, GVGameObject*) {
                ++made[key];
                return static_cast<GVCommonObject*>(nullptr);
            });
    }
    ValueVector points;
    // Six places, at x = 0, 5, ... 25, one for each of the six picks.
    for (int i = 0; i < 6; ++i) points.emplace_back(ValueMap{{"x", Value(i * 5)}, {"y", Value(0)}});
    ValueMap objects, weights;
    for (const char* key : {"probe_a", "probe_b", "probe_c"}) {
        objects[key] = ValueMap{{"key", Value(key)}};
        // Equal weights make the picks random in order but not in number: a round without
        // replacement uses each of three keys once, and six picks are two rounds.
        weights[key] = 1;
    }
    GVUnit* unit = charger({{"objects", Value(objects)},
                            {"probabilities", Value(weights)},
                            {"qty", Value(6)},
                            {"custom_spawn_points", Value(points)}});
    chargeOf(unit)->start();
    steps(1);
    for (const char* key : {"probe_a", "probe_b", "probe_c"}) {
        EXPECT_EQ(made[key], 2) << key;
        // Replaces the counting maker before `made` goes out of scope.
        GVCommonObjectFactory::getInstance()->registerObject(key, nullptr);
    }
}

// Path places spread ahead of and behind the charger, lane by lane; the
// centre one goes with "use_center".
TEST_F(ChargeTest, PathSpawnPlacesLieAheadAndBehindOnTheNextLanes) {
    // With a single key the random pick has one outcome, which leaves only the places to check.
    // The three objects are one for the centre and one on each side.
    GVUnit* unit = charger({{"objects", Value(ValueMap{{"probe", Value(fxProbe())}})},
                            {"probabilities", Value(ValueMap{{"probe", Value(1)}})},
                            {"replacement", Value(true)},
                            {"qty", Value(3)},
                            {"step_in_nodes", Value(2)},
                            {"use_center", Value(true)}},
                           20);
    chargeOf(unit)->start();
    steps(1);
    ASSERT_FALSE(effects.empty());
    // The first place is the charger's own node (nodes lie 8 apart on x).
    const int node = static_cast<int>(std::lround(effects.front().x / 8.0f));
    // For node 20 this means node 20 on the charger's own lane, then 22 and 18 on lane 1. The
    // vectors are compared as a whole, so the order counts too.
    const std::vector<Vec2> expected{layer->getPathNodePosition(packPathAndLane(0, 0), node),
                                     layer->getPathNodePosition(packPathAndLane(0, 1), node + 2),
                                     layer->getPathNodePosition(packPathAndLane(0, 1), node - 2)};
    EXPECT_EQ(effects, expected);
}

TEST_F(ChargeTest, BlockingSoldierStopsOnlyABlockableCharge) {
    for (const bool blockable : {false, true}) {
        GVUnit* unit = charger({{"can_be_blocked", Value(blockable)}, {"cooldown", Value(5.0f)}});
        GVSkillUnitCharge* skill = chargeOf(unit);
        skill->start();
        EXPECT_EQ(unit->canBeBlocked(), blockable);
        // The return value tells whether the block ended the charge: an unblockable one answers
        // false and stays the active skill.
        EXPECT_EQ(skill->onBlocked(), blockable);
        EXPECT_EQ(unit->getActiveSkill() == skill, !blockable);
        if (blockable) {
            // The blocked charge ends early but still pays its whole cooldown of 5.
            EXPECT_FLOAT_EQ(skill->getCooldownRemaining(), 5.0f) << "cooldown restarted";
        }
    }
}

TEST_F(ChargeTest, RecordWithoutAUsableSpeedMultiplierIsRefused) {
    // The speed is given back by undoing the multiplier, which a factor of 0 does not allow.
    // create() is called directly because `charger` would fill in a default.
    EXPECT_EQ(GVSkillUnitCharge::create(nullptr, ValueMap{}), nullptr);
    EXPECT_EQ(GVSkillUnitCharge::create(nullptr, ValueMap{{"speed_multiplier", Value(0.0f)}}), nullptr);
    EXPECT_NE(GVSkillUnitCharge::create(nullptr, ValueMap{{"speed_multiplier", Value(1.5f)}}), nullptr);
}

}  // namespace
}  // namespace movement_test
