/*
 * Tests what the entities layer answers about its paths: which nodes are usable, where a node
 * lies, which node is near a point, which places lie around a node, how wide a path is, and which
 * nodes a holder reaches. The lanes are straight with nodes 8 units apart, so expected nodes
 * follow from simple arithmetic. Blocking runs through much of it: node searches pass over blocked
 * nodes unless told otherwise, and one that finds nothing answers kNone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "PathFixtures.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVPath.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using level_test::LayerFixture;
using level_test::nodePoint;
using level_test::pathRecord;
using level_test::segment;
using level_test::withSegments;
using level_test::zone;

const gvDataPath kNone{};

std::vector<int> usableNodes(const GVLayerEntities& layer, int path, bool includeSecondary) {
    std::vector<int> nodes;
    // Starts one before the first node and ends one past the last, so both outside indexes are
    // checked too.
    for (int n = -1; n <= layer.getPath(path)->getNodeCount(); ++n) {
        if (!layer.isPathNodeBlocked(path, n, includeSecondary)) nodes.push_back(n);
    }
    return nodes;
}

std::vector<int> range(int first, int last) {
    std::vector<int> nodes;
    for (int n = first; n <= last; ++n) nodes.push_back(n);
    return nodes;
}

TEST(PathNodeBlocking, EndsZonesAndIllegalStretchesBlockNodes) {
    ValueMap secondary = zone(0, 0);
    secondary["secondary"] = true;
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(100), pathRecord(100, zone(0, 0)),
                                           pathRecord(100, withSegments({}, {segment(10, 20)})),
                                           pathRecord(100, secondary)});
    // With the default zone of 10 at both ends, nodes 0 to 9 and 91 to 99 are blocked. A zone of 0
    // still leaves two nodes blocked at each end, hence 2 to 97. The stretch 10 to 20 joins the
    // blocked entrance, so path 2 starts at 21.
    EXPECT_EQ(usableNodes(layer, 0, false), range(10, 90));
    EXPECT_EQ(usableNodes(layer, 1, false), range(2, 97));
    EXPECT_EQ(usableNodes(layer, 2, false), range(21, 90));
    EXPECT_TRUE(usableNodes(layer, 3, false).empty());
    EXPECT_EQ(usableNodes(layer, 3, true), range(2, 97));
    for (int path : {-1, 4, 1000}) EXPECT_TRUE(layer.isPathNodeBlocked(path, 50, true));
}

TEST(PathNodeBlocking, InactivePathsBlockUntilActivatedAgain) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(100), pathRecord(100)});
    layer.getPath(0)->setActive(false);
    layer.getPath(1)->setActive(false);
    EXPECT_TRUE(usableNodes(layer, 0, true).empty());
    EXPECT_FALSE(layer.isPointOnPath(nodePoint(0, 50).x, nodePoint(0, 50).y));

    // Indexes come as numbers or text; unknown ones are skipped.
    layer.setPathsActive(ValueVector{Value("1"), Value(7), Value(-1)});
    EXPECT_TRUE(usableNodes(layer, 0, true).empty());
    EXPECT_EQ(usableNodes(layer, 1, true), range(10, 90));
}

TEST(PathNodePositions, PackedPathAndLaneSelectTheLane) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(20), pathRecord(20, {}, 500.0f, 0.0f)});
    // The lane sits in the upper 32 bits and the path in the lower 32, so a plain 1 means path 1,
    // lane 0.
    const int64_t pathOneLaneTwo = (int64_t{2} << 32) | 1;
    const Vec2 p = layer.getPathNodePosition(pathOneLaneTwo, 3);
    EXPECT_EQ(p.x, 500.0f + nodePoint(2, 3).x);
    EXPECT_EQ(p.y, nodePoint(2, 3).y);
    // Bad indexes answer the origin instead of reading past a lane.
    EXPECT_EQ(layer.getPathNodePosition((int64_t{3} << 32) | 1, 3).x, 0.0f);
    EXPECT_EQ(layer.getPathNodePosition(1, 20).x, 0.0f);
    EXPECT_EQ(layer.getPathNodePosition(2, 0).x, 0.0f);
}

TEST(PathNodeSearch, NearestFallbackAnswersOnlyWhenAsked) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(100)});
    // 30 units below lane 2 (y = 290) at node 50: nothing within 10.
    const Vec2 point(nodePoint(0, 50).x, 260.0f);
    // As the calls in these tests show, the third argument scans from the path's end, the fourth
    // allows the fallback beyond the range and the fifth admits blocked nodes.
    EXPECT_EQ(layer.findNearestPathNode(point, 10, false, true, false, true),
              (gvDataPath{0, 2, 50}));
    EXPECT_EQ(layer.findNearestPathNode(point, 10, false, false, false, true), kNone);
    EXPECT_EQ(layer.findPathNodeInRange(point, 10, false, true, true), (gvDataPath{0, 2, 50}));
    EXPECT_EQ(layer.findPathNodeInRange(point, 10, false, false, true), kNone);

    // Within range the first lane scanned wins, from either end.
    const Vec2 onPath = nodePoint(0, 40);
    EXPECT_EQ(layer.findNearestPathNode(onPath, 20, false, false, false, true).subpath, 0);
    // Node 42 is 16 units from the point and node 43 is 24, so a scan from the end within 20 meets
    // 42 first, although node 40 lies exactly on the point.
    const gvDataPath fromEnd = layer.findNearestPathNode(onPath, 20, true, false, false, true);
    EXPECT_EQ(fromEnd.subpath, 0);
    EXPECT_NEAR(fromEnd.node, 42, 1);
}

TEST(PathNodeSearch, BlockedNodesAreSkippedUnlessIncluded) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(100)});
    // Node 1 is inside the default zone, and a range of 5 is less than the 8 units between nodes,
    // so no usable neighbour can stand in.
    const Vec2 entrance = nodePoint(0, 1);
    EXPECT_EQ(layer.findNearestPathNode(entrance, 5, false, false, false, true), kNone);
    EXPECT_EQ(layer.findNearestPathNode(entrance, 5, false, false, true, true),
              (gvDataPath{0, 0, 1}));
}

TEST(PathNodeSearch, FindsOnePlacePerPathUpToTheLimit) {
    LayerFixture fixture;
    GVLayerEntities& layer =
        fixture.load({pathRecord(100), pathRecord(100, {}, 0.0f, 25.0f), pathRecord(100)});
    const Vec2 point = nodePoint(0, 50);
    // Paths 0 and 2 coincide and path 1 runs 25 units higher, so all three are within 30 of the
    // point. A limit of 0 means no limit.
    const auto all = layer.findPathNodes(point, 30, false, false, 0, false, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].path, 0);
    EXPECT_EQ(all[1].path, 1);
    EXPECT_EQ(all[2].path, 2);
    EXPECT_EQ(layer.findPathNodes(point, 30, false, false, 2, false, true).size(), 2u);
}

TEST(UsablePathNode, StepsBackToTheFarthestUsableNode) {
    LayerFixture fixture;
    GVLayerEntities& layer =
        fixture.load({pathRecord(100, withSegments({}, {segment(12, 13)})),
                      pathRecord(100, withSegments({}, {segment(11, 13)}))});
    // The farthest candidate is 10 + 3 = 13. On path 0 nodes 13 and 12 are illegal, which leaves
    // 11; on path 1 node 11 is illegal too, so the place stays at 10. The result is written into
    // `place`.
    gvDataPath place{0, 1, 10};
    layer.findUsablePathNode(place, 3);
    EXPECT_EQ(place.node, 11);
    place = {1, 1, 10};
    layer.findUsablePathNode(place, 3);
    EXPECT_EQ(place.node, 10);
    place = {0, 0, 30};
    layer.findUsablePathNode(place, -5);
    EXPECT_EQ(place.node, 25);
}

TEST(PathPlaces, AlternateDirectionsAndCycleLanes) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(100, zone(0, 0))});
    // Four places, step 2, from node 50 with a first offset of 2: 52 and 48 on lane 0, then offset
    // 4 gives 54 and 46 on lane 1. The lane changes per offset, not per place, and a maxOffset of
    // 0 sets no limit.
    EXPECT_EQ(layer.collectPathPlaces(4, 2, 0, 50, 2, 0, true, true),
              (std::vector<gvDataPath>{{0, 0, 52}, {0, 0, 48}, {0, 1, 54}, {0, 1, 46}}));
    EXPECT_TRUE(layer.collectPathPlaces(0, 2, 0, 50, 2, 0, true, true).empty());
    // Forward only, stopping at maxOffset.
    EXPECT_EQ(layer.collectPathPlaces(5, 3, 0, 50, 0, 6, true, false),
              (std::vector<gvDataPath>{{0, 0, 50}, {0, 1, 53}, {0, 2, 56}}));
    // A blocked node closes its direction for good; the other goes on.
    EXPECT_EQ(layer.collectPathPlaces(3, 1, 0, 96, 1, 0, true, true),
              (std::vector<gvDataPath>{{0, 0, 97}, {0, 0, 95}, {0, 1, 94}}));
}

TEST(PathPlaces, VisibleNodesLieOnScreen) {
    LayerFixture fixture;
    // Path 0 enters from x = -80; path 1 never comes on screen.
    GVLayerEntities& layer =
        fixture.load({pathRecord(200, zone(0, 0), -80.0f), pathRecord(20, {}, 0.0f, 1000.0f)});
    // Node n is at x = 8n - 80, so node 10 is at x = 0 and node 143 at 1064; node 144, at 1072, no
    // longer counts as visible.
    EXPECT_EQ(layer.findVisiblePathNode(0, false, true), (gvDataPath{0, 0, 10}));
    EXPECT_EQ(layer.findVisiblePathNode(0, true, true), (gvDataPath{0, 0, 143}));
    // A path with nothing on screen keeps its entry as kNone, so an entry's position is its path's
    // index.
    EXPECT_EQ(layer.getVisiblePathNodes(false, false),
              (std::vector<gvDataPath>{{0, 0, 10}, kNone}));
}

TEST(PathPlaces, RandomPlaceIsUsableOrNone) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(100), pathRecord(100)});
    std::srand(7);
    for (int i = 0; i < 50; ++i) {
        const gvDataPath place = layer.getRandomPathPlace();
        ASSERT_TRUE(place.isValid());
        EXPECT_FALSE(layer.isPathNodeBlocked(place.path, place.node, true));
    }
    // With no usable node anywhere the draws end.
    layer.getPath(0)->setActive(false);
    layer.getPath(1)->setActive(false);
    EXPECT_EQ(layer.getRandomPathPlace(), kNone);
}

TEST(PathWidth, FormsOfThePathsWidthMap) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load(
        {pathRecord(100, withSegments({}, {segment(40, 45)})), pathRecord(100), pathRecord(100),
         pathRecord(100)});
    layer.setPathsWidth(ValueMap{
        {"0", Value(ValueMap{{"width", Value(25)}})},
        {"1", Value(ValueMap{{"interpolate", Value(true)},
                             {"start_node", Value(10)},
                             {"nodes", Value(20)},
                             {"from_width", Value(20.0f)},
                             {"to_width", Value(60.0f)}})},
        {"2", Value(ValueMap{{"width", Value(ValueVector{
                                           Value(ValueMap{{"start_node", Value(0)},
                                                          {"end_node", Value(9)},
                                                          {"width", Value(15)}}),
                                           Value(ValueMap{{"start_node", Value(5)},
                                                          {"end_node", Value(20)},
                                                          {"width", Value(30)}})})}})},
    });
    struct Case {
        int path;
        int node;
        float width;
    };
    // Node 42 is in an illegal segment, which gives width 0 in spite of the map's 25. Path 1 goes
    // from 20 to 60 over 20 nodes from node 10, so node 20 is halfway at 40, and nodes outside
    // that range take the nearer end's width. Node 7 is in both ranges of path 2 and the first one
    // wins. A node or path without an entry gets 40.
    const Case cases[] = {{0, 3, 25.0f},  {0, 42, 0.0f},  {1, 0, 20.0f},  {1, 20, 40.0f},
                          {1, 99, 60.0f}, {2, 7, 15.0f},  {2, 12, 30.0f}, {2, 50, 40.0f},
                          {3, 50, 40.0f}, {9, 50, 40.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(layer.getPathWidth(c.path, c.node), c.width)
            << "path " << c.path << " node " << c.node;
    }
}

TEST(PathWidth, PointsOnPathLieStrictlyWithinTheWidth) {
    LayerFixture fixture;
    ValueMap secondary;
    secondary["secondary"] = true;
    GVLayerEntities& layer =
        fixture.load({pathRecord(100), pathRecord(100, secondary, 0.0f, 200.0f)});
    // The width of 40 counts from lane 0 at y = 300: y = 340 is only 30 from lane 1 and still
    // fails.
    EXPECT_TRUE(layer.isPointOnPath(nodePoint(0, 10).x, 339.0f));
    EXPECT_FALSE(layer.isPointOnPath(nodePoint(0, 10).x, 340.0f));
    EXPECT_FALSE(layer.isPointOnPath(nodePoint(0, 10).x, 500.0f));  // secondary path only

    Vec2 out;
    EXPECT_TRUE(layer.pickPointOnPath({Vec2(80, 310), Vec2(80, 320), Vec2(80, 900)}, out));
    EXPECT_EQ(out.y, 320.0f);
    EXPECT_FALSE(layer.pickPointOnPath({Vec2(80, 900)}, out));
}

TEST(HolderCaches, RecomputingAppendsTheNearNodesAgainAndKeepsTheirRanges) {
    LayerFixture fixture;
    GVLayerEntities& layer =
        fixture.load({pathRecord(100), pathRecord(100, {}, 0.0f, 1000.0f)});
    // 100 units above node 50 of path 0; the ellipse reaches 175 across.
    GVHolderCache* near = GVHolderCache::create(Vec2(400.0f, 400.0f));
    GVHolderCache* far = GVHolderCache::create(Vec2(400.0f, 700.0f));
    layer.addHolderCache(near);
    layer.addHolderCache(far);

    layer.computeHolderCaches();
    const size_t points = near->getPoints().size();
    // Path 1 is already active, so this call must not compute the caches: the count below is twice
    // the first, not three times.
    layer.getPath(1)->setActive(true);
    layer.computeHolderCaches();

    ASSERT_EQ(near->getNodeRanges().count(0), 1u);
    const auto [first, last] = near->getNodeRanges().at(0);
    // At 100 units below the holder the ellipse is about 101 units wide each way.
    EXPECT_EQ(first, 38);
    EXPECT_EQ(last, 62);
    EXPECT_EQ(near->getPoints().size(), 2 * points) << "the caches are not cleared first";
    // Three lanes of 25 nodes make 75 points. They are stored node by node, so index 1 is lane 1
    // of the first node.
    EXPECT_EQ(points, static_cast<size_t>(3 * (last - first + 1)));
    EXPECT_EQ(near->getPoints()[1].y, nodePoint(1, first).y);
    EXPECT_TRUE(far->getPoints().empty());
    EXPECT_TRUE(far->getNodeRanges().empty());

    EXPECT_EQ(layer.findHolderCacheAt(400.0f, 700.0f), far);
    EXPECT_EQ(layer.findHolderCacheAt(400.0f, 700.5f), nullptr);
}

}  // namespace
