/*
 * Exercises where a tower sends its soldiers, how its placement helpers draw points from a holder
 * cache, and how a touch drag or a card zone limits a relocation. The RallyTest cases build towers
 * beside a loaded path, order a rally through performActionAt and read back the rally point and
 * the soldiers' home points. The placement cases put a holder cache on the layer first and then
 * build the tower at the same centre, because the tower finds its cache by that spot. The closing
 * cases use the plain relocation fixture and drive press, update and touch calls by hand, so time
 * passes only as the loops step it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RelocationTestSupport.h"
#include "engine/base/Touch.h"
#include "game/core/GVGameplayActions.h"
#include "game/level/GVHolderCache.h"
#include "game/towers/RelocationChargeBar.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace towers_test {
namespace {

// The path runs along y = 300; the tower's range centre is 60 above it.
class RallyTest : public RelocationTest {
protected:
    // The path goes in after the base fixture is up and before a test builds its tower, so a tower
    // has a path to work with from the start.
    void SetUp() override {
        RelocationTest::SetUp();
        loadPaths({level_test::pathRecord(80)});
    }

    // The count becomes the "max" of the soldiers entry. Zero is a valid count and gives the
    // placement test a tower without soldiers.
    PressTower* soldiersTower(int count) {
        ValueMap definition{
            {"soldiers", Value(ValueMap{{"max", Value(count)}, {"type", Value("t")}})}};
        return buildType("press_tower", definition, Vec2(300, 360));
    }
};

TEST_F(RallyTest, SoldiersSpreadOnTheRallyEllipseByCount) {
    struct Case {
        int soldiers;
        std::vector<int> angles;  // empty: the rally point itself
    };
    // From three soldiers up the spacing is 360 / count, so five stand 72 degrees apart. Two do
    // not follow that rule: they stand at 0 and 120, not at 0 and 180.
    const Case cases[] = {{1, {}},
                          {2, {0, 120}},
                          {3, {0, 120, 240}},
                          {4, {0, 90, 180, 270}},
                          {5, {0, 72, 144, 216, 288}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers);
        PressTower* tower = soldiersTower(c.soldiers);
        ASSERT_NE(tower, nullptr);
        ASSERT_EQ(tower->getUnitCount(), c.soldiers);
        const Vec2 rally(310, 300);

        EXPECT_TRUE(tower->performActionAt(GVGameplayActions::Rally,
                                           ValueMap{{"range", Value(200)}}, rally));

        EXPECT_EQ(tower->getRallyPoint(), rally);
        GVRetainedList<GVUnit> soldiers = tower->getUnits();
        for (size_t i = 0; i < soldiers.size(); ++i) {
            // The rally point is the ellipse's centre, and the radius is read from the tower, so
            // the test holds for whatever formation radius the tower has.
            const Vec2 expected =
                c.angles.empty()
                    ? rally
                    : GVUtils::pointOnRangeEllipse(c.angles[i], tower->getFormationRadius(), rally);
            // No update runs between the order and this check, so performActionAt itself must have
            // set the new home points.
            EXPECT_NEAR(soldiers[i]->getHomePoint().x, expected.x, 1e-3f) << i;
            EXPECT_NEAR(soldiers[i]->getHomePoint().y, expected.y, 1e-3f) << i;
        }
        // Each case builds at the same place, so the tower has to leave the layer before the next
        // one goes up.
        layer->removeTower(tower);
        tower->destroyTower();
    }
}

TEST_F(RallyTest, ASoldierForgetsATowerThatLeftPlay) {
    PressTower* tower = soldiersTower(1);
    ASSERT_NE(tower, nullptr);
    // The list holds the soldier through destroyTower and drain, so the raw pointer taken from it
    // can still be read in the last check.
    GVRetainedList<GVUnit> soldiers = tower->getUnits();
    ASSERT_EQ(soldiers.size(), 1u);
    GVUnit* soldier = soldiers[0];
    ASSERT_EQ(soldier->getOwnerTower(), tower);
    tower->destroyTower();
    drain();
    EXPECT_EQ(soldier->getOwnerTower(), nullptr);
}

TEST_F(RallyTest, ARallyOffThePathOrOutOfRangeIsRefused) {
    PressTower* tower = soldiersTower(1);
    ASSERT_NE(tower, nullptr);
    const Vec2 before = tower->getRallyPoint();
    struct Case {
        const char* name;
        Vec2 tap;
    };
    // The first tap lies on the path's line at y = 300 but 150 to the left of the tower. The
    // second is only 50 above the tower at y = 360, yet 110 above that line. Each tap thus breaks
    // one condition alone.
    for (const Case& c : {Case{"on the path, out of range", Vec2(150, 300)},
                          Case{"in range, off the path", Vec2(300, 410)}}) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, since feedback from the case before may still be a child of
        // top. A refusal has to add exactly one child.
        const size_t effects = top->getChildrenCount();
        EXPECT_FALSE(tower->performActionAt(GVGameplayActions::Rally,
                                            ValueMap{{"range", Value(200)}}, c.tap));
        EXPECT_EQ(tower->getRallyPoint(), before);
        EXPECT_EQ(top->getChildrenCount(), effects + 1);  // the error feedback
    }
    // A rally to this same point is accepted in the first test, so the place is not what makes the
    // tower refuse here.
    EXPECT_FALSE(tower->performActionAt(GVGameplayActions::Power, {}, Vec2(310, 300)));
}

// A tower 90 points from the path: both snapping rules reach past the
// first short search and take the path's nearest node, so the soldiers do
// not gather off the path a few steps from the tower.
TEST_F(RallyTest, ARallyRuleFarFromThePathSnapsToTheNearestNode) {
    for (const char* rule : {"rally_to_center", "rally_to_nearest_center_node"}) {
        SCOPED_TRACE(rule);
        GVTower* tower = build("plain", ValueMap{{rule, Value(30)}}, Vec2(296, 400), Vec2(1, 1));
        ASSERT_NE(tower, nullptr);
        // No rally order is given: this is the point the tower chose for itself while it was
        // built.
        const Vec2 rally = tower->getRallyPoint();
        EXPECT_TRUE(layer->isPointOnPath(rally.x, rally.y)) << rally.x << ", " << rally.y;
        // Just the nearest-node rule is tied to a lane. For the other rule it is enough that the
        // point lies on the path.
        if (std::string(rule) == "rally_to_nearest_center_node") {
            // Lane 1 runs along y = 310, the nearest to the tower.
            EXPECT_NEAR(rally.y, 310.0f, 0.01f);
            // The rule picks a node, not the closest point of the line, so x may be some way off
            // the tower's 296.
            EXPECT_NEAR(rally.x, 296.0f, 16.0f);
        }
    }
}

TEST_F(RallyTest, OnlyARallyActionLeavesTheTowerMenuOpen) {
    PressTower* tower = soldiersTower(1);
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    struct Case {
        const char* name;
        int type;
        bool menuStays;
    } cases[] = {{"rally", GVGameplayActions::Rally, true},
                 {"tower move", GVGameplayActions::TowerMove, false}};
    for (const Case& c : cases) {
        scene->showTowerMenu(tower, 300, 300);
        actions->startAction(c.type, tower, {});
        EXPECT_EQ(scene->getMenuObject() == tower, c.menuStays) << c.name;
        // Ends the action just started, so the next one does not begin with another still pending.
        actions->cancelAction(false);
    }
}

TEST_F(RallyTest, PlacementHelpersFindPointsNearThePathAroundTheTower) {
    PressTower* bare = soldiersTower(0);
    ASSERT_NE(bare, nullptr);
    // No cache was added to the layer here. The helpers must then answer with null or an empty
    // list and not fail.
    EXPECT_EQ(bare->getHolderCache(), nullptr);
    EXPECT_EQ(bare->getRandomHolderPoint(), nullptr);
    EXPECT_TRUE(bare->getRingPoints(4, 50, 50, 100.0f).empty());
    EXPECT_TRUE(bare->getRingPointsJittered(4, 50, 12, 100.0f, 0.0f).empty());

    // A path point that only radius `at` of the search at angle 0 reaches.
    struct Case {
        const char* name;
        int at;
        bool found;
    };
    // The radii that succeed lie 5 apart, going down from the 12 passed in: 12, 12 - 5 = 7, 7 - 5
    // = 2. The next step would be below zero, so a point at radius 1 is not found.
    const Case cases[] = {{"radius 12", 12, true},
                          {"radius 7", 7, true},
                          {"radius 2", 2, true},
                          {"radius 1: never tried", 1, false}};
    // Raised before it is used, so the centres run from (200, 100) to (500, 100) and no case meets
    // the cache of another.
    float x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a build spot of its own.
        const Vec2 centre(x += 100, 100);
        GVHolderCache* cache = GVHolderCache::create(centre);
        cache->addPoint(GVUtils::pointOnRangeEllipse(0, c.at, centre));
        // The cache has to be on the layer before the tower is built, or the tower would not have
        // it.
        layer->addHolderCache(cache);
        PressTower* tower = buildType("press_tower", ValueMap{}, centre);
        ASSERT_NE(tower, nullptr);
        ASSERT_EQ(tower->getHolderCache(), cache);
        const std::vector<Vec2> points = tower->getRingPointsJittered(1, 50, 12, 0.01f, 0.0f);
        ASSERT_EQ(points.size(), c.found ? 1u : 0u);
        // The answer is the point on the ring of radius 50, not the cached point near the centre
        // that let it through.
        if (c.found) {
            EXPECT_EQ(points[0], GVUtils::pointOnRangeEllipse(0, 50, centre));
        }
        layer->removeTower(tower);
        tower->destroyTower();
    }
}

TEST_F(RallyTest, RingPointsLookOnlyAtTheFirstLaneOfEachNode) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        size_t found;
    };
    // (0, 0) stands for a point far away, (1, 1) for one near the ring.
    const Vec2 far = Vec2::ZERO;
    // Only a marker for the table below. The loop swaps it for a real position.
    const Vec2 near(1, 1);
    // A node takes three points in a row, one for each lane, so index 1 is lane 1 of the first
    // node and index 3 is lane 0 of the second.
    const Case cases[] = {{"near point on lane 1: ignored", {far, near, far}, 0},
                          {"near point on lane 0 of the second node", {far, far, far, near}, 1}};
    float x = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 centre(x += 100, 100);
        // Hides the marker of the same name: from here on, near is the true point at angle 0 on
        // the ring of radius 40.
        const Vec2 near = GVUtils::pointOnRangeEllipse(0, 40, centre);
        std::vector<Vec2> points = c.points;
        // In the table (1, 1) means near, but after this line it is the real far position. The two
        // do not clash, because each point is compared with zero before it is overwritten.
        for (Vec2& p : points) p = p == Vec2::ZERO ? Vec2(1, 1) : near;
        GVHolderCache* cache = GVHolderCache::create(centre);
        for (const Vec2& p : points) cache->addPoint(p);
        layer->addHolderCache(cache);
        PressTower* tower = buildType("press_tower", ValueMap{}, centre);
        ASSERT_NE(tower, nullptr);
        // Two ring points are asked for, but the one near point sits at angle 0, so a single match
        // is the most there can be.
        EXPECT_EQ(tower->getRingPoints(2, 40, 40, 1.0f).size(), c.found);
        GVTarget* target = tower->getRandomHolderPoint();
        ASSERT_NE(target, nullptr);
        // The caller owns a reference to the target it receives and has to give it up.
        target->release();
        layer->removeTower(tower);
        tower->destroyTower();
    }
}

TEST_F(RelocationTest, DraggingOffTheTowerBeforeTheMoveCancelsTheHold) {
    auto* tower = buildType("press_tower", ValueMap{});
    ASSERT_NE(tower, nullptr);
    tower->press();
    // Ten steps make about 0.17 s: long enough for the bar to show, far too short for the move to
    // start.
    for (int i = 0; i < 10; ++i) tower->update(1.0f / 60.0f);
    ASSERT_TRUE(tower->getChargeBar()->isShown());
    auto* away = new engine::Touch();
    away->autorelease();
    away->setTouchInfo(0, 5.0f, 5.0f);

    tower->onTouchMoved(away, nullptr);

    EXPECT_FALSE(tower->isHolding());
    EXPECT_EQ(tower->getHoldTime(), 0.0f);
    // The bar goes at once: transparent, not shown.
    EXPECT_FALSE(tower->getChargeBar()->isShown());
    EXPECT_EQ(tower->getChargeBar()->getOpacity(), 0);
    // Another 1.5 s, more than a full hold takes, so a hold that was still running would start the
    // move here.
    for (int i = 0; i < 90; ++i) tower->update(1.0f / 60.0f);
    EXPECT_FALSE(tower->isRelocating());
}

TEST_F(RelocationTest, ATouchDragMovesTheGhostOfAHeldTower) {
    auto* tower = buildType("press_tower", ValueMap{});
    ASSERT_NE(tower, nullptr);
    tower->press(Vec2(310, 305));
    // At most 70 steps, about 1.17 s, so a move that never starts fails the check below instead of
    // looping forever.
    for (int i = 0; i < 70 && !tower->isRelocating(); ++i) tower->update(1.0f / 60.0f);
    ASSERT_TRUE(tower->isRelocating());
    EXPECT_EQ(tower->getGrabOffset(), Vec2(10, 5));
    auto* finger = new engine::Touch();
    finger->autorelease();
    // Snapping turns (463, 207) into (465, 205). With the grab offset of (10, 5) taken off first,
    // the point would be (453, 202), 12 points away from the expected x.
    finger->setTouchInfo(0, 463.0f, 207.0f);

    tower->onTouchMoved(finger, nullptr);

    // A touch drag takes the finger's point as it is.
    EXPECT_EQ(tower->getRelocationTarget(), Vec2(465, 205));
    EXPECT_EQ(tower->getRelocationGhost()->getPosition(), Vec2(465, 205));
    tower->onTouchEnded(finger, nullptr);
    EXPECT_TRUE(tower->isRemoved());
    EXPECT_NE(standingAt(Vec2(465, 205)), nullptr);
}

TEST_F(RelocationTest, NoSpotUnderTheCardHand) {
    auto* tower = buildType("press_tower", ValueMap{});
    ASSERT_NE(tower, nullptr);
    // Card settings and the director's view are shared by all tests, so both are saved here and
    // put back at the end.
    const ValueMap savedCards = CardManager::getInstance()->getSettings();
    EXPECT_EQ(tower->findRelocationSpot(465, 205), Vec2(465, 205));
    // At the bottom centre of a 1068-point screen: from x 434 to 634, up to
    // y 260.
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* savedView = director->getOpenGLView();
    // This reference keeps the old view alive while the director holds another one. There may be
    // no view at all, hence the null checks here and at the release.
    if (savedView != nullptr) savedView->retain();
    auto* view = test::CountingView::create(1068, 600);
    view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    CardManager::getInstance()->setSettings(
        ValueMap{{"exclusion_zone", Value(ValueMap{{"width", Value(200)}, {"height", Value(260)}})}});
    // The zone spans 534 - 100 = 434 to 534 + 100 = 634. So x = 465 with y = 205 falls inside and
    // gives zero, while x = 365 is left of it and stays as it was.
    EXPECT_EQ(tower->findRelocationSpot(465, 205), Vec2::ZERO);
    EXPECT_EQ(tower->findRelocationSpot(365, 205), Vec2(365, 205));
    CardManager::getInstance()->setSettings(savedCards);
    director->setOpenGLView(savedView);
    if (savedView != nullptr) savedView->release();
}

}  // namespace
}  // namespace towers_test
