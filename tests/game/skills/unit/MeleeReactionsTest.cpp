// Effects of a fight's start and the transformation of a unit in melee.
#include "UnitSkillStageSupport.h"
#include "game/skills/unit/GVSkillUnitOnStartFight.h"
#include "game/skills/unit/GVSkillUnitTransformOnMelee.h"

namespace melee_test {
namespace {

// Covers one skill that puts modifiers on units when its owner's fight starts and another that
// multiplies a unit's health while it is in melee. The fight-start tests pair the units with
// fight, call startFight and read the applied list at once. The transformation tests mostly just
// pair or part the units and let frames pass, since the skill notices the change as the scene
// runs.
class MeleeReactionsTest : public UnitSkillStageTest {};

// The owner at x 200 has enemies 10, 30 and 50 away, inside the range of 300, and one 420 away,
// outside it. Without max_units one enemy is affected; -1 lifts the limit and gives 3.
TEST_F(MeleeReactionsTest, FightStartPutsTheAreaModifiersOnItsOwnFightsOnly) {
    struct Case {
        const char* name;
        Value maxUnits;
        size_t affected;
    } cases[] = {{"no max_units", Value(), 1}, {"max_units -1", Value(-1), 3}};
    for (const Case& c : cases) {
        ValueMap area = probe();
        area["range"] = 300.0f;
        if (c.maxUnits.getType() != Value::Type::NONE) area["max_units"] = c.maxUnits;
        GVUnit* owner = namedUnit(
            "captain", 1, Vec2(200, 300),
            one({{"key", Value("modifier_on_start_fight")}, {"modifiers_on_area", Value(area)}}),
            {{"run_event_on_fight", Value(true)}});
        GVUnit* other =
            namedUnit("captain", 1, Vec2(600, 300), {}, {{"run_event_on_fight", Value(true)}});
        std::vector<GVUnit*> enemies;
        for (float x : {210.0f, 230.0f, 250.0f})
            enemies.push_back(namedUnit("grunt", 0, Vec2(x, 300)));
        GVUnit* far = namedUnit("grunt", 0, Vec2(620, 300));
        applied.clear();
        // The other captain has the same name and the same run_event_on_fight flag but not the
        // skill, so the owner's skill has to tell fights apart by the unit itself.
        fight(other, far);
        other->startFight();
        EXPECT_TRUE(applied.empty()) << c.name << ": another unit's fight";
        fight(owner, enemies[0]);
        owner->startFight();
        EXPECT_EQ(applied.size(), c.affected) << c.name;
        for (GVUnit* unit : layer->getUnitsOfArmy(3)) layer->removeUnit(unit);
    }
}

TEST_F(MeleeReactionsTest, FightStartListenerGoesWithTheSkill) {
    ValueMap area = probe();
    area["range"] = 300.0f;
    GVUnit* owner =
        namedUnit("captain", 1, Vec2(200, 300),
                  one({{"key", Value("modifier_on_start_fight")}, {"modifiers", Value(probe())}}),
                  {{"run_event_on_fight", Value(true)}});
    GVUnit* enemy = namedUnit("grunt", 0, Vec2(210, 300));
    // Removal comes before the fight starts: a listener that outlived its skill would still react
    // to startFight and put the probe on.
    owner->removeSkill(owner->getSkillByKey("modifier_on_start_fight"));
    drain();
    fight(owner, enemy);
    owner->startFight();
    EXPECT_TRUE(applied.empty());
}

class TransformTest : public MeleeReactionsTest {
protected:
    // The unit stands at 40 of 50 health, so current and maximum health stay distinguishable after
    // scaling. An empty lifeFactor leaves the key out of the record.
    GVUnit* brute(Value lifeFactor = Value(2.0f)) {
        ValueMap record{{"key", Value("transform_on_melee")}, {"gain_armor", Value(30)}};
        if (lifeFactor.getType() != Value::Type::NONE) record["life_factor"] = lifeFactor;
        GVUnit* unit = namedUnit("brute", 0, Vec2(200, 300), one(record), {{"health", Value(50)}});
        unit->setHealth(40);
        return unit;
    }
    static void part(GVUnit* soldier, GVUnit* unit) {
        soldier->setFighting(false);
        soldier->setPartner(nullptr);
        unit->setPartner(nullptr);
    }
};

TEST_F(TransformTest, MeleeMultipliesHealthAndTheEndOfMeleeRestoresIt) {
    GVUnit* unit = brute();
    GVUnit* soldier = passiveSoldier(Vec2(220, 300));
    fight(soldier, unit);
    runFor(0.05f);
    EXPECT_EQ(unit->getHealth(), 80);
    EXPECT_EQ(unit->getMaxHealth(), 100);
    // The change back waits 0.2 s from here, so it is checked at 0.15 and 0.25 s. Dividing by the
    // factor 2 turns 80 of 100 into 40 of 50 again.
    part(soldier, unit);
    runFor(0.15f);
    EXPECT_EQ(unit->getMaxHealth(), 100) << "still within the 0.2 s";
    runFor(0.1f);
    EXPECT_EQ(unit->getHealth(), 40);
    EXPECT_EQ(unit->getMaxHealth(), 50);
}

// The break lasts 0.1 s, less than the delay. The 0.3 s that follow run past the moment the change
// back was due, so a countdown that kept going would show as a maximum of 50.
TEST_F(TransformTest, MeleeAgainWithinTheDelayKeepsTheTransformation) {
    GVUnit* unit = brute();
    GVUnit* soldier = passiveSoldier(Vec2(220, 300));
    fight(soldier, unit);
    runFor(0.05f);
    part(soldier, unit);
    runFor(0.1f);
    fight(soldier, unit);
    runFor(0.3f);
    auto* skill = skillOf<GVSkillUnitTransformOnMelee>(unit, "transform_on_melee");
    EXPECT_TRUE(skill->isTransformed());
    EXPECT_EQ(unit->getMaxHealth(), 100);
}

// A factor of 0 or below keeps the skill from being made, so the lookup gives null.
TEST_F(TransformTest, LifeFactorDefaultsToOneAndRefusesValuesAtOrBelowZero) {
    struct Case {
        const char* name;
        Value factor;
        bool made;
    } cases[] = {{"absent", Value(), true}, {"0", Value(0.0f), false}, {"-1", Value(-1.0f), false}};
    for (const Case& c : cases) {
        auto* skill = skillOf<GVSkillUnitTransformOnMelee>(brute(c.factor), "transform_on_melee");
        EXPECT_EQ(skill != nullptr, c.made) << c.name;
        if (skill) { EXPECT_FLOAT_EQ(skill->getLifeFactor(), 1.0f) << c.name; }
    }
}

TEST_F(TransformTest, ChangingBackNeverLeavesHealthAboveTheMaximum) {
    GVUnit* unit = brute(Value(3.0f));
    unit->setHealth(50);
    GVUnit* soldier = passiveSoldier(Vec2(220, 300));
    fight(soldier, unit);
    runFor(0.05f);
    EXPECT_EQ(unit->getMaxHealth(), 150);
    EXPECT_EQ(unit->getHealth(), 150);
    // 149 does not divide evenly by 3: the maximum rounds down from 49.67 to 49 while the health
    // rounds up to 50, so the health has to be capped.
    unit->setMaxHealth(149);
    unit->setHealth(149);
    unit->getSkillByKey("transform_on_melee")->cancel(true);
    EXPECT_EQ(unit->getMaxHealth(), 49);
    EXPECT_EQ(unit->getHealth(), 49) << "ceil(149 / 3) is 50, above the maximum";
}

}  // namespace
}  // namespace melee_test
