/*
 * Checks an area attack centred on the skill's target instead of on its owner. The blast helper
 * builds the skill on the fixture's shooter, each test then sets a target and calls execAction
 * directly, and the outcome is read from the health of the units. The target counts towards the
 * unit limit and is struck once, although it stands in the middle of its own area.
 */
#include <gtest/gtest.h>

#include "RangedTestSupport.h"
#include "game/skills/unit/SkillUnitAnimationMultipleTargetOnAreaOnTarget.h"

namespace ranged_test {
namespace {

class AreaOnTarget : public RangedTest {
protected:
    SkillUnitAnimationMultipleTargetOnAreaOnTarget* blast(ValueMap extra = {}) {
        ValueMap record{
            {"key", Value("multiple_targets_on_area_on_target")},
            {"id", Value("blast")},
            {"level", Value(1)},
            {"range", Value(2000)},
            {"area_range", Value(100)},
            {"area_damage", Value(ValueMap{{"damage", Value(10)}, {"damage_type", Value(3)}})}};
        // The extra entries are written last, so they can replace a default as well as add a key.
        for (auto& [key, value] : extra) record[key] = value;
        return keep(SkillUnitAnimationMultipleTargetOnAreaOnTarget::create(shooter, record));
    }
};

TEST_F(AreaOnTarget, TheTargetIsHitOnceThenTheUnitsAroundItUpToTheLimit) {
    struct Case {
        Value maxUnits;
        int othersHit;
    };
    // The target takes one of the places: a limit of 3 leaves two for the others and a limit of 1
    // leaves none. Without a limit all four neighbours are hit.
    for (const Case& c : {Case{Value(3), 2}, Case{Value(), 4}, Case{Value(1), 0}}) {
        GVUnit* primary = enemyAt(Vec2(400, 300));
        std::vector<GVUnit*> around{enemyAt(Vec2(420, 300)), enemyAt(Vec2(380, 300)),
                                    enemyAt(Vec2(410, 310)), enemyAt(Vec2(390, 290))};
        // The area reaches 50 to each side of the target, and this unit stands 60 away.
        GVUnit* far = enemyAt(Vec2(460, 300));  // outside the 100-wide ellipse
        ValueMap extra;
        if (c.maxUnits.getType() != Value::Type::NONE) extra["max_units"] = c.maxUnits;
        auto* skill = blast(extra);
        skill->setTarget(GVTarget::createWithObject(primary));
        skill->execAction();

        EXPECT_EQ(primary->getHealth(), 90) << "the target takes one blow";
        int hit = 0;
        for (GVUnit* unit : around) {
            EXPECT_GE(unit->getHealth(), 90) << "no unit is hit twice";
            if (unit->getHealth() == 90) ++hit;
        }
        EXPECT_EQ(hit, c.othersHit);
        EXPECT_EQ(far->getHealth(), 100);
        layer->removeUnit(primary);
        layer->removeUnit(far);
        for (GVUnit* unit : around) layer->removeUnit(unit);
    }
}

TEST_F(AreaOnTarget, ADeadTargetStillHasTheAreaAroundItSwept) {
    GVUnit* primary = enemyAt(Vec2(400, 300));
    GVUnit* neighbour = enemyAt(Vec2(420, 300));
    auto* skill = blast();
    skill->setTarget(GVTarget::createWithObject(primary));
    // The target is set while alive and dies before the action, so the area must still be placed
    // around the object held by the target record.
    primary->setHealth(0);
    skill->execAction();
    EXPECT_EQ(neighbour->getHealth(), 90);

    skill->setTarget(nullptr);
    skill->execAction();
    // A second sweep would have brought the neighbour down to 80.
    EXPECT_EQ(neighbour->getHealth(), 90) << "without a target nothing happens";
}

}  // namespace
}  // namespace ranged_test
