// Necromancers and unit swaps: the search claims the corpse it chooses, the
// search centre follows the caster's mirror, the health share a swap
// carries, and the limit of units a swap takes.
#include <algorithm>
#include <vector>

#include "LayerTargetQueries.h"
#include "MovementTestSupport.h"
#include "game/settings/GameSettings.h"
#include "game/skills/movement/GVSkillUnitAnimationNecromancer.h"
#include "game/units/GVUnitFactory.h"

namespace movement_test {
namespace {

class NecromancerTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        skill_test::installLayerTargetQueries(layer);
        GameSettings::getInstance()->unitsSettings["ghoul"] =
            ValueMap{{"health", Value(40)}, {"walk_type", Value(1)}};
    }
    void TearDown() override {
        GVSkillTargetQueries::install({});
        MovementTest::TearDown();
    }
    GVSkillUnitAnimationNecromancer* necromancer(Vec2 at, ValueMap extra = {}) {
        extra["key"] = "area_spawn";
        extra["range"] = 60;
        extra["targets_dead_units"] = true;
        extra["target_army"] = 1;
        extra["modifier"] = probe("raised");
        extra["spawn"] = ValueMap{{"is_unit", Value(true)}, {"type", Value("ghoul")}};
        // A body of frames lets the caster be mirrored.
        GVUnit* caster = unitAt(0, at, {Value(extra)}, ValueMap{{"animations", Value(ValueMap{})}});
        return dynamic_cast<GVSkillUnitAnimationNecromancer*>(caster->getSkillByKey("area_spawn"));
    }
    // A dead enemy on lane 0 of the path, lying in its last seconds.
    GVUnit* corpse(int node) {
        GVUnit* unit = make(ValueMap{{"health", Value(10)}, {"walk_type", Value(1)}}, 0, 0, 1,
                            level_test::nodePoint(0, node));
        unit->setPathPosition(gvDataPath{0, 0, node});
        // It walked in before it fell: out of the entrance margin.
        unit->updatePathMarginFlag();
        layer->addUnitToLayer(unit);
        unit->setHealth(0);
        unit->setRaisable(true);
        unit->setActive(true);
        return unit;
    }
    int ghouls() const {
        int count = 0;
        for (GVUnit* unit : layer->getUnitsOfArmy(0)) count += unit->getName() == "ghoul";
        return count;
    }
};

// The first caster's search claims the corpse: a second one does not start
// its cast on it, and the first raises it.
TEST_F(NecromancerTest, ASecondCasterDoesNotStartOnACorpseTheFirstFound) {
    GVUnit* body = corpse(20);
    const ValueMap ready{{"cooldown_override", Value(true)}};
    GVSkillUnitAnimationNecromancer* first = necromancer(body->getPosition() + Vec2(10, 0), ready);
    GVSkillUnitAnimationNecromancer* second = necromancer(body->getPosition() - Vec2(10, 0), ready);
    ASSERT_TRUE(first->canStart());
    EXPECT_EQ(applied.size(), 1u) << "the search marks the corpse";
    EXPECT_FALSE(second->canStart());
    EXPECT_EQ(applied.size(), 1u);
    body->retain();
    first->execAction();
    second->execAction();
    EXPECT_EQ(ghouls(), 1);
    EXPECT_TRUE(body->isRemoved());
    body->release();
}

// Two casters over a field of corpses, each casting as often as it can:
// a search claims only the corpse it chose, so between them they raise
// every corpse, each once, and leave none claimed but lying.
TEST_F(NecromancerTest, TwoCastersRaiseEveryCorpseOfAFieldOnce) {
    std::vector<GVUnit*> bodies;
    for (const int node : {18, 20, 22}) {
        bodies.push_back(corpse(node));
        bodies.back()->retain();
    }
    const ValueMap ready{{"cooldown_override", Value(true)}};
    necromancer(level_test::nodePoint(0, 20) + Vec2(0, 10), ready);
    necromancer(level_test::nodePoint(0, 20) - Vec2(0, 10), ready);
    runFor(0.5f);
    EXPECT_EQ(ghouls(), 3);
    for (GVUnit* body : bodies) {
        EXPECT_TRUE(body->isRemoved()) << "raised, at node " << body->getNodeIndex();
        EXPECT_EQ(std::count(applied.begin(), applied.end(), body), 1) << "claimed once";
        body->release();
    }
}

// A body removed with a delay stays pending until the scene takes it away
// a second later; removing it at once meanwhile takes it at once.
TEST_F(NecromancerTest, ADelayedRemovalIsPendingUntilTheBodyGoes) {
    for (const bool takenAtOnce : {false, true}) {
        SCOPED_TRACE(takenAtOnce ? "taken at once" : "taken later");
        GVUnit* body = corpse(20);
        body->retain();
        EXPECT_FALSE(body->isPendingRemoval());
        body->remove(true);
        EXPECT_TRUE(body->isPendingRemoval());
        EXPECT_NE(body->getParent(), nullptr) << "still in the scene";
        if (takenAtOnce) {
            body->remove(false);
        } else {
            runFor(0.9f);
            EXPECT_TRUE(body->isPendingRemoval());
            runFor(0.2f);
        }
        EXPECT_FALSE(body->isPendingRemoval());
        EXPECT_EQ(body->getParent(), nullptr);
        body->release();
    }
}

