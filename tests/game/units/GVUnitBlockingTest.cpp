// Melee blocking: the claim, the main partner and side slots, the block
// range, the fight start and what happens when a blocker is lost.
#include <vector>

#include "UnitTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "tests/support/LargestAllocation.h"

namespace units_test {
namespace {

using level_test::nodePoint;
using level_test::pathRecord;

// The fixture loads one path. Enemies and soldiers differ in the second argument given to make, 0
// against 1, and in that the enemy helper also ties its unit to a path node.
class GVUnitBlockingTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({pathRecord(60)});
    }
    // An enemy on lane 0 at `node`, standing (it walks once resumed).
    GVUnit* enemy(int node, ValueMap record = {}) {
        // Health and speed are written after the caller's record arrives, so a test can add other
        // keys but its own values for these two are overwritten.
        record["health"] = 100;
        record["speed"] = 30;
        GVUnit* unit = make(std::move(record), 0, 0, 1, nodePoint(0, node));
        // The path position names the same node that gave the unit its point, so walking resumes
        // from where it stands. The margin flag is refreshed only after that position is set.
        unit->setPathPosition(gvDataPath{0, 0, node});
        unit->updatePathMarginFlag();
        layer->addUnitToLayer(unit);
        return unit;
    }
    // A soldier whose home point is `home`, blocking within range 100.
    GVUnit* soldier(Vec2 home, ValueMap record = {}) {
        record["health"] = 50;
        record["speed"] = 60;
        // The range is a full width, so a soldier reaches 50 to a side and 35 up or down. The
        // usual starts at (-30, 0) and (-30, 10) therefore lie inside it.
        record["block_range"] = 100;
        GVUnit* unit = make(std::move(record), 1, 0, 1, home);
        layer->addUnitToLayer(unit);
        return unit;
    }
};

TEST_F(GVUnitBlockingTest, TwoSoldiersShareOneEnemyAsMainPartnerAndSideSlot) {
    GVUnit* target = enemy(25);
    const Vec2 at = target->getPosition();
    GVUnit* first = soldier(at + Vec2(-30, 0));
    GVUnit* second = soldier(at + Vec2(-30, 10));

    // The order of the two searches decides the roles: the first finds a free enemy and becomes
    // its partner, the second finds it held.
    first->findBlockTarget();
    second->findBlockTarget();

    // Checked after both searches, so it also shows that the second soldier did not displace the
    // first.
    EXPECT_EQ(target->getPartner(), first);
    EXPECT_TRUE(target->isEngaged());
    EXPECT_EQ(first->getSideSlot(), 0);
    // Neither record sets a block_x_position, so the main blocker's point is the enemy's own
    // position.
    EXPECT_EQ(first->getBlockPositionPoint(), at);

    // The second joins the held enemy on slot 1: 6 above it, 3 toward the
    // side it faces (it looks right, so 3 to the left).
    EXPECT_EQ(second->getPartner(), target);
    // An extra blocker points at the enemy as partner and as fallback target, while the enemy
    // still points back at the first soldier.
    EXPECT_EQ(second->getFallbackBlockTarget(), target);
    EXPECT_EQ(second->getSideSlot(), 1);
    EXPECT_EQ(target->getSideSlotCount(1), 1);
    EXPECT_EQ(second->getBlockPositionPoint(), at + Vec2(-3, 6));

    // A third takes slot 2, 6 below.
    GVUnit* third = soldier(at + Vec2(-30, -10));
    third->findBlockTarget();
    EXPECT_EQ(third->getSideSlot(), 2);
    EXPECT_EQ(third->getBlockPositionPoint(), at + Vec2(-3, -6));
}

TEST_F(GVUnitBlockingTest, BlockPositionAddsBothReachesOnTheSideTheEnemyFaces) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        // Any animations give the enemy a body that can be mirrored.
        const ValueMap animations{{"walk", Value(ValueMap{})}};
        GVUnit* target =
            enemy(25, {{"block_x_position", Value(5)}, {"animations", Value(animations)}});
        target->setFlippedX(mirrored);
        // Without this check a flip that had no effect would make the mirrored pass repeat the
        // plain one.
        ASSERT_EQ(target->isFlippedX(), mirrored);
        GVUnit* blocker = soldier(target->getPosition(), {{"block_x_position", Value(10)}});
        // The block is started directly, so the result does not depend on the range or on the
        // search.
        blocker->startBlock(target);
        const Vec2 at = target->getPosition();
        // The enemy's 5 and the blocker's 10 add up to 15, to the right when unmirrored and to the
        // left when mirrored.
        EXPECT_EQ(blocker->getBlockPositionPoint(), at + Vec2(mirrored ? -15.0f : 15.0f, 0));
        blocker->remove(false);
        target->remove(false);
    }
}

