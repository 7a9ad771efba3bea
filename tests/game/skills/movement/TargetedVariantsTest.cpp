// Skills that act on chosen targets: objects placed on them (staggered),
// the place swap with a unit further along, the vanishing strike over a
// list of targets, the melee combo and the shot at the floor ahead.
#include <set>

#include "AnimatedMovementSupport.h"
#include "LayerTargetQueries.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/movement/GVAttackVariants.h"
#include "game/skills/movement/GVSkillUnitAnimationSpawnObjectOnTarget.h"
#include "game/skills/movement/SkillUnitTeleportSwapWithUnit.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"

namespace movement_test {
namespace {

using level_test::nodePoint;

// Counts the requests to start it.
class CountingSkill : public GVSkill {
public:
    // The request is only counted and reported as accepted, so the melee combo's test can tell
    // from `triggers` whether the follow-up skill was asked to start.
    bool manualTrigger() override {
        ++triggers;
        return true;
    }
    int triggers = 0;
};

// Fixture for all the tests in this file. It makes the key "counting" available to unit records
// and lets skills find their targets among the units on the test layer.
class TargetedVariantsTest : public AnimatedMovementTest {
protected:
    // The base set-up runs first, since the queries installed at the end take the layer inherited
    // from it.
    void SetUp() override {
        AnimatedMovementTest::SetUp();
        GVSkillFactory::getInstance()->registerSkill("counting", [] { return new CountingSkill(); });
        skill_test::installLayerTargetQueries(layer);
    }
    // Both the queries and the skill factory are shared by the whole process, so what SetUp put
    // there is taken out again or it would carry over into the next test.
    void TearDown() override {
        GVSkillTargetQueries::install({});
        GVSkillFactory::getInstance()->unregisterSkill("counting");
        AnimatedMovementTest::TearDown();
    }
    // An enemy walking lane 0 of path 0 from `node` at `speed`, in play.
    GVUnit* pathWalker(int node, float speed = 0.0f, ValueVector skills = {}, ValueMap record = {}) {
        // Health and speed are written over whatever `record` holds. A test that needs another
        // speed must pass it as the argument.
        record["health"] = 100;
        record["speed"] = speed;
        if (!skills.empty()) record["skills"] = std::move(skills);
        GVUnit* unit = make(std::move(record), 0, 0, 1, nodePoint(0, node));
        // The place on the path is set before the margin flag is updated and before the unit joins
        // the layer and becomes active, so it enters play already knowing its node.
        unit->setPathPosition(gvDataPath{0, 0, node});
        unit->updatePathMarginFlag();
        layer->addUnitToLayer(unit);
        unit->setActive(true);
        // A unit with speed 0 is given no heading and stays on its node, which the tests use for
        // targets that must not move.
        if (speed > 0.0f) unit->headForCurrentNode();
        return unit;
    }
};

// --- Objects on targets ---

TEST_F(TargetedVariantsTest, ObjectsOnThreeTargetsAreStaggeredByTheDelay) {
    ValueMap skill{{"key", Value("object_on_target")}, {"max_targets", Value(3)},
                   {"delay", Value(0.5f)},             {"object", Value(fxProbe())},
                   {"cooldown_override", Value(true)}};
    GVUnit* caster = unitAt(1, Vec2(100, 100), {Value(skill)});
    for (float x : {150.0f, 200.0f, 250.0f}) unitAt(0, Vec2(x, 100));
    auto* spawner = skillOf<GVSkillUnitAnimationSpawnObjectOnTarget>(caster, "object_on_target");
    ASSERT_TRUE(spawner->canStart());
    // The targets are already listed once `canStart` returns. `execAction` below works through
    // that list, so calling it without `canStart` would leave it nothing to place objects on.
    ASSERT_EQ(spawner->getTargetRecords().size(), 3u);
    spawner->setDummy(true);  // no new cast while the objects are placed
    spawner->execAction();
    EXPECT_EQ(effects.size(), 1u) << "the first at once";
    // The samples fall on either side of each due time: 0.45 s and 0.55 s around the second object
    // at 0.5 s, then 0.95 s and 1.05 s around the third at 1.0 s.
    runFor(0.45f);
    EXPECT_EQ(effects.size(), 1u);
    runFor(0.1f);
    EXPECT_EQ(effects.size(), 2u) << "the second at 0.5 s";
    runFor(0.4f);
    EXPECT_EQ(effects.size(), 2u);
    runFor(0.1f);
    ASSERT_EQ(effects.size(), 3u) << "the third at 1.0 s";
    // A set is compared because the order in which the targets are served is not part of the
    // check. Two objects on one target would leave fewer than three entries and fail.
    std::set<float> xs;
    for (const Vec2& at : effects) xs.insert(at.x);
    EXPECT_EQ(xs, (std::set<float>{150.0f, 200.0f, 250.0f})) << "one under each target";
}

TEST_F(TargetedVariantsTest, StaggeredObjectsStillToComeGoWhenTheCasterStopsActing) {
    // Every event gets its own caster and targets, so what one event does to a unit cannot affect
    // the next round.
    for (const OwnerEvent& event : ownerEvents()) {
        SCOPED_TRACE(event.name);
        ValueMap skill{{"key", Value("object_on_target")}, {"max_targets", Value(3)},
                       {"delay", Value(0.5f)},             {"object", Value(fxProbe())},
                       {"cooldown_override", Value(true)}};
        GVUnit* caster = unitAt(1, Vec2(100, 100), {Value(skill)});
        // The event may take the caster off the stage. This reference keeps the object alive for
        // the `getParent` check at the end of the round, and is given back there.
        caster->retain();
        std::vector<GVUnit*> targets;
        for (float x : {150.0f, 200.0f, 250.0f}) targets.push_back(unitAt(0, Vec2(x, 100)));
        auto* spawner = skillOf<GVSkillUnitAnimationSpawnObjectOnTarget>(caster, "object_on_target");
        ASSERT_TRUE(spawner->canStart());
        spawner->setDummy(true);
        // `effects` belongs to the fixture and still holds the objects of the round before, which
        // would spoil the counts below.
        effects.clear();
        spawner->execAction();
        ASSERT_EQ(effects.size(), 1u);
        event.happen(caster);
        // 1.2 s goes past the last due time of 1.0 s, so objects that were not cancelled have all
        // appeared: three in total, against the single first one when the event stops the caster.
        runFor(1.2f);
        EXPECT_EQ(effects.size(), event.stops ? 1u : 3u);
        for (GVUnit* unit : targets) unit->remove(false);
        // The caster is removed only if the event has left it on the stage.
        if (caster->getParent() != nullptr) caster->remove(false);
        caster->release();
    }
}

// The retarget range is measured from a listed target, not from the caster. The units at 320 and
// 340 are 220 and 240 away from the caster, beyond 200, but only 20 and 40 from the first target.
// The unit at 900 is within the cast range of 1000, yet 600 from the first target, so it must stay
// out.
TEST_F(TargetedVariantsTest, RetargetAddsOnlyUnitsNotAlreadyListed) {
    ValueMap skill{{"key", Value("object_on_target")}, {"max_targets", Value(3)},
                   {"range", Value(1000)},             {"range_retarget", Value(200)}};
    GVUnit* caster = unitAt(1, Vec2(100, 100), {Value(skill)});
    GVUnit* first = unitAt(0, Vec2(300, 100));
    unitAt(0, Vec2(320, 100));
    unitAt(0, Vec2(340, 100));
    unitAt(0, Vec2(900, 100));  // out of the retarget ring
    auto* spawner = skillOf<GVSkillUnitAnimationSpawnObjectOnTarget>(caster, "object_on_target");
    GVTarget* record = GVTarget::createWithObject(first);
    spawner->addTarget(record);
    spawner->retarget();
    // The second call meets the same units again, now all listed. Without the check for units
    // already present they would be added twice.
    spawner->retarget();
    std::set<GVGameObject*> seen;
    for (GVGameObject* unit : spawner->getTargets()) {
        EXPECT_TRUE(seen.insert(unit).second) << "listed twice";
        EXPECT_LT(unit->getPositionX(), 400.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// The two units stand on the same node and differ only in speed, so the different answers can come
// only from the predicted position. At speed 100 a unit covers 70 points in 0.7 s, which brings
// the distance from 80 down to 10, inside the range of 40. The standing unit stays at 80.
TEST_F(TargetedVariantsTest, ATargetIsJudgedByWhereItWillBeInAMoment) {
    ValueMap skill{{"key", Value("object_on_target")}, {"range", Value(40)}, {"target_army", Value(0)}};
    GVUnit* caster = unitAt(1, nodePoint(0, 30), {Value(skill)});
    auto* spawner = skillOf<GVSkillUnitAnimationSpawnObjectOnTarget>(caster, "object_on_target");
    GVUnit* approaching = pathWalker(20, 100.0f);
    GVUnit* standing = pathWalker(20, 0.0f);
    EXPECT_TRUE(spawner->isValidTarget(approaching)) << "80 away now, 10 away in 0.7 s";
    EXPECT_FALSE(spawner->isValidTarget(standing));
}

// --- Teleport swap ---

class TeleportSwapTest : public TargetedVariantsTest {
protected:
    // Builds a caster that stands still on `node`. In these records `target_army` is relative to
    // the caster: 1 means its own side, so another unit from `pathWalker` is a fitting target,
    // while 0 means the other side.
    GVUnit* swapper(int node) {
        ValueMap skill{{"key", Value("unit_teleport_swap")},
                       {"range", Value(400)},
                       {"target_army", Value(1)},
                       {"animation_start", Value("cast")},
                       {"action_time", Value(0.3f)},
                       {"teleport_config_target", Value(ValueMap{})},
                       {"teleport_config_self", Value(ValueMap{})},
                       {"effect_self_in", Value(ValueMap{{"key", Value("fx_probe")},
                                                          {"offset", Value(ValueMap{{"x", Value(0)}, {"y", Value(0)}})}})},
                       {"cooldown_override", Value(true)}};
        // The "cast" animation lasts 0.5 s and the action comes at 0.3 s, so there is time between
        // the start and the swap in which a test can move the target.
        return pathWalker(node, 0.0f, {Value(skill)}, ValueMap{{"animations", animations({{"cast", 0.5f}})}});
    }
    static SkillUnitTeleportSwapWithUnit* swapOf(GVUnit* unit) {
        return skillOf<SkillUnitTeleportSwapWithUnit>(unit, "unit_teleport_swap");
    }
};

// Being behind is judged by node index. With the caster on node 20, node 19 is refused, while node
// 20 itself still counts as not behind.
TEST_F(TeleportSwapTest, OnlyUnitsNotBehindTheCasterAreSwapped) {
    struct Case {
        int node;
        bool accepted;
    } cases[] = {{19, false}, {20, true}, {25, true}};
    GVUnit* caster = swapper(20);
    for (const Case& c : cases) {
        GVUnit* other = pathWalker(c.node);
        EXPECT_EQ(swapOf(caster)->isValidTarget(other), c.accepted) << c.node;
        other->remove(false);
    }
}

TEST_F(TeleportSwapTest, TheCasterLandsOnTheTargetsNodeAsItWasAtTheStart) {
    GVUnit* caster = swapper(10);
    GVUnit* other = pathWalker(25);
    ASSERT_TRUE(swapOf(caster)->canStart());
    swapOf(caster)->start();
    // Set after `start`, so the running cast goes on but no second one can begin during the 4 s
    // below and move the caster again.
    swapOf(caster)->setDummy(true);  // one cast only
    EXPECT_EQ(effects.size(), 1u) << "the effect at the caster's feet";
    runFor(0.1f);
    // The target is moved 0.1 s into the cast, before the action at 0.3 s. A swap that read the
    // target's node only at the action would put the caster on node 33 instead of 25.
    other->setPathPosition(gvDataPath{0, 0, 33});
    other->setPosition(nodePoint(0, 33));
    runFor(4.0f);
    EXPECT_EQ(caster->getPosition(), nodePoint(0, 25));
}

// The effect at the caster's feet goes on the layer its record names.
TEST_F(TeleportSwapTest, TheFeetEffectGoesOnTheLayerItNames) {
    std::vector<GVCommonObject*> made;
    // The creator keeps every object it makes in `made`, which gives the test a pointer whose
    // parent it can check.
    GVCommonObjectFactory::getInstance()->registerObject(
        "kept_probe", [&made](ValueMap record, Vec2 at, GVTarget* target, GVGameObject* source) {
            GVCommonObject* object = GVCommonObject::create(std::move(record), at, target, source);
            if (object != nullptr) made.push_back(object);
            return object;
        });
    for (const char* name : {"", "gui"}) {
        SCOPED_TRACE(name);
        made.clear();
        GVUnit* caster = swapper(10);
        ValueMap effect{{"key", Value("kept_probe")}};
        if (*name != '\0') effect["layer"] = name;
        // The effect is replaced on a skill that already exists, so this has to come before
        // `start`, which places the effect at once.
        swapOf(caster)->assignDataValue("effect_self_in", Value(effect));
        GVUnit* other = pathWalker(25);
        ASSERT_TRUE(swapOf(caster)->canStart());
        swapOf(caster)->start();
        ASSERT_EQ(made.size(), 1u);
        // The expected layer comes from the game's own lookup by name. The null check matters,
        // because an effect without a parent would otherwise match a layer that was not found.
        engine::Node* layer = GVUtils::getLayerByName(name);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(made.front()->getParent(), layer);
        caster->remove(false);
        other->remove(false);
    }
    // The creator refers to the local `made`, so an empty one takes its place before that vector
    // goes out of scope.
    GVCommonObjectFactory::getInstance()->registerObject("kept_probe", {});
}

// --- Strike over a list of targets ---

TEST_F(TargetedVariantsTest, TheStrikeSkipsADeadTargetAndEndsBackAtTheStartForEitherType) {
    for (int type : {1, 0}) {
        ValueMap skill{{"key", Value("move_to_attack")}, {"max_targets", Value(3)},
                       {"range", Value(400)},            {"damage", Value(10)},
                       {"type", Value(type)},            {"cooldown_override", Value(true)}};
        GVUnit* unit = unitAt(1, Vec2(100, 250), {Value(skill)});
        GVUnit* targets[] = {unitAt(0, Vec2(150, 300)), unitAt(0, Vec2(200, 300)), unitAt(0, Vec2(250, 300))};
        for (GVUnit* target : targets) target->retain();  // the dead one leaves the stage
        auto* strike = skillOf<SkillMoveToTargetAndAttack>(unit, "move_to_attack");
        ASSERT_TRUE(strike->canStart());
        ASSERT_EQ(strike->getTargetRecords().size(), 3u);
        // The target dies after `canStart` has listed it and before the strike begins, so the list
        // still holds three records and the skill has to pass over the dead one by itself.
        targets[1]->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
        strike->start();
        strike->setDummy(true);  // one cycle: no new cast afterwards
        runFor(2.0f);
        // The units start with 100 health and a strike takes 10, so 90 means exactly one hit. A
        // second cycle would show as 80.
        EXPECT_EQ(targets[0]->getHealth(), 90) << type;
        EXPECT_EQ(targets[2]->getHealth(), 90) << type;
        // The strike moves the unit about and may hide it or take it out of play. All of that must
        // be undone at the end, with no skill left active.
        EXPECT_EQ(unit->getPosition(), Vec2(100, 250)) << type;
        EXPECT_TRUE(unit->isVisible()) << type;
        EXPECT_TRUE(unit->isActive()) << type;
        EXPECT_EQ(unit->getActiveSkill(), nullptr) << type;
        unit->remove(false);
        for (GVUnit* target : targets) {
            // Removing comes before releasing, as the reference taken above keeps the target valid
            // until this loop is done with it.
            target->remove(false);
            target->release();
        }
    }
}

// --- Melee combo ---

TEST_F(TargetedVariantsTest, TheComboFollowsOnlyAMeleeWithALivingEnemy) {
    struct Case {
        const char* what;
        int partnerArmy;
        bool dead;
        int triggers;
    } cases[] = {{"enemy", 0, false, 1}, {"own army", 1, false, 0}, {"dead enemy", 0, true, 0}};
    for (const Case& c : cases) {
        // The combo names its follow-up by "id", not by "key": `combo_skill_id` "follow" points at
        // the counting skill because that record carries the id "follow".
        GVUnit* unit = unitAt(1, Vec2(100, 300),
                              {Value(ValueMap{{"key", Value("melee_combo")}, {"combo_skill_id", Value("follow")}}),
                               Value(ValueMap{{"key", Value("counting")}, {"id", Value("follow")}})});
        GVUnit* partner = unitAt(c.partnerArmy, Vec2(110, 300));
        fight(unit, partner);
        // The partner dies after the fight has been set up, so the link between the two still
        // stands and only the partner's health can hold the combo back.
        if (c.dead) partner->setHealth(0);
        // The follow-up is asked for when the combo skill finishes, so the test calls `finish`
        // directly and plays no animation.
        unit->getSkillByKey("melee_combo")->finish();
        EXPECT_EQ(skillOf<CountingSkill>(unit, "counting")->triggers, c.triggers) << c.what;
        unit->remove(false);
        partner->remove(false);
    }
}

// --- Shot at the floor ahead ---

TEST_F(TargetedVariantsTest, AShotAtTheFloorAimsAtTheNodeAheadUnlessItIsBlocked) {
    // Both nodes share the same record, so only the place on the path decides. From node 10 the
    // shot aims at node 15. From node 33 it would aim at node 38, where no target may be found.
    struct Case {
        int node;
        bool starts;
    } cases[] = {{10, true}, {33, false}};
    for (const Case& c : cases) {
        // With the least and greatest range both 5, there is one possible node and the result can
        // be checked exactly.
        ValueMap skill{{"key", Value("range_unit_on_floor")}, {"nodes_range_min", Value(5)},
                       {"nodes_range_max", Value(5)},         {"cast_blocked", Value(true)}};
        GVUnit* unit = pathWalker(c.node, 0.0f, {Value(skill)});
        GVUnit* soldier = unitAt(1, unit->getPosition());
        // The shooter is held in melee by the soldier, and a shot from node 10 must still find its
        // target in that state.
        fight(soldier, unit);
        GVSkill* shot = unit->getSkillByKey("range_unit_on_floor");
        // The search is repeated so that one lucky draw cannot pass the test: all five must agree.
        for (int draw = 0; draw < 5; ++draw) {
            ASSERT_EQ(shot->findTargetsInScene(), c.starts) << c.node;
            if (c.starts) { EXPECT_EQ(shot->getTarget()->getPosition(), nodePoint(0, c.node + 5)); }
        }
        unit->remove(false);
        soldier->remove(false);
    }
}

}  // namespace
}  // namespace movement_test
