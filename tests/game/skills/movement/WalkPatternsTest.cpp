// Walking patterns: a free walker led along the path off either end, and a
// unit pacing between its place and a point beside it.
#include <cmath>

#include "MovementTestSupport.h"
#include "game/level/GVPath.h"
#include "game/level/GVPathSegment.h"
#include "game/skills/movement/GVSkillUnitWalkPatterns.h"

namespace movement_test {
namespace {

using level_test::nodePoint;

class WalkPatternsTest : public MovementTest {
protected:
    // A free-walking unit of army 1 standing at `at` with the skill.
    GVUnit* freeUnit(const Vec2& at, ValueMap skill) {
        skill["cooldown_override"] = true;
        return unitAt(1, at, {Value(skill)},
                      ValueMap{{"speed", Value(120)}, {"health", Value(100)}, {"move_type", Value(ValueMap{})}});
    }
    // Steps until the unit leaves the stage; the last node it stood on.
    int walkOff(GVUnit* unit) {
        unit->retain();
        int lastNode = -1;
        for (int i = 0; i < 60 * 30 && !unit->isRemoved(); ++i) {
            steps(1);
            for (int node = 0; node < 40; ++node) {
                if (unit->getPosition().distance(nodePoint(0, node)) < 0.5f) lastNode = node;
            }
        }
        EXPECT_TRUE(unit->isRemoved());
        unit->release();
        return lastNode;
    }
};

TEST_F(WalkPatternsTest, PathWalkerLeavesAtTheEndItWalksTowards) {
    // The walk picks up the path five nodes on from where it stands; the
    // starts keep that node clear of the ten protected nodes at either end.
    struct Case {
        const char* name;
        int startNode;
        bool backwards;
        int lastNode;  // the last node seen before the step that walks off
    } cases[] = {// A free walker stands on each node it reaches, the lane's end too.
                 {"forward", 20, false, 39},
                 {"backwards", 16, true, 1},
                 // The node five on is protected: the walk picks up where it stands.
                 {"forward, pick-up protected", 26, false, 39},
                 {"backwards, pick-up protected", 12, true, 1}};
    for (const Case& c : cases) {
        GVUnit* unit = freeUnit(nodePoint(0, c.startNode),
                                {{"key", Value("walk_over_path")}, {"backwards", Value(c.backwards)}});
        auto* skill = skillOf<GVSkillUnitWalkOverPath>(unit, "walk_over_path");
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(walkOff(unit), c.lastNode) << c.name;
    }
}

// A secondary path is walked like any other, to the lane's end.
TEST_F(WalkPatternsTest, PathWalkerTakesASecondaryPath) {
    auto path = layer->getPath(0);
    ASSERT_NE(path, nullptr);
    path->setSecondary(true);
    GVUnit* unit = freeUnit(nodePoint(0, 20), {{"key", Value("walk_over_path")}});
    EXPECT_EQ(walkOff(unit), 39);
    path->setSecondary(false);
}

// Each step along the path puts the walker on it, so the stretches of
// path that act on whoever walks them act on the walker too.
TEST_F(WalkPatternsTest, PathWalkerEntersThePathSegmentsItWalks) {
    layer->getPathSegmentController().addSegment(ValueMap{{"path", Value(0)},
                                                          {"start", Value(24)},
                                                          {"end", Value(26)},
                                                          {"is_ilegal", Value(false)},
                                                          {"modifier", Value(probe("mud"))}});
    const GVPathSegment& segment = layer->getPathSegmentController().getSegments().front();
    GVUnit* unit = freeUnit(nodePoint(0, 15), {{"key", Value("walk_over_path")}});
    auto* skill = skillOf<GVSkillUnitWalkOverPath>(unit, "walk_over_path");
    ASSERT_NE(skill, nullptr);
    bool listedInside = false;
    for (int i = 0; i < 60 * 20 && unit->getNodeIndex() <= 26; ++i) {
        steps(1);
        if (unit->getPathIndex() < 0) continue;  // not yet on its way
        EXPECT_EQ(unit->getPathIndex(), 0);
        EXPECT_EQ(unit->getNodeIndex(), skill->getNodeIndex());
        const bool inside = unit->getNodeIndex() >= 24 && unit->getNodeIndex() <= 26;
        if (inside) listedInside = listedInside || segment.getUnitCount() == 1;
        if (unit->getNodeIndex() < 24) {
            EXPECT_EQ(segment.getUnitCount(), 0u);
        }
    }
    EXPECT_TRUE(listedInside) << "the stretch counts the walker on it";
    steps(2);
    EXPECT_EQ(segment.getUnitCount(), 0u) << "and lets it go past its end";
}

TEST_F(WalkPatternsTest, SideToSidePacesFromWhereItStands) {
    GVUnit* unit = freeUnit(Vec2(100, 200), {{"key", Value("walk_side_to_side")},
                                             {"move_vector", Value(ValueMap{{"x", Value(30)}, {"y", Value(0)}})},
                                             {"cooldown", Value(0.5f)}});
    auto* skill = skillOf<GVSkillUnitWalkSideToSide>(unit, "walk_side_to_side");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getMoveVector(), Vec2(30, 0)) << "no random spread asked for";
    const float side = skill->isTowardsMinus() ? -30.0f : 30.0f;
    std::vector<float> stops;
    for (int i = 0; i < 60 * 4; ++i) {
        steps(1);
        if (!unit->isMoving() && (stops.empty() || std::abs(stops.back() - unit->getPositionX()) > 5.0f)) {
            stops.push_back(unit->getPositionX());
        }
    }
    ASSERT_GE(stops.size(), 3u);
    EXPECT_NEAR(stops[0], 100.0f + side, 2.5f);
    EXPECT_NEAR(stops[1], 100.0f, 2.5f);
    EXPECT_NEAR(stops[2], 100.0f + side, 2.5f);
}

}  // namespace
}  // namespace movement_test
