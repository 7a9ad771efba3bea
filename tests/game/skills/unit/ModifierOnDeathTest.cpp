// Effects on death (units affected, the effect's timing) and the plain
// flying attack's choice of target.
#include "UnitSkillStageSupport.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/unit/GVSkillUnitAttack.h"
#include "game/skills/unit/GVSkillUnitModifierOnDeath.h"
#include "game/units/GVTarget.h"

namespace melee_test {
namespace {

// Kills an enemy that carries a death skill and checks which units get the probe modifier, when
// they get it and where the effect appears; a second fixture starts a plain attack and reads the
// target it chose. The death tests call runFor after kill because the skill's work is spread over
// time. Modifiers land in the applied list and effect positions in effects. The attack fixture
// must install a target search before its skill can look for anyone.
class ModifierOnDeathTest : public MeleeSkillTest {
protected:
    // An enemy that leaves `record`'s effect when it dies.
    GVUnit* dyingEnemy(ValueMap record) {
        record["key"] = "area_modifier_death";
        return unitAt(0, Vec2(200, 300), {Value(record)});
    }
    static void kill(GVUnit* unit) { unit->die(false, false, false, true); }

    FxProbe fx;
    // An alias for the list inside fx, not a copy, so points recorded later show up here.
    std::vector<Vec2>& effects = fx.points;
};

// Unlike the area hit of the melee attack, a missing max_units means no limit here, so all four
// units in range are affected.
TEST_F(ModifierOnDeathTest, MaxUnitsCountsOnlyValidUnitsInListOrder) {
    struct Case {
        const char* name;
        Value maxUnits;
        size_t affected;
    } cases[] = {{"max_units 2", Value(2), 2}, {"no max_units", Value(), 4}};
    for (const Case& c : cases) {
        ValueMap record{{"range", Value(100)}, {"modifier", Value(probe())}};
        if (c.maxUnits.getType() != Value::Type::NONE) record["max_units"] = c.maxUnits;
        GVUnit* owner = dyingEnemy(record);
        std::vector<GVUnit*> inRange;
        inRange.push_back(unitAt(1, Vec2(210, 300)));
        // Made second, so it stands between valid units in creation order. It is 400 away and must
        // not use up a place: with max_units 2 the modifiers go to the units at x 210 and 190.
        GVUnit* outside = unitAt(1, Vec2(600, 300));
        for (float x : {190.0f, 220.0f, 180.0f}) inRange.push_back(unitAt(1, Vec2(x, 300)));
        applied.clear();
        kill(owner);
        runFor(0.05f);
        const std::vector<GVGameObject*> expected(inRange.begin(), inRange.begin() + c.affected);
        EXPECT_EQ(applied, expected) << c.name;
        // Units left in the layer would be in range of the next case's death and spoil its
        // expected list.
        for (GVUnit* u : inRange) layer->removeUnit(u);
        layer->removeUnit(outside);
        layer->removeUnit(owner);
    }
}

// action_time holds the modifiers back until 1.0 s after the death, and delay_fx counts from
// there, so the effect comes at 1.5 s. Each moment is checked 0.05 s before and after.
TEST_F(ModifierOnDeathTest, EffectFollowsTheModifiersAfterItsDelay) {
    GVUnit* owner = dyingEnemy(ValueMap{
        {"range", Value(100)},
        {"modifier", Value(probe())},
        {"action_time", Value(1.0f)},
        {"delay_fx", Value(0.5f)},
        {"fx", Value(ValueMap{{"key", Value("fx_probe")},
                              {"offset", Value(ValueMap{{"x", Value(10)}, {"y", Value(20)}})}})}});
    // The owner at (200, 300) faces the other way, yet the offset (10, 20) still gives (210, 320);
    // a mirrored offset would give x 190.
    owner->setFlippedX(true);
    unitAt(1, Vec2(210, 300));
    kill(owner);
    runFor(0.95f);
    EXPECT_TRUE(applied.empty());
    runFor(0.1f);  // 1.05 s
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_TRUE(effects.empty());
    runFor(0.4f);  // 1.45 s
    EXPECT_TRUE(effects.empty());
    runFor(0.1f);  // 1.55 s
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0], Vec2(210, 320)) << "the offset is not mirrored";
}

