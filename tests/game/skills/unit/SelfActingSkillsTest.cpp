// Animated unit skills that act on their own: a one-time cast, a modifier
// on the caster, control of the strongest unit, a spawner slot and a swap
// at low health.
#include "UnitSkillStageSupport.h"
#include "game/skillcore/GVSkillUnitAnimationOneTime.h"
#include "game/skills/unit/GVSkillUnitAnimationControlUnit.h"
#include "game/skills/unit/GVSkillUnitAnimationModifierOnSelf.h"
#include "game/skills/unit/GVSkillUnitAnimationRunSpawner.h"
#include "game/skills/unit/GVSkillUnitAnimationSwapUnitByHealth.h"

namespace melee_test {
namespace {

// Fixture for units that carry exactly one skill, built as one(ready(key, extras)). The tests
// either let the stage run and watch what the unit casts unprompted, or fetch the skill object and
// call its steps by hand to look at a single step in isolation.
class SelfActingSkillsTest : public UnitSkillStageTest {
protected:
    // Takes extra by value, so the caller's map stays untouched. The two fixed entries are written
    // last and therefore win over entries of the same name in extra.
    static ValueMap ready(const char* key, ValueMap extra = {}) {
        extra["key"] = key;
        extra["cooldown_override"] = true;
        return extra;
    }
};

// No enemy is placed in either pass, so only the pass with no_target set can cast. isDummy()
// turning true is the sign that the single cast is spent; without no_target the skill must still
// be waiting, neither spent nor active.
TEST_F(SelfActingSkillsTest, OneTimeCastNeedsNoTargetAndThenSleeps) {
    for (bool noTarget : {false, true}) {
        GVUnit* owner =
            namedUnit("brute", 0, Vec2(200, 300),
                      one(ready("unit_animation_one_time",
                                {{"no_target", Value(noTarget)},
                                 {"visible_parts", Value(ValueVector{Value("arm")})}})));
        GVSkill* skill = owner->getSkillByKey("unit_animation_one_time");
        runFor(0.2f);
        EXPECT_EQ(skill->isDummy(), noTarget) << "no_target " << noTarget;
        if (!noTarget) { EXPECT_EQ(owner->getActiveSkill(), nullptr); }
    }
}

// Targets stand 20, 30 and 40 units from the caster, inside the area of 200, and one more stands
// 500 away. In the first case 2 near plus 1 far make 3, which would reach min_units if the area
// were ignored, so the missing cast proves that the distance is checked. With no_target the count
// does not matter: 0 targets still cast.
TEST_F(SelfActingSkillsTest, ModifierOnSelfCountsValidTargetsInItsArea) {
    struct Case {
        const char* name;
        bool noTarget;
        int targetsInArea;
        bool casts;
    } cases[] = {
        {"two of three targets", false, 2, false},
        {"three targets", false, 3, true},
        {"no target needed", true, 0, true},
    };
    for (const Case& c : cases) {
        GVUnit* owner = namedUnit("shaman", 0, Vec2(200, 300),
                                  one(ready("modifier_on_self", {{"min_units", Value(3)},
                                                                 {"area", Value(200)},
                                                                 {"no_target", Value(c.noTarget)},
                                                                 {"modifier", Value(probe())}})));
        for (int i = 0; i < c.targetsInArea; ++i) namedUnit("soldier", 1, Vec2(220 + 10 * i, 300));
        namedUnit("soldier", 1, Vec2(700, 300));  // outside the area
        // Drops what the probe recorded before this point, so that front() below is the first unit
        // touched in this case.
        applied.clear();
        runFor(0.1f);
        EXPECT_EQ(!applied.empty(), c.casts) << c.name;
        if (c.casts) { EXPECT_EQ(applied.front(), owner) << c.name; }
        for (GVUnit* unit : layer->getUnitsOfArmy(3)) layer->removeUnit(unit);
    }
}

// The skill's steps are called by hand: first a start cancelled before its action, then the action
// and the finish. The height goes 5, 5, then 5 + 15 = 20, then 5 again, so the finish must take
// off exactly what the action added, and the cancel must take off nothing.
TEST_F(SelfActingSkillsTest, ModifierOnSelfPutsBackTheHeightItsActionRaised) {
    GVUnit* owner = namedUnit("shaman", 0, Vec2(200, 300),
                              one(ready("modifier_on_self", {{"no_target", Value(true)},
                                                             {"animation_start", Value("cast")},
                                                             {"y_adjust_on_action", Value(15.0f)},
                                                             {"modifier", Value(probe())}})));
    // A starting height other than zero matters: a skill that simply reset the height to 0 at the
    // end would pass unnoticed otherwise.
    owner->setHeight(5.0f);
    auto* skill = skillOf<GVSkillUnitAnimationModifierOnSelf>(owner, "modifier_on_self");
    skill->start();
    // Cancelled before its action: nothing was raised, nothing is put back.
    owner->cancelAllSkills(true);
    EXPECT_FLOAT_EQ(owner->getHeight(), 5.0f);
    skill->execAction();
    EXPECT_FLOAT_EQ(owner->getHeight(), 20.0f);
    skill->finish();
    EXPECT_FLOAT_EQ(owner->getHeight(), 5.0f);
}

// Candidates stand 5, 60, 80 and 100 units from the caster, with an allowed distance from 40 to
// 400. The one with 900 health is too close and must be passed over, which leaves 300 as the
// highest health in reach.
TEST_F(SelfActingSkillsTest, ControlUnitTakesTheTargetWithTheMostMaximumHealth) {
    GVUnit* owner = namedUnit("warlock", 0, Vec2(200, 300),
                              one(ready("control_unit", {{"range", Value(400)},
                                                         {"range_min", Value(40)},
                                                         {"modifier", Value(probe())}})));
    namedUnit("soldier", 1, Vec2(205, 300), {}, {{"health", Value(900)}});  // inside range_min
    namedUnit("soldier", 1, Vec2(260, 300), {}, {{"health", Value(100)}});
    GVUnit* strongA = namedUnit("soldier", 1, Vec2(280, 300), {}, {{"health", Value(300)}});
    GVUnit* strongB = namedUnit("soldier", 1, Vec2(300, 300), {}, {{"health", Value(300)}});
    skillOf<GVSkillUnitAnimationControlUnit>(owner, "control_unit")->execAction();
    ASSERT_EQ(applied.size(), 1u);
    // Two units tie at 300 health and the choice between them is left open, so either is accepted.
    // The size check above makes sure that they are not both taken.
    EXPECT_TRUE(applied[0] == strongA || applied[0] == strongB);
}

// namedUnit gives 100 health when the record names none, so a life_limit of 0.5 lies at 50 health.
// 51 is still above it and 50 already counts, so the limit itself is included.
TEST_F(SelfActingSkillsTest, SwapByHealthCastsAtTheFirstTickAtItsLifeLimit) {
    GVUnit* owner = namedUnit("golem", 0, Vec2(200, 300),
                              one(ready("swap_unit_by_health", {{"life_limit", Value(0.5f)},
                                                                {"animation_start", Value("crack")},
                                                                {"unit", Value("golem_core")}})));
    auto* skill = skillOf<GVSkillUnitAnimationSwapUnitByHealth>(owner, "swap_unit_by_health");
    owner->setHealth(51);
    EXPECT_FALSE(skill->canStart());
    EXPECT_FALSE(owner->isInvulnerable());
    owner->setHealth(50);
    EXPECT_TRUE(skill->canStart());
    // The test has not called start() and no time has run since setHealth(50), so the protection
    // is already on by the time canStart() has answered true. A change that moves it to a later
    // step of the cast would leave a gap in which the unit can be killed before it is swapped.
    EXPECT_TRUE(owner->isInvulnerable()) << "invulnerable from the start of the cast";
}

TEST_F(SelfActingSkillsTest, SwapByHealthLeavesTheNewUnitInItsPlaceMirroredOffset) {
    // The replacement is named only by its type, so its record is put into the settings before the
    // skill needs it.
    GameSettings::getInstance()->unitsSettings["golem_core"] = ValueMap{{"health", Value(40)}};
    GVUnit* owner = namedUnit("golem", 0, Vec2(200, 300),
                              one(ready("swap_unit_by_health",
                                        {{"life_limit", Value(0.5f)},
                                         {"unit", Value("golem_core")},
                                         {"offset", Value(ValueMap{{"x", Value(10)},
                                                                   {"y", Value(5)}})}})));
    // Mirroring turns the x offset of 10 into -10 and leaves y alone: 200 - 10 = 190 and 300 + 5 =
    // 305. An unmirrored owner would give x = 210.
    owner->setFlippedX(true);
    owner->setHealth(30);
    runFor(0.5f);
    GVUnit* core = nullptr;
    // Looking only through the owner's army also checks that the new unit joins the same side.
    for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
        EXPECT_NE(unit, owner) << "the old unit leaves play";
        if (unit->getName() == "golem_core") core = unit;
    }
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->getPosition(), Vec2(190, 305)) << "x of the offset mirrored with the new unit";
}

