/*
 * Checks the preview arrows that run along a path: where they are made, when they show, and what
 * hiding or showing another path does to them. A test loads paths into a LayerFixture, has the
 * layer's GVVisiblePathController make arrows for a path, and the later tests then step time by
 * hand. Two clocks matter: paths.update moves the arrows, while the fades advance through the
 * arrows' action manager, which a test has to tick itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "PathFixtures.h"
#include "engine/2d/ActionManager.h"
#include "game/level/GVVisiblePathController.h"
#include "game/objects/GVCOPathArrow.h"

namespace {

using engine::Vec2;
using level_test::LayerFixture;
using level_test::nodePoint;
using level_test::pathRecord;
using level_test::segment;
using level_test::withSegments;

constexpr float kStep = 1.0f / 60.0f;

// The arrows the preview made for `path`, as the stage objects they are.
std::vector<GVCOPathArrow*> arrowsOf(const GVVisiblePathController& paths, int path) {
    std::vector<GVCOPathArrow*> arrows;
    // The cast gives null for an arrow of another class. The tests use the results unchecked, so
    // they rely on the controller making GVCOPathArrow objects here.
    for (GVPathArrow* arrow : paths.getArrows(path)) arrows.push_back(dynamic_cast<GVCOPathArrow*>(arrow));
    return arrows;
}

std::vector<int> startNodes(const std::vector<GVCOPathArrow*>& arrows) {
    std::vector<int> nodes;
    for (const GVCOPathArrow* arrow : arrows) nodes.push_back(arrow->getStartNode());
    return nodes;
}

class PathArrowTest : public gameplay_test::GameplayTest {};

TEST_F(PathArrowTest, ArrowsStandEveryFourNodesAndLoopPastTheExit) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(9)});
    GVVisiblePathController& paths = layer.getVisiblePathController();
    paths.createArrows(0);
    // The second call must add nothing: the start nodes below are still 0, 4 and 8, once each.
    paths.createArrows(0);
    const std::vector<GVCOPathArrow*> arrows = arrowsOf(paths, 0);
    ASSERT_EQ(startNodes(arrows), (std::vector<int>{0, 4, 8}));
    const std::vector<Vec2>& points = arrows.front()->getPoints();
    // Nodes 0 to 8 give nine points; the tenth lies at x = 96, where node 12 would be.
    ASSERT_EQ(points.size(), 10u);
    // Four node steps past node 8.
    EXPECT_EQ(points.back(), nodePoint(0, 12));
    for (const GVCOPathArrow* arrow : arrows) {
        EXPECT_EQ(arrow->getPosition(), nodePoint(0, arrow->getStartNode()));
        EXPECT_FALSE(arrow->isVisible());
    }
}

TEST_F(PathArrowTest, ArrowsVanishOverIllegalNodesAndKeepMoving) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(9, withSegments({}, {segment(3, 5)}))});
    GVVisiblePathController& paths = layer.getVisiblePathController();
    paths.createArrows(0);
    paths.show(0);
    GVCOPathArrow* arrow = arrowsOf(paths, 0).front();
    std::vector<bool> visibleAt(10, false);
    std::vector<bool> seen(10, false);
    // 2000 steps are about 33 seconds, a cap that ends the loop if the arrow never gets to node 8;
    // the assertion after it then fails.
    for (int i = 0; i < 2000 && arrow->getCurrentNode() < 8; ++i) {
        paths.update(kStep);
        const int node = arrow->getCurrentNode();
        ASSERT_TRUE(arrow->isMoving());
        // Only the first step on which a node is the current one is sampled.
        if (!seen[static_cast<size_t>(node)]) {
            seen[static_cast<size_t>(node)] = true;
            visibleAt[static_cast<size_t>(node)] = arrow->isVisible();
        }
    }
    ASSERT_EQ(arrow->getCurrentNode(), 8);
    // Heading for nodes 1 to 8 (node 0 is the start, never a target here).
    EXPECT_EQ(std::vector<bool>(visibleAt.begin() + 1, visibleAt.begin() + 9),
              (std::vector<bool>{true, true, false, false, false, true, true, true}));
}

TEST_F(PathArrowTest, HidingPutsArrowsBackAndStopsTheTicks) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(9), pathRecord(9, {}, 0.0f, 100.0f)});
    // The fades run on arrows in the running scene.
    scene->addChild(&layer);
    GVVisiblePathController& paths = layer.getVisiblePathController();
    paths.createArrows(0);
    paths.createArrows(1);
    paths.show(0);
    for (int i = 0; i < 30; ++i) paths.update(kStep);
    GVCOPathArrow* first = arrowsOf(paths, 0).front();
    const Vec2 moved = first->getPosition();
    EXPECT_NE(moved, nodePoint(0, 0));

    // Another path shown: the first one's arrows stay where they are.
    paths.show(1);
    for (int i = 0; i < 30; ++i) paths.update(kStep);
    EXPECT_EQ(first->getPosition(), moved);

    paths.hide();
    EXPECT_EQ(paths.getShownPath(), -1);
    GVCOPathArrow* second = arrowsOf(paths, 1).front();
    // Twelve steps make 0.2 seconds, by which time the fade has to be over and the arrow hidden.
    for (int i = 0; i < 12; ++i) second->getActionManager()->update(kStep);
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(second->isMoving());
    EXPECT_EQ(second->getPosition(), nodePoint(0, 0) + Vec2(0.0f, 100.0f));

    // Shown again before the hide's fade has ended: the arrows stay shown.
    paths.show(1);
    paths.hide();
    paths.show(1);
    // A hide left running would take the arrow away within these 0.2 seconds, as it did above.
    for (int i = 0; i < 12; ++i) second->getActionManager()->update(kStep);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->isMoving());
}

}  // namespace
