// Moving to a unit: where the target is searched along the path, and when
// the move ends with and without waiting for the target.
#include "AnimatedMovementSupport.h"
#include "game/skills/movement/GVSkillUnitMoveToUnit.h"

namespace movement_test {
namespace {

using level_test::nodePoint;

// Each test stands one enemy with a "move_to_unit" skill at node 20 of the path and one soldier
// near it, then asks canStart() whether the search finds that soldier. The search centre is read,
// and start() called, only after canStart() has returned true. The two tests that run the move
// step the clock and watch the owner's active skill, which stays set through the landing animation
// or the wait.
class MoveToUnitTest : public AnimatedMovementTest {
protected:
    // An enemy on the path at node 20 walking in `direction`.
    GVUnit* chaser(ValueMap extra, int direction = 0, ValueMap unit = {}) {
        // The keys set here replace whatever the caller passed under the same names, so `extra`
        // and `unit` can only add other settings, such as "animations".
        extra["key"] = "move_to_unit";
        extra["cooldown_override"] = true;
        unit["speed"] = 30;
        unit["health"] = 100;
        unit["skills"] = ValueVector{Value(extra)};
        GVUnit* made = make(unit, 0, direction, 1, nodePoint(0, 20));
        // The path position names the same node as the point the unit was made at; the offsets of
        // the search are counted from that node.
        made->setPathPosition(gvDataPath{0, 0, 20});
        layer->addUnitToLayer(made);
        return made;
    }
    GVUnit* soldierAt(int node) {
        return unitAt(1, nodePoint(0, node), {}, ValueMap{{"health", Value(100)}});
    }
    static GVSkillUnitMoveToUnit* moveOf(GVUnit* unit) {
        return skillOf<GVSkillUnitMoveToUnit>(unit, "move_to_unit");
    }
    // The single offset of 3 puts the search centre at node 23 for a chaser at node 20, which is
    // where both jump tests stand their soldier.
    static ValueMap jump() {
        return ValueMap{{"range_center_offset_nodes", Value(ValueVector{Value(3)})},
                        {"range", Value(20)},
                        {"parabole", Value(ValueMap{{"t1", Value(10)}, {"step", Value(60)}})}};
    }
};

TEST_F(MoveToUnitTest, OffsetsAccumulateAheadOrBehindByWalkDirection) {
    struct Case {
        int direction;
        int soldierNode;
        int foundAt;  // -1: no target
    } cases[] = {{0, 23, 23}, {0, 25, 25}, {0, 21, -1}, {1, 17, 17}, {1, 15, 15}, {1, 25, -1}};
    // The offsets 3 and 2 add up: direction 0 searches at 20 + 3 = 23 and then 23 + 2 = 25,
    // direction 1 at 17 and 15. A soldier at node 21 is missed because it stands two nodes from
    // the nearest centre, farther than the range of 10.
    for (const Case& c : cases) {
        GVUnit* soldier = soldierAt(c.soldierNode);
        GVUnit* unit = chaser({{"range_center_offset_nodes", Value(ValueVector{Value(3), Value(2)})},
                               {"range", Value(10)}},
                              c.direction);
        const bool found = moveOf(unit)->canStart();
        EXPECT_EQ(found, c.foundAt >= 0) << c.direction << " " << c.soldierNode;
        if (found) { EXPECT_EQ(moveOf(unit)->getRangeCenter(), nodePoint(0, c.foundAt)); }
        // Both units leave the stage, or the next case's search could find this soldier.
        unit->remove(false);
        soldier->remove(false);
    }
}

TEST_F(MoveToUnitTest, WithoutWaitingItEndsAfterTheArrivalAnimation) {
    soldierAt(23);
    ValueMap record = jump();
    record["animation_loop_out"] = "landing";
    GVUnit* unit = chaser(record, 0, ValueMap{{"animations", animations({{"landing", 0.5f}})}});
    ASSERT_TRUE(moveOf(unit)->canStart());
    moveOf(unit)->start();
    // At 0.3 s the jump is over but the 0.5 s landing is not. The further 0.4 s below brings the
    // total to 0.7 s, past the end of both.
    runFor(0.3f);
    EXPECT_FALSE(moveOf(unit)->isMoving()) << "landed after ten clock steps";
    EXPECT_EQ(unit->getActiveSkill(), moveOf(unit)) << "still landing";
    runFor(0.4f);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
}

TEST_F(MoveToUnitTest, WaitingEndsOnTheStepAfterTheTargetDies) {
    GVUnit* soldier = soldierAt(23);
    ValueMap record = jump();
    record["wait_to_finish"] = true;
    GVUnit* unit = chaser(record);
    ASSERT_TRUE(moveOf(unit)->canStart());
    moveOf(unit)->start();
    // Without "wait_to_finish" the move would be long over after a second, so a skill still active
    // here is held by the wait alone.
    runFor(1.0f);
    EXPECT_TRUE(moveOf(unit)->isWaiting());
    EXPECT_EQ(unit->getActiveSkill(), moveOf(unit));
    // The damage far exceeds the soldier's 100 health, and the single step after it leaves the
    // wait no more time to notice the death.
    soldier->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    steps(1);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    EXPECT_FALSE(moveOf(unit)->isWaiting());
}

}  // namespace
}  // namespace movement_test