TEST_F(GVUnitBlockingTest, BlockRangeIsAnEllipseSeventyPercentAsHighAsWide) {
    const Vec2 home(200, 300);
    GVUnit* blocker = soldier(home);
    // The half axes are 50 and 35, and the offsets sit one point to either side of them: 49 and 51
    // across, 34 and 36 up.
    struct Case {
        const char* name;
        Vec2 offset;
        bool accepted;
    } cases[] = {
        {"49 across", {49, 0}, true},
        {"34 up", {0, 34}, true},
        {"36 up: the height is 70", {0, 36}, false},
        {"51 across", {51, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This unit is not added to the layer; canBlock is asked about it directly, apart from the
        // search below.
        GVUnit* target = make({{"health", Value(10)}}, 0, 0, 1, home + c.offset);
        EXPECT_EQ(blocker->canBlock(target), c.accepted);
        // The search claims the same enemies, up to the ellipse's ends.
        GVUnit* listed = enemy(25);
        listed->setPosition(home + c.offset);
        GVUnit* searcher = soldier(home);
        searcher->findBlockTarget();
        // Comparing with the expected flag covers both outcomes: the listed enemy is claimed
        // inside the ellipse and left alone outside it.
        EXPECT_EQ(searcher->getPartner() == listed, c.accepted);
        // Both units go before the next case. An enemy left at 49 across would still be in range
        // and could be claimed in place of the new one.
        searcher->remove(false);
        listed->remove(false);
    }
    // This unit and the dead one below stand exactly on the blocker's home point, so distance
    // cannot be the reason for the refusal.
    GVUnit* unblockable =
        make({{"health", Value(10)}, {"can_be_blocked", Value(false)}}, 0, 0, 1, home);
    EXPECT_FALSE(blocker->canBlock(unblockable));
    GVUnit* dead = make({{"health", Value(10)}}, 0, 0, 1, home);
    dead->setHealth(0);
    EXPECT_FALSE(blocker->canBlock(dead));
}

TEST_F(GVUnitBlockingTest, CustomFillsExcludeFlyingEnemies) {
    // The filter asks for isFlying to be false. Flyer and walker share the blocker's position, so
    // the flying flag alone separates them.
    const ValueMap onlyGround{{"block_custom_fills", Value(ValueMap{{"isFlying", Value(false)}})}};
    GVUnit* blocker = soldier(Vec2(200, 300), onlyGround);
    GVUnit* flyer = make({{"health", Value(10)}, {"flying", Value(true)}}, 0, 0, 1, Vec2(200, 300));
    GVUnit* walker = make({{"health", Value(10)}}, 0, 0, 1, Vec2(200, 300));
    EXPECT_FALSE(blocker->canBlock(flyer));
    EXPECT_TRUE(blocker->canBlock(walker));
}

TEST_F(GVUnitBlockingTest, BlockersWalkUpAndTheFightStartsOnArrival) {
    std::vector<void*> fights;
    auto* listener = director->getEventDispatcher()->addCustomEventListener(
        "on_start_fight",
        [&fights](engine::EventCustom* e) { fights.push_back(e->getUserData()); });
    GVUnit* target = enemy(25);
    GVUnit* first =
        soldier(target->getPosition() + Vec2(-30, 0), {{"run_event_on_fight", Value(true)}});
    // One step is enough for the claim, which stops the enemy at once, but not for the soldier to
    // cover the 30 points, so no fight has begun.
    steps(1);
    ASSERT_EQ(target->getPartner(), first);
    EXPECT_FALSE(target->isMoving()) << "a blocked enemy stops";
    EXPECT_FALSE(first->isFighting());
    EXPECT_FALSE(target->isInMelee(false));
    steps(60);
    EXPECT_TRUE(first->isFighting());
    EXPECT_TRUE(first->isInMelee(true));
    EXPECT_TRUE(target->isInMelee(false));
    EXPECT_TRUE(target->isBlockedByEnemy());
    // With no reach on either side the blocker walks to the enemy's own position, hence a distance
    // near zero.
    EXPECT_LT(first->getPosition().distance(target->getPosition()), 1.0f);
    // Comparing the whole list checks the count and the payload together; a second event or the
    // soldier as user data would fail.
    EXPECT_EQ(fights, std::vector<void*>{target}) << "one fight start, the partner as user data";
    // The callback writes into a local vector, so it must not outlive this test.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(GVUnitBlockingTest, LosingTheMainBlockerLetsTheExtraBlockerReclaimTheEnemy) {
    GVUnit* target = enemy(25);
    GVUnit* first = soldier(target->getPosition() + Vec2(-30, 0));
    GVUnit* second = soldier(target->getPosition() + Vec2(-30, 10));
    steps(1);
    ASSERT_EQ(target->getPartner(), first);
    ASSERT_EQ(second->getSideSlot(), 1);

    first->setHealth(0);
    // The extra steps leave time for the dead blocker to let go and for the second to take over.
    steps(3);
    EXPECT_EQ(target->getPartner(), second);
    EXPECT_EQ(second->getPartner(), target);
    // Slot 0 marks the main blocker, so the move from 1 to 0 is the promotion, and the count on
    // slot 1 has to drop with it.
    EXPECT_EQ(second->getSideSlot(), 0);
    EXPECT_EQ(target->getSideSlotCount(1), 0) << "the slot was given back";
}

TEST_F(GVUnitBlockingTest, WhenTheEnemyDiesEveryBlockerLetsGoAndWalksHome) {
    GVUnit* target = enemy(25);
    const Vec2 home = target->getPosition() + Vec2(-30, 0);
    GVUnit* first = soldier(home);
    GVUnit* second = soldier(home + Vec2(0, 10));
    steps(60);
    ASSERT_TRUE(first->isFighting());
    target->setHealth(0);
    steps(1);
    // Main and extra blocker are held to the same result, since the extra one is not the enemy's
    // partner and has to be released too.
    for (GVUnit* blocker : {first, second}) {
        EXPECT_FALSE(blocker->isEngaged());
        EXPECT_EQ(blocker->getPartner(), nullptr);
        EXPECT_EQ(blocker->getDestination(), blocker->getHomePoint());
    }
    EXPECT_EQ(target->getPartner(), nullptr);
    EXPECT_EQ(target->getSideSlotCount(1), 0);
}

TEST_F(GVUnitBlockingTest, ASoldierSentAwayLeavesTheFightAndIgnoresEnemiesOnTheWay) {
    GVUnit* target = enemy(25);
    GVUnit* blocker = soldier(target->getPosition() + Vec2(-30, 0));
    steps(60);
    ASSERT_TRUE(blocker->isFighting());
    // The new rally point is still within reach of the enemy.
    ASSERT_TRUE(blocker->moveToRally(false, true, target->getPosition() + Vec2(20, 0)));
    EXPECT_FALSE(blocker->isEngaged());
    EXPECT_EQ(target->getPartner(), nullptr);
    steps(1);
    // The rally point is 20 from the enemy, well inside the reach of 50, so only the walk itself
    // explains why nobody is claimed.
    EXPECT_EQ(target->getPartner(), nullptr) << "no search while walking without engage";
    steps(120);
    EXPECT_EQ(target->getPartner(), blocker) << "it engages again once it arrived";
}

TEST_F(GVUnitBlockingTest, TheSearchOfManyBlockersAllocatesNothing) {
    if (!test::LargestAllocation::available()) GTEST_SKIP() << "needs the address sanitizer";
    // Twenty held enemies and two hundred soldiers: most of them extra
    // blockers that look for a free enemy every step.
    std::vector<GVUnit*> soldiers;
    for (int i = 0; i < 20; ++i) {
        // The enemies stand on nodes 10, 12 and so on up to 48, with ten soldiers placed on top of
        // each.
        GVUnit* target = enemy(10 + 2 * i);
        for (int j = 0; j < 10; ++j) soldiers.push_back(soldier(target->getPosition()));
    }
    // Two unmeasured rounds settle the claims and let reused storage grow to its working size, so
    // that the measured rounds show the steady state.
    for (int round = 0; round < 2; ++round) {
        for (GVUnit* unit : soldiers) unit->findBlockTarget();
    }
    test::LargestAllocation allocations;
    allocations.start();
    for (int round = 0; round < 10; ++round) {
        for (GVUnit* unit : soldiers) unit->findBlockTarget();
    }
    EXPECT_EQ(allocations.stop(), 0u);
    // Guards against an empty success. Twenty enemies have one main partner each, so up to 180 of
    // the 200 soldiers can be extra blockers.
    int extra = 0;
    for (GVUnit* unit : soldiers) extra += unit->isEngaged() && unit->getSideSlot() != 0;
    EXPECT_GT(extra, 100) << "the extra blockers did search";
}

}  // namespace
}  // namespace units_test