// Neither case applies the modifier, but they stop at different points: at level 0 even the death
// sound is missing, while a failed chance still lets the sound play. Each case leaves the other
// value at 1, so only one condition is tested at a time.
TEST_F(ModifierOnDeathTest, LevelZeroOrFailedChanceLeavesNoEffect) {
    struct Case {
        const char* name;
        int level;
        float chance;
        bool soundPlayed;
    } cases[] = {{"level 0", 0, 1.0f, false}, {"chance 0", 1, 0.0f, true}};
    for (const Case& c : cases) {
        GVUnit* owner = dyingEnemy(ValueMap{{"chance", Value(c.chance)},
                                            {"range", Value(100)},
                                            {"death_animation", Value("burnt")},
                                            {"death_sound", Value(ValueMap{{"id", Value("boom")}})},
                                            {"modifier", Value(probe())}});
        // Units give their skills their own level when they are made.
        owner->getSkillByKey("area_modifier_death")->setLevelValue(c.level);
        unitAt(1, Vec2(210, 300));
        applied.clear();
        sounds.played.clear();
        kill(owner);
        runFor(0.1f);
        EXPECT_TRUE(applied.empty()) << c.name;
        EXPECT_EQ(!sounds.played.empty(), c.soundPlayed) << c.name;
    }
}

class PlainAttackTest : public MeleeSkillTest {
protected:
    // The base SetUp runs first because the search below reads the layer.
    void SetUp() override {
        MeleeSkillTest::SetUp();
        GVSkillTargetQueries stageQueries;
        stageQueries.getTargetArmy = &GVLayerEntities::getTargetArmy;
        // Passes the search on to the layer's army lists and copies the records found into the
        // list type the skill expects. The function holds a pointer to this fixture, so it must
        // not stay installed once the test is over.
        stageQueries.getUnitsInRange = [this](int army, int most, GVSkillSearchType type,
                                              const GVSkillTargetQueries::UnitFilter& filter,
                                              bool byPriority, bool untargetable) {
            GVRetainedList<GVTarget> out;
            for (GVTarget* record : layer->getUnitsInRange(army, most, static_cast<int>(type),
                                                           filter, byPriority, untargetable)) {
                out.push_back(record);
            }
            return out;
        };
        GVSkillTargetQueries::install(stageQueries);
    }
    void TearDown() override {
        // Uninstalls the search before the base class takes the stage down.
        GVSkillTargetQueries::install({});
        MeleeSkillTest::TearDown();
    }
};

// From the pet at x 200 the first case has both targets 50 away, so the earlier one is kept; in
// the second they are 80 and 30 away, so the later one wins although it was added last.
TEST_F(PlainAttackTest, NearestTargetWinsAndTiesKeepTheEarlierOne) {
    struct Case {
        const char* name;
        Vec2 first, second;
        int chosen;
    } cases[] = {
        {"equal distance: the earlier", Vec2(150, 300), Vec2(250, 300), 0},
        {"the nearer", Vec2(120, 300), Vec2(230, 300), 1},
    };
    for (const Case& c : cases) {
        ValueMap attack{{"key", Value("unit_attack")},      {"type", Value(2)},
                        {"cooldown_override", Value(true)}, {"range", Value(400)},
                        {"max_targets", Value(5)},          {"damage", Value(5)},
                        {"damage_min", Value(1)},           {"damage_max", Value(9)}};
        GVUnit* pet = unitAt(1, Vec2(200, 300), {Value(attack)});
        GVUnit* targets[] = {unitAt(0, c.first), unitAt(0, c.second)};
        auto* skill = skillOf<GVSkillUnitAttack>(pet, "unit_attack");
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->getDamageMin(), 5) << "\"damage\" wins over min and max";
        EXPECT_EQ(skill->getDamageMax(), 5);
        ASSERT_TRUE(skill->canStart()) << c.name;
        // Starting picks the target and makes this the pet's active skill; finish clears that
        // again.
        skill->start();
        ASSERT_NE(skill->getTarget(), nullptr) << c.name;
        EXPECT_EQ(skill->getTarget()->getObject(), targets[c.chosen]) << c.name;
        EXPECT_EQ(pet->getActiveSkill(), skill);
        skill->finish();
        EXPECT_EQ(pet->getActiveSkill(), nullptr);
        // Targets of one case must be gone before the next, or they would compete for nearest.
        for (GVUnit* u : targets) layer->removeUnit(u);
        layer->removeUnit(pet);
    }
}

}  // namespace
}  // namespace melee_test
