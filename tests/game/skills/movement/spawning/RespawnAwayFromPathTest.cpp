// The walk back to the path of a unit placed beside it: out of play until
// it is close, and always back in play when the walk ends.
#include "MovementTestSupport.h"
#include "game/level/PathAndLane.h"
#include "game/settings/GameSettings.h"
#include "game/skills/movement/spawning/GVSkillUnitRespawnAwayFromPath.h"

namespace movement_test {
namespace {

// Puts a walking unit beside lane 0 and steps the game until its walk back ends, watching whether
// it is in play on the way. The fixture builds the unit from the test's extra skill keys and
// fetches the skill object again, so that a test can start it, block it or compare it with the
// active skill. A walk counts as over once the active skill is no longer that object, and the unit
// must then be active. One test starts no skill by hand: there, placing or transforming the unit
// has to do it.
class RespawnAwayFromPathTest : public MovementTest {
protected:
    // An enemy of path 0 at node 10, placed `away` units above its lane.
    GVUnit* placedAway(float away, ValueMap skill = {}) {
        // The map is the caller's copy, so a test passes just its extra keys and the skill's own
        // key is filled in here.
        skill["key"] = "respawn_away_from_path";
        ValueMap record{{"health", Value(100)},
                        {"speed", Value(60.0f)},
                        {"skills", Value(ValueVector{Value(skill)})}};
        const Vec2 node = level_test::nodePoint(0, 10);
        GVUnit* unit = make(record, 0, 0, 1, Vec2(node.x, node.y + away));
        // Only the path index goes to node 10; the unit itself stays `away` units off the lane,
        // and that gap is what the walk has to close.
        unit->setPathPosition(gvDataPath{0, 0, 10});
        layer->addUnitToLayer(unit);
        return unit;
    }
    static GVSkillUnitRespawnAwayFromPath* skillOf(GVUnit* unit) {
        return dynamic_cast<GVSkillUnitRespawnAwayFromPath*>(
            unit->getSkillByKey("respawn_away_from_path"));
    }
    static float distanceToNode(GVUnit* unit) {
        return unit->getPosition().distance(unit->getCenterLanePosition(false, 0.0f));
    }
};

TEST_F(RespawnAwayFromPathTest, UntargetableUntilWithinFortyOfItsNode) {
    GVUnit* unit = placedAway(100.0f);
    GVSkillUnitRespawnAwayFromPath* skill = skillOf(unit);
    ASSERT_NE(skill, nullptr);
    unit->startOrQueueSkill(skill);
    EXPECT_FALSE(unit->isActive());
    bool sawClose = false;
    // The step limit turns a walk that never ends into a failed expectation below instead of an
    // endless loop.
    for (int step = 0; step < 300 && unit->getActiveSkill() == skill; ++step) {
        runFor(GVGameplayScene::FIXED_STEP);
        // The limit is exclusive: at exactly 40 the unit must still be out of play, at 39.9 it
        // must be back.
        if (distanceToNode(unit) >= 40.0f) {
            EXPECT_FALSE(unit->isActive()) << distanceToNode(unit);
        } else {
            sawClose = true;
            EXPECT_TRUE(unit->isActive()) << distanceToNode(unit);
        }
    }
    // Without this, a walk cut short while still far away would pass with the near branch never
    // tried.
    EXPECT_TRUE(sawClose);
    EXPECT_EQ(unit->getActiveSkill(), nullptr) << "arrived";
    EXPECT_TRUE(unit->isActive());
}

TEST_F(RespawnAwayFromPathTest, EveryEndOfTheWalkPutsTheUnitBackInPlay) {
    struct Case {
        const char* name;
        bool checkProximity;
        bool blocked;
    } cases[] = {
        {"arrival without the proximity check", false, false},
        {"blocked while still far", true, true},
    };
    for (const Case& c : cases) {
        GVUnit* unit = placedAway(100.0f, {{"check_proximity", Value(c.checkProximity)}});
        GVSkillUnitRespawnAwayFromPath* skill = skillOf(unit);
        unit->startOrQueueSkill(skill);
        // At speed 60 the unit has covered about 12 of its 100 units, so it is still far outside
        // the 40 limit in both cases.
        runFor(0.2f);
        EXPECT_FALSE(unit->isActive()) << c.name;
        if (c.blocked) {
            // No step runs between this call and the checks below, so blocking must end the walk
            // and restore the unit at once.
            EXPECT_TRUE(skill->onBlocked());
        } else {
            // Three seconds at speed 60 allow 180 units, well over the 100 to walk.
            runFor(3.0f);
        }
        EXPECT_EQ(unit->getActiveSkill(), nullptr) << c.name;
        EXPECT_TRUE(unit->isActive()) << c.name;
    }
}

// Both ways of putting a unit down off its path start the skill the unit
// registered.
TEST_F(RespawnAwayFromPathTest, PlacingBesideThePathOrTransformingStartsTheWalkBack) {
    const ValueMap walkBack{{"key", Value("respawn_away_from_path")}};
    // Both routes below build a unit from a type name, so the skill has to come from the settings
    // instead of a record.
    GameSettings::getInstance()->unitsSettings["walker"] =
        Value(ValueMap{{"health", Value(100)},
                       {"speed", Value(60.0f)},
                       {"skills", Value(ValueVector{Value(walkBack)})}});
    const Vec2 node = level_test::nodePoint(0, 10);

    GVUnit* placed =
        layer->spawnUnitAt("walker", packPathAndLane(0, 0), 10, 0, 0, node.x, node.y + 100.0f);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->getReturnToPathSkill(), nullptr);
    EXPECT_EQ(placed->getActiveSkill(), placed->getReturnToPathSkill());
    EXPECT_FALSE(placed->isActive());

    GVUnit* before = placedAway(100.0f);
    GVUnit* after = before->transformInto("walker", nullptr, false, false);
    ASSERT_NE(after, nullptr);
    layer->addUnitToLayer(after);
    EXPECT_EQ(after->getActiveSkill(), after->getReturnToPathSkill());
    EXPECT_FALSE(after->isActive());
    runFor(3.0f);
    EXPECT_EQ(after->getActiveSkill(), nullptr) << "back on its path";
    EXPECT_TRUE(after->isActive());
}

TEST_F(RespawnAwayFromPathTest, WalkPrefixHoldsUntilTheWalkEnds) {
    // Thirty units is already inside the 40 limit, and the prefix is expected before the skill has
    // even started.
    GVUnit* unit = placedAway(30.0f, {{"anim_walk_prefix", Value("back_")}});
    EXPECT_EQ(unit->getAnimationPrefix(), "back_");
    unit->startOrQueueSkill(skillOf(unit));
    runFor(2.0f);
    EXPECT_EQ(unit->getAnimationPrefix(), "");
}

}  // namespace
}  // namespace movement_test
