// Every skill that moves a unit its own way hands the speed factor back as
// it found it: after a finish and after a cancel, also when another effect
// multiplied the factor while the skill ran.
#include "MovementTestSupport.h"
#include "game/skills/movement/GVSkillUnitMoveToUnit.h"

namespace movement_test {
namespace {

using level_test::nodePoint;

class SpeedFactorRestoreTest : public MovementTest {
protected:
    struct Case {
        const char* name;
        ValueMap skill;
        bool freeWalker;  // a soldier sent to a point rather than a path enemy
        // Where a path enemy starts: early enough for a take-off (30 nodes
        // from the end), or past the entrance nodes no search stops on.
        int node = 5;
        // How long a finish takes: a burrow without its animations ends by
        // its 15 s hang guard.
        float finishAfter = 2.0f;
    };

    GVUnit* owner(const Case& c) {
        ValueMap skill = c.skill;
        skill["cooldown"] = 100.0f;  // one run only
        ValueMap record{{"speed", Value(30)}, {"health", Value(100)},
                        {"skills", Value(ValueVector{Value(skill)})}};
        if (c.freeWalker) return unitAt(1, Vec2(40, 300), {Value(skill)}, record);
        GVUnit* unit = walker(record, c.node);
        layer->addToArmyList(unit);
        return unit;
    }
    // Starts the case's skill the way play does.
    void begin(const Case& c, GVUnit* unit) {
        GVSkill* skill = unit->getSkillByKey(c.skill.at("key").asString());
        ASSERT_NE(skill, nullptr) << c.name;
        if (c.freeWalker) {
            unit->setHomePoint(Vec2(200, 300));
            unit->walkToPoint(Vec2(200, 300));
        } else {
            if (auto* dash = dynamic_cast<GVSkillUnitMoveToUnit*>(skill)) {
                // A soldier of the other army stands where the dash looks.
                prey = unitAt(1, nodePoint(0, c.node + 3), {}, ValueMap{{"health", Value(100)}});
                prey->retain();
                ASSERT_TRUE(dash->findTargetAroundPathNodes()) << c.name;
            }
            skill->start();
        }
        ASSERT_EQ(unit->getActiveSkill(), skill) << c.name;
    }

    // Takes the case's units off the stage so that none meets the next case.
    void clear(GVUnit* unit) {
        unit->remove(false);
        unit->release();
        if (prey != nullptr) {
            prey->remove(false);
            prey->release();
        }
        prey = nullptr;
    }

    GVUnit* prey = nullptr;  // the dash's target

    std::vector<Case> cases() {
        const ValueMap jetpack{{"t_interval", Value(20.0f)}, {"t_max", Value(8.0f)},
                               {"t_min", Value(2.0f)},       {"g", Value(-2.0f)},
                               {"step", Value(6.0f)}};
        return {
            {"burrow",
             {{"key", Value("buried")}, {"duration", Value(1.0f)}, {"speed_factor", Value(0.5f)}},
             false,
             5,
             15.5f},
            {"stealth", {{"key", Value("stealth")}, {"duration", Value(1.0f)}, {"speed_factor", Value(1.5f)}}, false},
            {"charge", {{"key", Value("charge")}, {"duration", Value(1.0f)}, {"speed_multiplier", Value(2.0f)}}, false},
            {"fly", {{"key", Value("fly")}, {"duration", Value(1.0f)}, {"speed_factor", Value(3.0f)}}, false},
            {"eased fly",
             {{"key", Value("fly")}, {"duration", Value(1.0f)}, {"speed_factor", Value(3.0f)},
              {"ease_flight_speed", Value(true)}},
             false},
            {"launch", {{"key", Value("launch_movement")}, {"jetpack", Value(jetpack)}}, true},
            {"dash",
             {{"key", Value("dash")},
              {"range_center_offset_nodes", Value(ValueVector{Value(3)})},
              {"range", Value(40)},
              {"speed_on_move", Value(90.0f)},
              {"parabole", Value(ValueMap{{"t1", Value(30)}, {"step", Value(60)}})}},
             false,
             12},
        };
    }
};

TEST_F(SpeedFactorRestoreTest, FactorAfterFinishAndCancelIsTheFactorBeforeTimesOtherEffects) {
    for (const bool cancel : {false, true}) {
        for (const Case& c : cases()) {
            GVUnit* unit = owner(c);
            unit->retain();
            unit->setSpeedFactor(1.25f);
            begin(c, unit);
            runFor(0.2f);
            unit->setSpeedFactor(unit->getSpeedFactor() * 2.0f);  // a slow ending meanwhile
            if (cancel) {
                ASSERT_NE(unit->getActiveSkill(), nullptr) << c.name;
                unit->cancelAllSkills(true);
            } else {
                runFor(c.finishAfter);
            }
            EXPECT_EQ(unit->getActiveSkill(), nullptr) << c.name << (cancel ? " cancelled" : "");
            EXPECT_NEAR(unit->getSpeedFactor(), 2.5f, 1e-4f) << c.name << (cancel ? " cancelled" : "");
            clear(unit);
        }
    }
}

}  // namespace
}  // namespace movement_test