// The skill is of the manual type, so 0.3 s of play must not start it. The action merely hands the
// stored spawn data to the callback, and the spawning itself is left to whoever set that callback.
TEST_F(SelfActingSkillsTest, RunSpawnerNeverCastsByItselfAndCallsOnlyASetCallback) {
    GVUnit* owner = namedUnit("nest", 0, Vec2(200, 300),
                              one(ready("run_spawner", {{"spawner_key", Value("larvae")}})));
    auto* skill = skillOf<GVSkillUnitAnimationRunSpawner>(owner, "run_spawner");
    runFor(0.3f);
    EXPECT_EQ(owner->getActiveSkill(), nullptr);
    EXPECT_EQ(skill->getType(), GVSkillTypeManual);
    EXPECT_EQ(skill->getSpawnerKey(), "larvae");
    skill->execAction();  // no callback yet: nothing happens
    // The callback captures this map by reference, so it has to outlive every execAction() made
    // with that callback set.
    ValueMap received;
    // The data is set before the callback exists and must still reach it, so the skill has to keep
    // the values until the action runs.
    skill->setSpawnData({{"count", Value(4)}});
    skill->setSpawnCallback([&received](ValueMap values) { received = std::move(values); });
    skill->execAction();
    EXPECT_EQ(received["count"].asInt(), 4);
}

}  // namespace
}  // namespace melee_test
