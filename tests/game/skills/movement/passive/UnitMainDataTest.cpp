// A unit's level gains: speed, health, armour and skill levels, given once
// per level.
#include "MovementTestSupport.h"
#include "game/skills/movement/passive/GVSkillUnitMainData.h"

namespace movement_test {
namespace {

// The gains take effect on the unit as soon as the skill is made, so the tests read the unit's
// stats instead of starting anything. The skill arrives either among the unit's own records or
// through create() on a finished unit, and both ways have to give the same sums. The mainData
// helper adds the key and the id, the latter being what getSkill looks up.
class UnitMainDataTest : public MovementTest {
protected:
    static ValueMap mainData(ValueMap extra) {
        extra["key"] = "unit_main_data";
        extra["id"] = "main_data";
        return extra;
    }
};

TEST_F(UnitMainDataTest, SpeedFactorGrowsPerLevelButNotOnARefresh) {
    GVUnit* unit = unitAt(0, Vec2(100, 300),
                          {Value(mainData({{"speed_factor",
                                            Value(ValueVector{Value(1.2f), Value(1.2f)})}}))});
    // Level 1 has already multiplied the factor by 1.2 when the unit is ready; dividing it out
    // gives the value before any gain.
    const float start = unit->getSpeedFactor() / 1.2f;
    GVSkill* skill = unit->getSkill("main_data");
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->isDummy());
    // A refresh at the same level must not multiply again, or the factor would already be 1.44
    // here.
    skill->refreshLevelValues();
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), start * 1.2f);
    // Level 2 applies the second entry on top of the first: 1.2 x 1.2 = 1.44.
    skill->setLevel(2);
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), start * 1.44f);
    skill->refreshLevelValues();
    EXPECT_FLOAT_EQ(unit->getSpeedFactor(), start * 1.44f);
}

TEST_F(UnitMainDataTest, HealthGainSurvivesTheUnitsOwnStats) {
    // Gain and base health arrive with the same unit, so neither may overwrite the other: 200 + 50
    // = 250.
    GVUnit* unit = unitAt(0, Vec2(100, 300), {Value(mainData({{"gain_health", Value(50)}}))},
                          ValueMap{{"health", Value(200)}});
    EXPECT_EQ(unit->getMaxHealth(), 250);
    EXPECT_EQ(unit->getHealth(), 250);
}

TEST_F(UnitMainDataTest, GainsGoOnAUnitAlreadyInPlay) {
    GVUnit* unit = unitAt(0, Vec2(100, 300), {}, ValueMap{{"health", Value(200)}});
    // Wounding the unit first shows that the gain is added to both values: 100 becomes 150 and the
    // maximum of 200 becomes 250.
    unit->setHealth(100);
    ASSERT_NE(GVSkillUnitMainData::create(unit, mainData({{"gain_health", Value(50)}})), nullptr);
    EXPECT_EQ(unit->getHealth(), 150);
    EXPECT_EQ(unit->getMaxHealth(), 250);
}

TEST_F(UnitMainDataTest, ArmourGainRaisesOrAdds) {
    struct Case {
        const char* name;
        int armour, gain;
        // With raiseOnly the higher of the two values stays, so 20 and 30 give 30. Without it they
        // are summed and capped: 50 + 80 = 130 becomes 100.
        bool raiseOnly, modifiable;
        int expected;
    } cases[] = {
        {"raise keeps a higher armour", 40, 30, true, true, 40},
        {"raise lifts a lower armour", 20, 30, true, true, 30},
        {"add clamps at 100", 50, 80, false, true, 100},
        {"armour that may not change", 50, 80, false, false, 50},
    };
    for (const Case& c : cases) {
        GVUnit* unit = unitAt(0, Vec2(100, 300), {},
                              ValueMap{{"armor", Value(c.armour)},
                                       {"can_be_modified_armor", Value(c.modifiable)}});
        GVSkillUnitMainData::create(
            unit, mainData({{"gain_armor", Value(c.gain)}, {"armor_diff", Value(c.raiseOnly)}}));
        EXPECT_EQ(unit->getArmor(), c.expected) << c.name;
    }
}

TEST_F(UnitMainDataTest, ChangesTheLevelsOfNamedSkills) {
    // The second row names an id that the unit does not have; it must pass without effect while
    // the first still sets its level.
    GVUnit* unit = unitAt(
        0, Vec2(100, 300),
        {Value(ValueMap{{"key", Value("dummy")}, {"id", Value("bite")}}),
         Value(mainData({{"change_skill_level",
                          Value(ValueVector{Value(ValueMap{{"id", Value("bite")}, {"level", Value(3)}}),
                                            Value(ValueMap{{"id", Value("none")}, {"level", Value(2)}})})}}))});
    EXPECT_EQ(unit->getSkill("bite")->getLevel(), 3);
}

}  // namespace
}  // namespace movement_test
