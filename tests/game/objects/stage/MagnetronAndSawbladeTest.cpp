/*
 * Tests two objects that act on enemies along a straight path: a stone that drags enemies into its
 * slots, and a blade that rolls to a spot and cuts whoever is near while it spins. Nodes lie 8
 * points apart at y = 300, so a node number times 8 gives its x, and the expected values below
 * rest on that. Most tests use enemies of speed 0, so that any movement comes from the stone. The
 * tables run several setups in one test and therefore clear the stage after each row.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "WeatherTestSupport.h"
#include "game/objects/stage/COLumberjackSawblade.h"
#include "game/objects/stage/COMagnetronStone.h"
#include "game/units/GVTarget.h"

namespace {

using namespace weather_test;

// Enemies that stay on their node of the 120-node path (speed 0).
class ThrownObjectTest : public WeatherTest {
protected:
    static constexpr int kCentre = 60;  // x = 480

    // Overrides any speed the caller gives but keeps the other fields, such as a higher health.
    GVUnit* still(int node, ValueMap record = {}) {
        record["speed"] = 0.0f;
        return enemyOnNode(node, std::move(record));
    }
};

class MagnetronStoneTest : public ThrownObjectTest {
protected:
    // The stone at node 60 with slots at the given offsets, handed the
    // enemies as targets and told to attract them.
    COMagnetronStone* stone(const std::vector<Vec2>& slots, const std::vector<GVUnit*>& enemies) {
        ValueVector slotList;
        // Slot offsets are relative to the stone: (-20, 0) is x = 460 with the stone at 480.
        for (const Vec2& slot : slots) slotList.emplace_back(level_test::point(slot));
        auto* object =
            dynamic_cast<COMagnetronStone*>(place(ValueMap{{"key", Value("magnetron_stone")},
                                                           {"duration", Value(10.0f)},
                                                           {"slots_pos", Value(slotList)},
                                                           {"modifier", probe()}},
                                                  level_test::nodePoint(0, kCentre)));
        // The null goes back to the caller instead of being used for the targets.
        if (object == nullptr) return nullptr;
        for (GVUnit* enemy : enemies)
            object->addAttractionTarget(GVTarget::createWithObject(enemy));
        // The targets have to be handed over before this call. Calling it here starts the pull at
        // once instead of waiting for the stone's own timing.
        object->attractTargets();
        return object;
    }
    // Both conditions must hold, so an enemy stops counting as frozen as soon as either its
    // activity or its skills come back.
    static bool frozen(GVUnit* unit) { return !unit->isActive() && !unit->canUseSkills(); }
};

TEST_F(MagnetronStoneTest, NearestPairsAreServedFirst) {
    struct Case {
        const char* name;
        std::vector<Vec2> slots;
        std::vector<int> nodes;
        std::set<int> pulled;  // indices into nodes
    };
    // In the first row the slots are at x = 460 and 500. The enemies at nodes 58 and 63 stand at
    // 464 and 504, 4 points from a slot each, and take both. In the second row a slot is left over
    // and both enemies are pulled. Without slots nobody is.
    const Case cases[] = {
        {"2 slots, 5 enemies", {Vec2(-20, 0), Vec2(20, 0)}, {50, 55, 58, 63, 70}, {2, 3}},
        {"3 slots, 2 enemies", {Vec2(-20, 0), Vec2(20, 0), Vec2(60, 0)}, {57, 59}, {0, 1}},
        {"no slots", {}, {58, 63}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GVUnit*> enemies;
        for (int node : c.nodes) enemies.push_back(still(node));
        run(1.0f / 60.0f);
        COMagnetronStone* object = stone(c.slots, enemies);
        ASSERT_NE(object, nullptr);
        for (size_t i = 0; i < enemies.size(); ++i) {
            // No frame has run since the pull began, so the freezing has to happen inside
            // attractTargets.
            EXPECT_EQ(frozen(enemies[i]), c.pulled.count(static_cast<int>(i)) == 1) << i;
        }
        // Longer than a pull, so the enemies that were dragged are free again by now.
        run(0.7f);
        for (GVUnit* enemy : enemies) {
            EXPECT_FALSE(frozen(enemy));
            // Enemies left on the path would still be there when the next row sets up its own.
            layer->removeUnit(enemy);
        }
        object->removeFromParent();
    }
}

TEST_F(MagnetronStoneTest, APulledEnemyWalksOnFromTheSlotWithTheModifier) {
    GVUnit* enemy = still(50);
    GVUnit* other = still(75);
    run(1.0f / 60.0f);
    // The slots are at x = 440 and 520. The enemy at node 50 starts at 400 and is drawn 40 points,
    // the one at node 75 starts at 600 and is drawn 80.
    COMagnetronStone* object = stone({Vec2(-40, 0), Vec2(40, 0)}, {enemy, other});
    ASSERT_TRUE(frozen(enemy));
    // The checks at 0.6 and 0.65 s bracket the end of the pull; the modifier comes with the
    // release, not with the start.
    run(0.6f);
    EXPECT_TRUE(frozen(enemy)) << "the pull lasts 0.632 s";
    EXPECT_EQ(timesApplied(enemy), 0);
    run(0.05f);
    EXPECT_FALSE(frozen(enemy));
    EXPECT_EQ(timesApplied(enemy), 1);
    EXPECT_NEAR(enemy->getPosition().x, 440.0f, 1.0f);
    // Node times 8 turns the path position back into x. The slot at 440 matches node 55, while
    // node 50 would give 400, which is 40 off and outside the tolerance of 25.
    EXPECT_NEAR(8.0f * static_cast<float>(enemy->getPathPosition(false, 0).node), 440.0f, 25.0f)
        << "it rejoins its path beside its slot, not where it was (node 50)";
    EXPECT_EQ(timesApplied(other), 1);
    EXPECT_TRUE(object->getTargets().empty());
}

TEST_F(MagnetronStoneTest, AStoneRemovedDuringAPullLetsItsEnemiesGo) {
    GVUnit* enemy = still(50);
    run(1.0f / 60.0f);
    COMagnetronStone* object = stone({Vec2(-40, 0)}, {enemy});
    // About a third of the way through the pull, so the enemy is still being dragged when the
    // stone goes.
    run(0.2f);
    ASSERT_TRUE(frozen(enemy));
    object->removeFromParentAndCleanup(true);
    EXPECT_FALSE(frozen(enemy)) << "back in play with its skills";
    EXPECT_FALSE(object->isPulling());
    EXPECT_TRUE(object->getTargets().empty());
    const Vec2 at = enemy->getPosition();
    // One second is more than the rest of the pull would take, and the enemy has no speed of its
    // own, so any change of place would come from a drag that goes on.
    run(1.0f);
    EXPECT_EQ(enemy->getPosition(), at) << "the drag is over";
    // Accepts an early release with or without the modifier, but not a second application.
    EXPECT_LE(timesApplied(enemy), 1);
}

class SawbladeTest : public ThrownObjectTest {
protected:
    // A blade thrown so that its hop lands on node 60, aimed at that point:
    // it spins from about half a second on.
    COLumberjackSawblade* blade(ValueMap record) {
        record["key"] = "lumberjack_sawblade";
        // A speed of 0 counts as given and is passed on, which the test for a refused blade needs.
        if (!record.count("speed")) record["speed"] = 100;
        record.emplace("range", Value(60));
        record.emplace("tick_time", Value(0.5f));
        record.emplace("duration", Value(3.0f));
        const Vec2 centre = level_test::nodePoint(0, kCentre);
        GVTarget* aim = GVTarget::createWithPosition(centre, false);
        // The throw starts at (440, 310), 40 points to the left of its aim and 10 above it.
        return dynamic_cast<COLumberjackSawblade*>(place(record, centre + Vec2(-40, 10), aim));
    }
    // Runs until the blade has spun up: its hop and roll take 0.5 s.
    void spinUp() { run(0.55f); }
};

TEST_F(SawbladeTest, ItCutsEveryTickUntilTheSpinEndsThenLeaves) {
    // At 1 damage a cut the health works as a second counter: 1000 - 6 = 994.
    GVUnit* enemy = still(kCentre, ValueMap{{"health", Value(1000)}});
    COLumberjackSawblade* object = blade(ValueMap{{"damage", Value(1)}});
    ASSERT_NE(object, nullptr);
    spinUp();
    std::vector<int> cutFrames;
    int seen = 0;
    // Going frame by frame catches the frame in which the count changes. 240 frames are 4 s,
    // enough for the 3 s of spin and the removal after it.
    for (int frame = 1; frame <= 240; ++frame) {
        run(1.0f / 60.0f);
        if (object->getCuts() != seen) {
            seen = object->getCuts();
            cutFrames.push_back(frame);
        }
    }
    ASSERT_EQ(cutFrames.size(), 6u) << "cuts at 0.5, 1.0, ... 3.0 s of spin";
    // A tick of 0.5 s is 30 frames. Only the gaps are compared, so the exact moment the spin
    // begins does not matter.
    for (size_t i = 1; i < cutFrames.size(); ++i)
        EXPECT_NEAR(cutFrames[i] - cutFrames[i - 1], 30, 2);
    EXPECT_EQ(enemy->getHealth(), 994);
    EXPECT_TRUE(removed(object));
}

TEST_F(SawbladeTest, DamageAndTheCapOfACut) {
    struct Case {
        const char* name;
        ValueMap record;
        int lowest;
        int highest;
    };
    const ValueMap whirlwind{{"whirlwind", Value(ValueMap{{"damage_min", Value(5)},
                                                          {"damage_max", Value(9)},
                                                          {"tick_time", Value(0.5f)},
                                                          {"duration", Value(3.0f)}})}};
    // Level 2 picks the second entry of the list, 20, so both bounds are 20. In the other row the
    // whirlwind's 5 to 9 replaces the record's 50, which would be far above the upper bound.
    const Case cases[] = {
        {"per level, level 2",
         ValueMap{{"damage", Value(ValueVector{Value(10), Value(20), Value(30)})},
                  {"level", Value(2)}},
         20, 20},
        {"the stats' whirlwind wins",
         ValueMap{{"damage", Value(50)}, {"stats_data", Value(whirlwind)}}, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GVUnit*> enemies;
        // Nodes 59, 60 and 61 put all three enemies within 8 points of the centre, so the cap and
        // not the distance spares the third.
        for (int i = 0; i < 3; ++i) enemies.push_back(still(kCentre - 1 + i));
        ValueMap record = c.record;
        record["max_units"] = 2;
        COLumberjackSawblade* object = blade(record);
        spinUp();
        // One tick after the spin-up, which leaves time for a single cut.
        run(0.5f);
        ASSERT_EQ(object->getCuts(), 1);
        for (int i = 0; i < 2; ++i) {
            const int lost = 100 - enemies[static_cast<size_t>(i)]->getHealth();
            EXPECT_GE(lost, c.lowest) << i;
            EXPECT_LE(lost, c.highest) << i;
        }
        EXPECT_EQ(enemies[2]->getHealth(), 100) << "max_units 2 cuts the first two";
        // A blade left spinning could cut the enemies of the next row.
        object->removeFromParent();
        for (GVUnit* enemy : enemies) layer->removeUnit(enemy);
    }
}

TEST_F(SawbladeTest, ItRollsToWhereAWalkerWillBe) {
    GVUnit* walker = enemyOnNode(40);
    run(1.0f / 60.0f);
    const Vec2 from = level_test::nodePoint(0, 30);
    // Tick and duration are far longer than the run, so the blade only rolls and the walker is not
    // cut.
    COLumberjackSawblade* object =
        dynamic_cast<COLumberjackSawblade*>(place(ValueMap{{"key", Value("lumberjack_sawblade")},
                                                           {"speed", Value(2000)},
                                                           {"range", Value(10)},
                                                           {"tick_time", Value(10.0f)},
                                                           {"duration", Value(10.0f)}},
                                                  from, GVTarget::createWithObject(walker)));
    ASSERT_NE(object, nullptr);
    run(0.55f);
    // Read after the roll: the blade is compared with where the walker has got to, not with where
    // it was at the throw. Dividing x by 8 gives a node, with 3 nodes of tolerance.
    const gvDataPath ahead = walker->getPathPosition(false, 0);
    EXPECT_EQ(object->getPosition().y, 300.0f) << "a lane-0 node point";
    EXPECT_NEAR(object->getPosition().x / 8.0f, static_cast<float>(ahead.node), 3.0f);
}

TEST_F(SawbladeTest, NoSpeedNoBlade) {
    EXPECT_EQ(blade(ValueMap{{"speed", Value(0)}}), nullptr);
}

}  // namespace
