// Targeting records: point targets, followed units, named points and the
// forgotten state.
#include "UnitTestSupport.h"

#include "game/units/GVTarget.h"

namespace units_test {
namespace {

using level_test::nodePoint;

// Positions are checked against the nodes of one path, where lane 0 serves as the centre line and
// the test unit walks on lane 1, so a mix-up of the two shows.
class GVTargetTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({level_test::pathRecord(40, level_test::zone(0, 0))});
    }
    // An enemy walking lane 1 from node 5, hit point 12 above its feet.
    GVUnit* walkingEnemy(ValueMap extra = {}) {
        // These keys are written over whatever `extra` brings, so a caller can add settings such
        // as "flying" but not change the ones the tests count on.
        extra["speed"] = 40;
        extra["health"] = 10;
        extra["hit_position"] = ValueMap{{"x", Value(0)}, {"y", Value(12)}};
        extra["modifier_position"] = ValueMap{{"x", Value(3)}, {"y", Value(4)}};
        GVUnit* unit = make(extra, 0, 0, 1, nodePoint(1, 5));
        // Names path 0, lane 1, node 5, which must agree with the position passed to make(). It is
        // set before walking resumes, so that the unit goes on from that node.
        unit->setPathPosition(gvDataPath{0, 1, 5});
        layer->addChild(unit);
        unit->resumeWalking();
        return unit;
    }
};

// With no unit to follow, every position, predicted ones included, is the given point. Heights and
// army are zero, path positions are default ones, and an update changes nothing.
TEST_F(GVTargetTest, PointTargetAnswersItsPointEverywhere) {
    GVTarget* target = GVTarget::createWithPosition(Vec2(120, 80), false);
    ASSERT_NE(target, nullptr);
    for (const Vec2& point :
         {target->getHitPosition(), target->getPosition(), target->getCachedPredictedPosition(),
          target->getPathCenterPosition(), target->getPredictedPathCenterPosition(),
          target->getFirstPosition(), target->getModifierPosition(),
          target->getPredictedPosition(6.0f)}) {
        EXPECT_EQ(point, Vec2(120, 80));
    }
    EXPECT_EQ(target->getArmy(), 0);
    EXPECT_EQ(target->getHitHeight(), 0.0f);
    EXPECT_EQ(target->getHeight(), 0.0f);
    EXPECT_EQ(target->getPathPosition(), gvDataPath{});
    EXPECT_EQ(target->getCachedPredictedPathPosition(), gvDataPath{});
    EXPECT_EQ(target->getPredictedPathPosition(), gvDataPath{});
    EXPECT_EQ(target->getObject(), nullptr);
    // Alive refers to a followed unit, so a point target answers false although it remains usable.
    EXPECT_FALSE(target->isTargetAlive());
    EXPECT_FALSE(target->isFlying());
    target->update(0.7f);
    EXPECT_EQ(target->getPosition(), Vec2(120, 80));
}

// Checks the values taken at creation, before any update has run.
TEST_F(GVTargetTest, FollowedUnitSnapshot) {
    GVUnit* unit = walkingEnemy();
    GVTarget* target = GVTarget::createWithObject(unit);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getObject(), unit);
    EXPECT_TRUE(target->isTargetAlive());
    EXPECT_EQ(target->getPosition(), nodePoint(1, 5));
    EXPECT_EQ(target->getHitPosition(), nodePoint(1, 5) + Vec2(0, 12));
    EXPECT_EQ(target->getHitHeight(), 12.0f);
    EXPECT_EQ(target->getFirstPosition(), nodePoint(1, 5));
    // The cached prediction is three nodes ahead on the unit's own lane: node 5 becomes node 8.
    EXPECT_EQ(target->getCachedPredictedPosition(), nodePoint(1, 8));
    // The centre variants keep the node but switch to lane 0.
    EXPECT_EQ(target->getPathCenterPosition(), nodePoint(0, 5));
    EXPECT_EQ(target->getPredictedPathCenterPosition(), nodePoint(0, 8));
    EXPECT_EQ(target->getPathPosition(), (gvDataPath{0, 1, 5}));
    EXPECT_EQ(target->getCachedPredictedPathPosition(), (gvDataPath{0, 1, 8}));
    // Unlike the cached one above, this prediction answers with lane 0, so the two are not
    // interchangeable.
    EXPECT_EQ(target->getPredictedPathPosition(), (gvDataPath{0, 0, 8}));
    EXPECT_EQ(target->getModifierPosition(), nodePoint(1, 5) + Vec2(3, 4));
    EXPECT_EQ(target->getArmy(), 0);
}

TEST_F(GVTargetTest, PositionsByName) {
    GVTarget* target = GVTarget::createWithObject(walkingEnemy());
    // Gives the first position a value that no other entry shares; otherwise "average" could not
    // be told from "floor", as both start at node 5.
    target->setFirstPosition(Vec2(1, 2));
    const std::pair<const char*, Vec2> cases[] = {
        {"floor", target->getPosition()},
        {"hit", target->getHitPosition()},
        {"center", target->getPathCenterPosition()},
        {"average", Vec2(1, 2)},
        {"node_floor", target->getCachedPredictedPosition()},
        {"node_floor_center", target->getPredictedPathCenterPosition()},
        {"modifier", target->getModifierPosition()},
        {"", target->getPosition()},
        {"anything", target->getPosition()},
    };
    // A name that is not known, such as "anything", falls back to the floor position instead of
    // failing.
    for (const auto& [name, point] : cases) {
        EXPECT_EQ(target->getPositionByName(name), point) << '"' << name << '"';
    }
}

