/*
 * Flies explosive drones toward a point or a unit and checks the blast, the flight and the
 * particle trail. Two recorders serve as the trail particle and the explosion, so the tests can
 * read where and when each was spawned, while damage shows in the health of enemies placed around.
 * Each test builds its drone through one helper, whose defaults it may override, and then runs the
 * clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaObjectTestSupport.h"
#include "game/objects/stage/COExplosiveDrone.h"
#include "game/units/GVTarget.h"

namespace {

using namespace objects_test;

class DroneTest : public AreaObjectTest {
protected:
    // A drone at `at` flying toward `target`; 10 damage in an area 100 x
    // 1.25 wide.
    COExplosiveDrone* drone(const Vec2& at, GVTarget* target, ValueMap extra = {}) {
        // emplace leaves existing keys alone, so whatever a test passes in extra wins: a
        // movement_speed of 3000 stays, and 60 applies otherwise.
        extra.emplace("key", Value("explosive_drone"));
        extra.emplace("damage_area", Value(100));
        extra.emplace("damage_area_multiplier", Value(1.25f));
        extra.emplace("damage_min", Value(10));
        extra.emplace("damage_max", Value(10));
        extra.emplace("damage_type", Value(3));
        extra.emplace("movement_speed", Value(60));
        extra.emplace("particle", Value(puffs.record()));
        ValueMap hit = booms.record();
        // A zero offset makes the recorded place of the explosion the drone's own position.
        hit["offset"] = ValueMap{{"x", Value(0)}, {"y", Value(0)}};
        hit["layer"] = "entities";
        extra.emplace("hit", Value(hit));
        // When no drone is created the cast passes the null on, which the last test relies on.
        return dynamic_cast<COExplosiveDrone*>(place(extra, at, target));
    }
    DropRecorder puffs{"drone_test_puff", clock};
    DropRecorder booms{"drone_test_boom", clock};
};

// The width is 100 x 1.25 = 125, so the blast reaches 62.5 to either side, and a whole height of
// 87 gives 43.5 up and down.
TEST_F(DroneTest, OnItsTargetItExplodesAtOnceOverA125By87Ellipse) {
    const Vec2 at(400, 300);
    struct Case {
        Vec2 offset;
        bool hit;
    };
    // On the edge and just past it; 43.6 would still be inside an ellipse
    // 87.5 high.
    const std::vector<Case> cases{{Vec2(62.5f, 0), true},  {Vec2(-62.5f, 0), true},
                                  {Vec2(0, 43.5f), true},  {Vec2(0, -43.5f), true},
                                  {Vec2(62.6f, 0), false}, {Vec2(0, 43.6f), false}};
    std::vector<GVUnit*> units;
    for (const Case& c : cases) {
        GVUnit* unit = enemyAt(at + c.offset);
        // The blast measures the unit's anchor point: put that on the spot.
        unit->setPosition(unit->getPosition() + (at + c.offset - unit->getAnchorWorldPosition()));
        units.push_back(unit);
    }
    // The target lies where the drone starts, so there is no way to fly and a single frame is
    // enough.
    COExplosiveDrone* object = drone(at, GVTarget::createWithPosition(at, false));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getExplosionRange(), 125);
    run(1.0f / 60.0f);
    EXPECT_TRUE(object->hasExploded());
    EXPECT_TRUE(removed(object));
    for (size_t i = 0; i < cases.size(); ++i) {
        // Enemies start with 100 health, and one hit of 10 leaves 90; units and cases share their
        // index.
        EXPECT_EQ(units[i]->getHealth(), cases[i].hit ? 90 : 100)
            << "offset " << cases[i].offset.x << ", " << cases[i].offset.y;
    }
    ASSERT_EQ(booms.drops.size(), 1u);
    EXPECT_EQ(booms.drops[0].at, at);
}

TEST_F(DroneTest, ATargetDyingInFlightStillGetsTheBlastAtItsLastPoint) {
    GVUnit* target = enemyAt(Vec2(300, 300));
    // The bystander shares the target's spot. The target is dead before the blast, so the damage
    // is read from this unit.
    GVUnit* bystander = enemyAt(Vec2(300, 300));
    COExplosiveDrone* object = drone(Vec2(100, 300), GVTarget::createWithObject(target));
    run(0.2f);
    ASSERT_FALSE(object->hasExploded());
    target->die(false, false, false, false);
    run(0.2f);
    EXPECT_LT(object->getDestination().distance(Vec2(300, 300)), 1.0f);
    // At 60 points a second the 200 points take about 3.3 s, and the three runs add up to 3.4 s.
    run(3.0f);
    EXPECT_TRUE(object->hasExploded());
    EXPECT_EQ(bystander->getHealth(), 90);
    ASSERT_EQ(booms.drops.size(), 1u);
    EXPECT_LT(booms.drops[0].at.distance(Vec2(300, 300)), 4.0f);
}

TEST_F(DroneTest, AFastDroneLandsOnAStillDestinationInsteadOfPassingIt) {
    COExplosiveDrone* object = drone(Vec2(100, 300), GVTarget::createWithPosition(Vec2(200, 300), false),
                                     ValueMap{{"movement_speed", Value(3000)}});
    // At this speed one frame covers about 50 points, so landing exactly on x = 200 needs the last
    // step to end at the destination.
    run(0.2f);
    EXPECT_TRUE(object->hasExploded());
    ASSERT_EQ(booms.drops.size(), 1u);
    EXPECT_EQ(booms.drops[0].at, Vec2(200, 300));
}

TEST_F(DroneTest, TheTrailStartsAfterBothDelaysThenRepeats) {
    // Speed 0 keeps the drone far from its target, so no explosion cuts the trail short.
    drone(Vec2(100, 300), GVTarget::createWithPosition(Vec2(1000, 300), false),
          ValueMap{{"init_delay_particle", Value(0.2f)}, {"delay_particle", Value(0.1f)},
                   {"movement_speed", Value(0)}});
    // The first puff is due at 0.2 + 0.1 = 0.3 s. The checks fall at 0.25, 0.35 and 0.55 s,
    // between puffs, and so expect 0, 1 and 3.
    run(0.25f);
    EXPECT_TRUE(puffs.drops.empty());
    run(0.1f);
    EXPECT_EQ(puffs.drops.size(), 1u) << "the first puff at 0.3 s";
    run(0.2f);
    EXPECT_EQ(puffs.drops.size(), 3u) << "then one every 0.1 s";
    ASSERT_FALSE(puffs.drops.empty());
    // 0.3 s at 60 frames a second is frame 18.
    EXPECT_NEAR(puffs.drops[0].frame, 18, 1);
}

TEST_F(DroneTest, WithoutATargetThereIsNoDrone) {
    // Creation itself fails here, so code that makes drones has to expect null.
    EXPECT_EQ(drone(Vec2(100, 300), nullptr), nullptr);
}

}  // namespace
