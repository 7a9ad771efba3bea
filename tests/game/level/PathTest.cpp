/*
 * Tests how path records become paths, with zones, segments, inverted stages and malformed input,
 * then the scaling of side lanes and the link from segments to their decorations. The loading
 * tests feed records to LayerFixture::load and read the result from two places: the GVPath for
 * lanes and zones, and the layer's GVPathSegmentController for segments. The scaling and
 * decoration tests work on a GVPath or GVPathSegment directly.
 */
#include <gtest/gtest.h>

#include "PathFixtures.h"
#include "engine/2d/Node.h"
#include "game/level/GVPath.h"
#include "game/level/GVPathSegment.h"
#include "game/level/GVPathSegmentDecoration.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using level_test::LayerFixture;
using level_test::nodePoint;
using level_test::pathRecord;
using level_test::segment;
using level_test::withSegments;
using level_test::zone;

TEST(PathLoading, EmptyMetadataGivesAnActivePrimaryPathWithTheDefaultZone) {
    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load({pathRecord(30)});
    ASSERT_EQ(layer.getPathCount(), 1);
    const auto path = layer.getPath(0);
    EXPECT_TRUE(path->isActive());
    EXPECT_FALSE(path->isSecondary());
    EXPECT_EQ(path->getProtectiveZoneStart(), 10);
    EXPECT_EQ(path->getProtectiveZoneEnd(), 10);
    EXPECT_TRUE(layer.getPathSegmentController().getSegments().empty());
    EXPECT_EQ(path->getLaneCount(), 3u);
    EXPECT_EQ((*path->getLane(1))[4].y, nodePoint(1, 4).y);
    // An index past the last path answers null.
    EXPECT_EQ(layer.getPath(1), nullptr);
}

TEST(PathLoading, ProtectiveZoneLeavesOneNodeFewerAtTheExit) {
    LayerFixture fixture;
    const auto path = fixture.load({pathRecord(100, zone(10, 10))}).getPath(0);
    for (int node = 0; node < 100; ++node) {
        // A start of 10 covers the ten nodes 0 to 9, an end of 10 only the nine nodes 91 to 99, so
        // node 90 is free.
        const bool expected = node <= 9 || node >= 91;
        EXPECT_EQ(path->isInProtectiveZone(node), expected) << "node " << node;
    }
}

TEST(PathLoading, SegmentRulesAndTheirDefaults) {
    ValueMap offset = segment(30, 40);
    offset["not_block_tower_grid_nodes_offset"] = 2;
    ValueMap legal = segment(50, 55);
    legal["is_ilegal"] = false;
    legal["not_block_tower_grid"] = false;
    ValueMap foreign = segment(60, 61);
    foreign["path"] = 7;  // the reader overrides it with the listing path

    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load(
        {pathRecord(100), pathRecord(100, withSegments({}, {segment(10, 20), offset, legal, foreign}))});
    const GVPathSegmentController& segments = layer.getPathSegmentController();

    struct Case {
        int node;
        bool illegal;
        bool towerGridFree;
    };
    // A plain segment is illegal and tower grid free on all its nodes, both ends included. The
    // offset of 2 narrows only the second effect: 30 to 40 stays illegal, but the grid is free
    // from 32 to 38. The segment from 50 to 55 switches both off.
    const Case cases[] = {{9, false, false},  {10, true, true},  {20, true, true},
                          {21, false, false}, {30, true, false}, {31, true, false},
                          {32, true, true},   {38, true, true},  {39, true, false},
                          {40, true, false},  {52, false, false}, {60, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(segments.isIllegalNode(1, c.node), c.illegal) << "node " << c.node;
        EXPECT_EQ(segments.isTowerGridFree(1, c.node), c.towerGridFree) << "node " << c.node;
        EXPECT_FALSE(segments.isIllegalNode(0, c.node)) << "path 0 node " << c.node;
    }
    EXPECT_FALSE(segments.isIllegalNode(7, 60));
}

TEST(PathLoading, InvertedPathsReverseLanesAndMirrorSegments) {
    LayerFixture fixture;
    GVLayerEntities& layer =
        fixture.load({pathRecord(50, withSegments(zone(3, 4), {segment(5, 9)}))}, true);
    const auto path = layer.getPath(0);
    EXPECT_EQ((*path->getLane(0))[0].x, nodePoint(0, 49).x);
    EXPECT_EQ((*path->getLane(2))[49].x, nodePoint(2, 0).x);

    const GVPathSegment& mirrored = layer.getPathSegmentController().getSegments().at(0);
    // Node n becomes 49 - n, so the ends swap: 9 gives the new start 40 and 5 the new end 44.
    EXPECT_EQ(mirrored.getStart(), 40);
    EXPECT_EQ(mirrored.getEnd(), 44);
    // The zone is taken as written: its start is at the new entrance.
    EXPECT_TRUE(path->isInProtectiveZone(2));
    EXPECT_FALSE(path->isInProtectiveZone(3));
}

TEST(PathLoading, MalformedRecordsKeepTheirIndexButHaveNoNodes) {
    ValueMap twoLanes = pathRecord(20);
    twoLanes["subpaths"].asValueVector().pop_back();
    ValueMap unequal = pathRecord(20);
    unequal["subpaths"].asValueVector()[2].asValueVector().pop_back();
    ValueMap noMetadata = pathRecord(20);
    noMetadata.erase("metadata");
    const ValueMap badSegment = pathRecord(20, withSegments({}, {ValueMap{{"start", Value(3)}}}));

    LayerFixture fixture;
    GVLayerEntities& layer = fixture.load(
        {ValueMap{}, twoLanes, unequal, noMetadata, badSegment, pathRecord(40)});
    ASSERT_EQ(layer.getPathCount(), 6);
    // The empty record, the missing lane and the lane one point short each leave a path with three
    // lanes and no nodes. Missing metadata costs no nodes, and a segment without an end is
    // dropped.
    for (int path = 0; path < 3; ++path) {
        EXPECT_EQ(layer.getPath(path)->getNodeCount(), 0) << "path " << path;
        EXPECT_EQ(layer.getPath(path)->getLaneCount(), 3u) << "path " << path;
    }
    EXPECT_EQ(layer.getPath(3)->getNodeCount(), 20);
    EXPECT_TRUE(layer.getPathSegmentController().getSegments().empty());
    // The good record after the bad ones is still path 5, with its middle node usable.
    EXPECT_FALSE(layer.isPathNodeBlocked(5, 20, false));
}

// One scaling of the nodes `start` to `end`. `expectedFactor` is the side lanes' distance from
// lane 0 at `node` afterwards, as a multiple of the 10 units before. `name` becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct ScaleCase {
    const char* name;
    int start;
    int end;
    float from;
    float to;
    int node;
    float expectedFactor;
};

class LaneScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(LaneScaling, MovesSideLanesAboutLaneZero) {
    const ScaleCase& c = GetParam();
    LayerFixture fixture;
    const auto path = fixture.load({pathRecord(30)}).getPath(0);
    path->interpolateLanes(c.start, c.end, c.from, c.to);
    // Lane 0 must not move; with a factor of 0.75 the side lanes end 7.5 units above and below it.
    const Vec2 p0 = (*path->getLane(0))[c.node];
    EXPECT_EQ(p0.y, nodePoint(0, c.node).y);
    EXPECT_NEAR((*path->getLane(1))[c.node].y - p0.y, 10.0f * c.expectedFactor, 1e-4f);
    EXPECT_NEAR((*path->getLane(2))[c.node].y - p0.y, -10.0f * c.expectedFactor, 1e-4f);
}

// The factor runs linearly between the ends once they are clamped to the path. For 20 to 100 on 30
// nodes the end becomes 29, so node 29 takes the full 2.0 instead of 1 + 9 / 80. For -10 to 10 the
// start becomes 0, so node 5 gets 0.5 and not 0.75. A range of one node has no length to divide by
// and uses `from`.
INSTANTIATE_TEST_SUITE_P(
    Ranges, LaneScaling,
    testing::Values(ScaleCase{"FirstNodeKeepsFromScale", 0, 10, 1.0f, 0.5f, 0, 1.0f},
                    ScaleCase{"MiddleIsInterpolated", 0, 10, 1.0f, 0.5f, 5, 0.75f},
                    ScaleCase{"LastNodeTakesToScale", 0, 10, 1.0f, 0.5f, 10, 0.5f},
                    ScaleCase{"NodesPastTheRangeStay", 0, 10, 1.0f, 0.5f, 11, 1.0f},
                    ScaleCase{"EndPastTheLastNodeIsClamped", 20, 100, 1.0f, 2.0f, 29, 2.0f},
                    ScaleCase{"NegativeStartBeginsAtZero", -10, 10, 0.0f, 1.0f, 5, 0.5f},
                    ScaleCase{"SingleNodeTakesFromScale", 7, 7, 0.5f, 2.0f, 7, 0.5f},
                    ScaleCase{"ReversedRangeChangesNothing", 9, 3, 0.5f, 2.0f, 5, 1.0f}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// A node that is a segment decoration, recording its activations.
class ProbeDecoration : public engine::Node, public GVPathSegmentDecoration {
public:
    void activate() override { ++activations; }
    void deactivate() override {}
    int activations = 0;
};

TEST(PathSegmentDecorations, OnlyDecorationsAreTakenInLayerOrder) {
    auto* top = engine::Node::create();
    auto* entities = engine::Node::create();
    auto* impostor = engine::Node::create();
    impostor->setName("lamp");
    top->addChild(impostor);
    auto* lamp = new ProbeDecoration();
    lamp->autorelease();
    lamp->setName("lamp");
    entities->addChild(lamp);
    auto* sign = new ProbeDecoration();
    sign->autorelease();
    sign->setName("sign");
    entities->addChild(sign);

    ValueMap record = segment(1, 2);
    record["decos"] = engine::ValueVector{Value("lamp"), Value("sign"), Value("missing")};
    GVPathSegment seg(record);
    // A null layer is passed over, and a name found in no layer adds nothing.
    seg.createDecos({top, nullptr, entities});
    // "lamp" first matches a plain node in the top layer, which is skipped.
    ASSERT_EQ(seg.getDecorations().size(), 1u);
    EXPECT_EQ(seg.getDecorations()[0], sign);

    // Each segment holds its own reference to a decoration: the copy adds one and the assignment
    // another, and both are given back when the block ends.
    const unsigned before = sign->getReferenceCount();
    {
        GVPathSegment copy(seg);
        EXPECT_EQ(sign->getReferenceCount(), before + 1);
        GVPathSegment assigned(segment(0, 0));
        assigned = copy;
        EXPECT_EQ(sign->getReferenceCount(), before + 2);
    }
    EXPECT_EQ(sign->getReferenceCount(), before);
    // There is no LayerFixture here to drain the pool, so the test does it itself.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