// After 30 steps the unit has moved on, and update() fetches its new position. The first position
// stays at node 5, where the record was made.
TEST_F(GVTargetTest, UpdateFollowsTheUnitAndKeepsTheFirstPosition) {
    GVUnit* unit = walkingEnemy();
    GVTarget* target = GVTarget::createWithObject(unit);
    steps(30);
    target->update(0.7f);
    EXPECT_EQ(target->getPosition(), unit->getPosition());
    EXPECT_EQ(target->getFirstPosition(), nodePoint(1, 5));
}

// Clearing works only for the unit that the record follows; a call with another unit is ignored.
// Afterwards the record no longer moves, even though the unit itself walks on.
TEST_F(GVTargetTest, ForgottenRecordKeepsItsLastSnapshot) {
    GVUnit* unit = walkingEnemy();
    GVUnit* other = walkingEnemy();
    GVTarget* target = GVTarget::createWithObject(unit);
    const Vec2 last = target->getPosition();
    target->clearIfObject(other);
    EXPECT_EQ(target->getObject(), unit);
    target->clearIfObject(unit);
    EXPECT_EQ(target->getObject(), nullptr);
    EXPECT_FALSE(target->isTargetAlive());
    steps(30);
    target->update(0.7f);
    EXPECT_EQ(target->getPosition(), last);
    // Without a unit there is nothing to extrapolate from, so predictions return the last known
    // position and path position, here node 5 on lane 1.
    EXPECT_EQ(target->getPredictedPosition(6.0f), last);
    EXPECT_EQ(target->getPredictedPathPosition(), (gvDataPath{0, 1, 5}));
}

TEST_F(GVTargetTest, UnitLeavingTheGameForgetsEveryRecordThatFollowsIt) {
    GVUnit* unit = walkingEnemy();
    GVTarget* target = GVTarget::createWithObject(unit);
    // The record has to outlive the drain below, which would otherwise release it along with the
    // pool.
    target->retain();
    const Vec2 last = target->getPosition();
    // Nobody calls clearIfObject here; leaving the game must by itself clear the record's pointer,
    // or it would dangle once the unit is freed.
    unit->remove(false);
    drain();
    EXPECT_EQ(target->getObject(), nullptr);
    target->update(0.7f);
    EXPECT_EQ(target->getPosition(), last);
    target->release();
}

TEST_F(GVTargetTest, DeactivatedUnitIsNotAlive) {
    GVUnit* unit = walkingEnemy();
    GVTarget* target = GVTarget::createWithObject(unit);
    // The unit keeps its health and stays in the layer; being inactive is enough to make it count
    // as not alive.
    unit->setActive(false);
    EXPECT_FALSE(target->isTargetAlive());
}

TEST_F(GVTargetTest, FlyingFlagIsTakenAtCreationOnly) {
    GVUnit* unit = walkingEnemy({{"flying", Value(true)}});
    GVTarget* target = GVTarget::createWithObject(unit);
    EXPECT_TRUE(target->isFlying());
    target->update(0.7f);
    EXPECT_TRUE(target->isFlying());
}

// A first position of zero is treated as not taken yet. A record made for a unit at (0, 0)
// therefore picks up (10, 20) at the next update, and from then on it would be kept.
TEST_F(GVTargetTest, UnitAtTheOriginHasItsFirstPositionTakenAgainLater) {
    GVUnit* unit = make(ValueMap{{"walk_type", Value(0)}}, 0, 0, 1, Vec2::ZERO);
    GVTarget* target = GVTarget::createWithObject(unit);
    EXPECT_EQ(target->getFirstPosition(), Vec2::ZERO);
    unit->setPosition(Vec2(10, 20));
    target->update(0.7f);
    EXPECT_EQ(target->getFirstPosition(), Vec2(10, 20));
}

// One record can be initialised again in either direction. The first position (120, 80) is not
// zero, so following a unit does not replace it, while the current position moves to the unit.
TEST_F(GVTargetTest, PointTargetTurnedIntoAFollowerKeepsItsPointAsFirstPosition) {
    GVTarget* target = GVTarget::createWithPosition(Vec2(120, 80), false);
    GVUnit* unit = walkingEnemy();
    ASSERT_TRUE(target->initWithObject(unit));
    EXPECT_EQ(target->getObject(), unit);
    EXPECT_EQ(target->getFirstPosition(), Vec2(120, 80));
    EXPECT_EQ(target->getPosition(), nodePoint(1, 5));
    // Going back to a point drops the unit, resets the path position and takes the flying flag
    // from the argument.
    ASSERT_TRUE(target->initWithPosition(Vec2(7, 7), true));
    EXPECT_EQ(target->getObject(), nullptr);
    EXPECT_TRUE(target->isFlying());
    EXPECT_EQ(target->getPathPosition(), gvDataPath{});
}

}  // namespace
}  // namespace units_test