// A body passes the necromancer's filter while it lies in its last seconds
// and once it is hidden to be taken away; not before, not once a tower has
// claimed it, not once it is gone.
TEST_F(NecromancerTest, TheFilterTakesALyingOrHiddenBodyButNotAClaimedOrGoneOne) {
    struct Case {
        const char* name;
        void (*state)(GVUnit*);
        bool raisable;
    } cases[] = {
        {"lying in its last seconds", [](GVUnit*) {}, true},
        {"hidden, waiting to be taken away", [](GVUnit* u) { u->remove(true); }, true},
        {"hidden and claimed by a tower",
         [](GVUnit* u) {
             u->remove(true);
             u->setRaisable(false);
         },
         false},
        {"fallen, not yet in its last seconds", [](GVUnit* u) { u->setRaisable(false); }, false},
        {"taken away", [](GVUnit* u) { u->remove(false); }, false},
    };
    GVSkillUnitAnimationNecromancer* skill = necromancer(level_test::nodePoint(0, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* body = corpse(20);
        body->retain();
        c.state(body);
        EXPECT_EQ(skill->isValidTarget(body), c.raisable);
        body->remove(false);
        body->release();
    }
}

// A corpse that left the walk between the search and the raise stays.
TEST_F(NecromancerTest, ACorpseOutOfTheWalkIsNotRaised) {
    GVUnit* body = corpse(20);
    GVSkillUnitAnimationNecromancer* skill = necromancer(body->getPosition());
    ASSERT_TRUE(skill->findTargets());
    body->setWalkingAndBlocking(false);
    skill->execAction();
    EXPECT_EQ(ghouls(), 0);
    EXPECT_FALSE(body->isRemoved());
}

TEST_F(NecromancerTest, MirroredCasterSearchesOnItsLeft) {
    GVSkillUnitAnimationNecromancer* skill = necromancer(
        Vec2(160, 300), {{"range", Value(20)},
                         {"decal", Value(ValueMap{{"center_offset",
                                                   Value(ValueMap{{"x", Value(40)}, {"y", Value(0)}})}})}});
    skill->getOwner()->setFlippedX(true);
    EXPECT_EQ(skill->getSearchCentre(), Vec2(120, 300));
    GVUnit* left = corpse(15);   // x 120
    GVUnit* right = corpse(25);  // x 200
    EXPECT_TRUE(skill->isValidTarget(left));
    EXPECT_FALSE(skill->isValidTarget(right));
}

TEST(SwapUnitHealthTest, CarriesTheShareRoundedUp) {
    struct Case {
        int health, maximum, newMaximum, expected;
    } cases[] = {{30, 100, 250, 75}, {1, 3, 10, 4}, {100, 100, 40, 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(GVSkillUnitAnimationSwapUnit::carriedHealth(c.health, c.maximum, c.newMaximum),
                  c.expected)
            << c.health << "/" << c.maximum << " into " << c.newMaximum;
    }
}

TEST_F(NecromancerTest, SwapTakesTheFirstUnitsUpToItsLimit) {
    GameSettings* settings = GameSettings::getInstance();
    settings->unitsSettings["imp"] = ValueMap{{"health", Value(100)}, {"walk_type", Value(0)}};
    settings->unitsSettings["brute"] = ValueMap{{"health", Value(250)}, {"walk_type", Value(0)}};
    std::vector<GVUnit*> imps;
    for (int i = 0; i < 5; ++i) {
        GVUnit* imp = GVUnitFactory::getInstance()->createUnit("imp", nullptr, 0, 0, 0, 1,
                                                              Vec2(200 + 10 * i, 300));
        imp->setActive(true);  // in play, past its entrance
        layer->addUnitToLayer(imp);
        imps.push_back(imp);
    }
    imps[0]->setHealth(30);
    GVUnit* caster = unitAt(1, Vec2(220, 300),
                            {Value(ValueMap{{"key", Value("transform_unit")},
                                            {"unit_to_swap", Value("imp")},
                                            {"new_unit", Value("brute")},
                                            {"range", Value(200)},
                                            {"max_units", Value(2)},
                                            {"cooldown_override", Value(true)}})});
    auto* swap = dynamic_cast<GVSkillUnitAnimationSwapUnit*>(caster->getSkillByKey("transform_unit"));
    ASSERT_NE(swap, nullptr);
    ASSERT_TRUE(swap->canStart());
    std::vector<GVUnit*> offered;
    for (GVUnit* unit : layer->getUnitsOfArmy(0)) offered.push_back(unit);
    for (GVUnit* imp : imps) imp->retain();
    swap->execAction();
    EXPECT_TRUE(offered[0]->isRemoved());
    EXPECT_TRUE(offered[1]->isRemoved());
    for (size_t i = 2; i < offered.size(); ++i) EXPECT_FALSE(offered[i]->isRemoved()) << i;
    int brutes = 0;
    for (GVUnit* unit : layer->getUnitsOfArmy(0)) brutes += unit->getName() == "brute";
    EXPECT_EQ(brutes, 2);
    for (GVUnit* imp : imps) imp->release();
}

}  // namespace
}  // namespace movement_test
