/*
 * Checks DrawNode from two sides: the pixels its shapes leave on a canvas, and the vertices,
 * capacities and batches it reports. Filled shapes and thick segments go into a triangle buffer,
 * thin lines into a separate line buffer, and a non-empty buffer costs one batch per frame. Tests
 * add shapes first and draw a frame where pixels or batch counts are wanted, since these come from
 * rendering; vertex counts can be read straight after a draw call. Probed coordinates count from
 * the bottom-left pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

namespace {

using engine::Color4F;
using engine::DrawNode;
using engine::Vec2;
using render_test::Pixel;

const Color4F kRed(1, 0, 0, 1);
const Color4F kGreen(0, 1, 0, 1);
const Color4F kBlue(0, 0, 1, 1);
const Color4F kWhite(1, 1, 1, 1);
// Zero alpha makes a border invisible, which drawPolygon answers by adding no border vertices.
const Color4F kClear(0, 0, 0, 0);
const Pixel kBlackPixel{0, 0, 0, 255};
const Pixel kRedPixel{255, 0, 0, 255};
const Pixel kGreenPixel{0, 255, 0, 255};
const Pixel kBluePixel{0, 0, 255, 255};
const Pixel kWhitePixel{255, 255, 255, 255};

using DrawNodeTest = render_test::CanvasTest;

TEST_F(DrawNodeTest, ShapesCoverTheirGeometry) {
    DrawNode* node = DrawNode::create();
    ASSERT_NE(node, nullptr);
    // A solid rectangle from (2, 2) to (10, 8).
    node->drawSolidRect(Vec2(2, 2), Vec2(10, 8), kRed);
    // A green square from (18, 4) to (28, 14) with a blue border 2 to either
    // side of its edges.
    const Vec2 square[4] = {Vec2(18, 4), Vec2(28, 4), Vec2(28, 14), Vec2(18, 14)};
    // The border straddles the outline: around the left edge at x = 18 it runs from 16 to 20, so
    // pixels 17 and 19 are blue, 20 is green and 15 stays black.
    node->drawPolygon(square, 4, kGreen, 2.0f, kBlue);
    // A segment from (6, 24) to (14, 24), 2 thick on each side, round ends.
    node->drawSegment(Vec2(6, 24), Vec2(14, 24), 2.0f, kWhite);

    const auto pixels = frame(node);
    struct Probe {
        int x, y;
        Pixel expected;
        const char* what;
    };
    // Pixel n spans n to n + 1, so a shape ending at x = 10 has 9 as its last pixel. The round
    // ends are tested by distance: pixel (4, 22) has its centre at (4.5, 22.5), about 2.12 from
    // the end point (6, 24) and so outside the radius of 2, while (4, 24) is about 1.58 away and
    // inside.
    const std::vector<Probe> probes = {
        {2, 2, kRedPixel, "rectangle, bottom-left pixel"},
        {9, 7, kRedPixel, "rectangle, top-right pixel"},
        {10, 5, kBlackPixel, "right of the rectangle"},
        {5, 8, kBlackPixel, "above the rectangle"},
        {1, 5, kBlackPixel, "left of the rectangle"},
        {23, 9, kGreenPixel, "polygon inside"},
        {20, 9, kGreenPixel, "polygon inside, past the border"},
        {19, 9, kBluePixel, "border inside the left edge"},
        {17, 9, kBluePixel, "border outside the left edge"},
        {15, 9, kBlackPixel, "beyond the border"},
        {23, 15, kBluePixel, "border outside the top edge"},
        {23, 16, kBlackPixel, "beyond the top border"},
        {10, 24, kWhitePixel, "segment centre"},
        {10, 22, kWhitePixel, "segment lower side"},
        {10, 26, kBlackPixel, "above the segment"},
        {4, 24, kWhitePixel, "inside the round start"},
        {15, 24, kWhitePixel, "inside the round end"},
        {4, 22, kBlackPixel, "corner a square cap would fill"},
        {15, 25, kBlackPixel, "corner a square cap would fill, end"},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(render_test::near(at(pixels, p.x, p.y), p.expected, 3)) << p.what;
    }
    // The three shapes are triangles in one buffer, so they share a batch.
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
}

TEST_F(DrawNodeTest, OpacityScalesThePremultipliedColour) {
    DrawNode* node = DrawNode::create();
    // The colour goes in without its alpha multiplied. Were only the opacity applied to red, the
    // result would be near 128 instead of 64.
    node->drawSolidRect(Vec2(0, 0), Vec2(32, 32), Color4F(1, 0, 0, 0.5f));
    node->setOpacity(128);
    const auto pixels = frame(node);
    // Alpha 0.5 x opacity 128 / 255: a quarter of red over black.
    EXPECT_TRUE(render_test::near(at(pixels, 16, 16), Pixel{64, 0, 0, 255}, 3));
}

TEST_F(DrawNodeTest, VerticesAddedPerShape) {
    const Vec2 pentagon[5] = {Vec2(0, 0), Vec2(4, 0), Vec2(5, 3), Vec2(2, 5), Vec2(-1, 3)};
    struct Case {
        const char* name;
        std::function<void(DrawNode*)> draw;
        int triangleVertices;
        int lineVertices;
    };
    // Counts are vertices, three to a triangle. The pentagon's fill takes 5 - 2 = 3 triangles, 9
    // vertices, and its border adds 6 for each of 5 edges, giving 39. A null point list must add
    // nothing even though its count says 4. Some lambdas hold pentagon by reference, so they may
    // run only inside this test.
    const std::vector<Case> cases = {
        {"solid rectangle", [](DrawNode* n) { n->drawSolidRect(Vec2(0, 0), Vec2(4, 4), kRed); },
         6, 0},
        {"pentagon with border",
         [&](DrawNode* n) { n->drawPolygon(pentagon, 5, kRed, 1.0f, kBlue); }, 39, 0},
        {"pentagon, zero border width",
         [&](DrawNode* n) { n->drawPolygon(pentagon, 5, kRed, 0.0f, kBlue); }, 9, 0},
        {"pentagon, transparent border",
         [&](DrawNode* n) { n->drawPolygon(pentagon, 5, kRed, 1.0f, kClear); }, 9, 0},
        {"one point", [&](DrawNode* n) { n->drawPolygon(pentagon, 1, kRed, 1.0f, kBlue); }, 0,
         0},
        {"no points", [](DrawNode* n) { n->drawPolygon(nullptr, 4, kRed, 1.0f, kBlue); }, 0, 0},
        {"segment", [](DrawNode* n) { n->drawSegment(Vec2(0, 0), Vec2(10, 0), 2.0f, kRed); }, 18,
         0},
        {"line", [](DrawNode* n) { n->drawLine(Vec2(0, 0), Vec2(10, 0), kRed); }, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawNode* node = DrawNode::create();
        c.draw(node);
        EXPECT_EQ(node->getTriangleCount(), c.triangleVertices);
        EXPECT_EQ(node->getLineCount(), c.lineVertices);
        // The render command's count has to follow the buffer at once, without a frame being
        // drawn.
        EXPECT_EQ(node->getTriangleCommand().getVertexDrawCount(), size_t(c.triangleVertices));
    }
}

TEST_F(DrawNodeTest, SegmentCornersFollowItsDirection) {
    DrawNode* node = DrawNode::create();
    node->drawSegment(Vec2(0, 0), Vec2(10, 0), 2.0f, kRed);
    const DrawNode::Vertex* v = node->getTriangleVertices();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 18; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
        // Solid body vertices have a unit texture coordinate across the
        // segment; the cap corners reach sqrt(2).
        const float length = v[i].texCoord.x * v[i].texCoord.x + v[i].texCoord.y * v[i].texCoord.y;
        // length holds the square of the length, so the cap corners show up as 2 and no root is
        // taken.
        EXPECT_TRUE(std::abs(length - 1.0f) < 1e-4f || std::abs(length - 2.0f) < 1e-4f) << i;
    }
    // The caps reach one radius beyond both ends.
    EXPECT_FLOAT_EQ(minX, -2.0f);
    EXPECT_FLOAT_EQ(maxX, 12.0f);
    EXPECT_FLOAT_EQ(minY, -2.0f);
    EXPECT_FLOAT_EQ(maxY, 2.0f);
}

TEST_F(DrawNodeTest, BuffersGrowPastTheirInitialCapacityAndKeepEveryShape) {
    DrawNode* node = DrawNode::create();
    EXPECT_EQ(node->getTriangleCapacity(), DrawNode::INITIAL_TRIANGLE_CAPACITY);
    EXPECT_EQ(node->getLineCapacity(), DrawNode::INITIAL_LINE_CAPACITY);

    // 85 rectangles fill 510 of the 512 vertices; the first is visible.
    node->drawSolidRect(Vec2(0, 0), Vec2(8, 8), kRed);
    // Filler away from the probed pixels: it only uses up vertices, 6 per rectangle, 85 * 6 = 510
    // with the first.
    for (int i = 1; i < 85; ++i) node->drawSolidRect(Vec2(40, 40), Vec2(41, 41), kRed);
    EXPECT_EQ(node->getTriangleCapacity(), 512);

    // The next one passes 512: the capacity doubles and the buffer is
    // uploaded again as a whole.
    node->drawSolidRect(Vec2(10, 0), Vec2(18, 8), kGreen);
    EXPECT_EQ(node->getTriangleCount(), 516);
    EXPECT_EQ(node->getTriangleCapacity(), 1024);
    EXPECT_EQ(node->getTriangleCommand().getVertexCapacity(), 1024u);

    auto pixels = frame(node);
    // The red rectangle was added before the growth, so its pixel shows that the old vertices were
    // carried over.
    EXPECT_TRUE(render_test::near(at(pixels, 4, 4), kRedPixel));
    EXPECT_TRUE(render_test::near(at(pixels, 14, 4), kGreenPixel));

    // Shapes added after a drawn frame are uploaded on their own and join
    // those already on the GPU, frame after frame.
    node->drawSolidRect(Vec2(20, 0), Vec2(28, 8), kBlue);
    // 516 + 6 = 522 still fits in 1024, so this shape does not trigger the full upload that
    // follows growth.
    pixels = frame(node);
    EXPECT_TRUE(render_test::near(at(pixels, 4, 4), kRedPixel));
    EXPECT_TRUE(render_test::near(at(pixels, 24, 4), kBluePixel));
    // Nothing is added between these frames, so the picture has to come from what is already
    // uploaded.
    for (int i = 0; i < 3; ++i) pixels = frame(node);
    EXPECT_TRUE(render_test::near(at(pixels, 14, 4), kGreenPixel));
    EXPECT_TRUE(render_test::near(at(pixels, 24, 4), kBluePixel));
}

TEST_F(DrawNodeTest, ClearEmptiesTheBuffersAndKeepsTheirCapacity) {
    DrawNode* node = DrawNode::create(3.0f);
    // 100 * 6 = 600 vertices pass 512 and force one doubling.
    for (int i = 0; i < 100; ++i) node->drawSolidRect(Vec2(0, 0), Vec2(8, 8), kRed);
    node->drawLine(Vec2(0, 0), Vec2(5, 5), kRed);
    node->setLineWidth(7.0f);
    ASSERT_EQ(node->getTriangleCapacity(), 1024);

    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0);
    EXPECT_EQ(node->getLineCount(), 0);
    // clear() goes back to the width given to create(), dropping the 7 set later.
    EXPECT_EQ(node->getLineWidth(), 3.0f);
    EXPECT_TRUE(render_test::near(at(frame(node), 4, 4), kBlackPixel));
    // Counts the frame drawn just above, so the two checks must keep this order.
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 0u);

    // Drawing again reuses the capacity and shows only the new shape.
    node->drawSolidRect(Vec2(10, 10), Vec2(20, 20), kGreen);
    EXPECT_EQ(node->getTriangleCapacity(), 1024);
    const auto pixels = frame(node);
    EXPECT_TRUE(render_test::near(at(pixels, 15, 15), kGreenPixel));
    EXPECT_TRUE(render_test::near(at(pixels, 4, 4), kBlackPixel));
}

TEST_F(DrawNodeTest, OneCommandPerNonEmptyBuffer) {
    struct Case {
        const char* name;
        std::function<void(DrawNode*)> draw;
        unsigned batches;
    };
    const std::vector<Case> cases = {
        {"empty", [](DrawNode*) {}, 0},
        {"only lines",
         [](DrawNode* n) {
             n->drawLine(Vec2(0, 0), Vec2(10, 10), kRed);
             n->drawLine(Vec2(0, 10), Vec2(10, 0), kRed);
         },
         1},
        {"shapes and lines",
         [](DrawNode* n) {
             // The rectangle and the segment join in the triangle buffer; the line needs the
             // second batch.
             n->drawSolidRect(Vec2(0, 0), Vec2(4, 4), kRed);
             n->drawSegment(Vec2(0, 0), Vec2(9, 9), 1.0f, kRed);
             n->drawLine(Vec2(0, 10), Vec2(10, 0), kRed);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawNode* node = DrawNode::create();
        c.draw(node);
        frame(node);
        EXPECT_EQ(render_test::renderer()->getDrawnBatches(), c.batches);
    }
}

TEST_F(DrawNodeTest, AnIsolatedNodeIgnoresItsParentsTransform) {
    // Both settings are drawn with the same probes, so the plain case proves that the parent's
    // offset matters.
    for (const bool isolated : {false, true}) {
        SCOPED_TRACE(isolated ? "isolated" : "not isolated");
        engine::Node* parent = engine::Node::create();
        parent->setPosition(16, 0);
        DrawNode* node = DrawNode::create();
        node->drawSolidRect(Vec2(2, 2), Vec2(8, 8), kRed);
        node->setIsolated(isolated);
        parent->addChild(node);
        const auto pixels = frame(parent);
        EXPECT_TRUE(render_test::near(at(pixels, 5, 5), isolated ? kRedPixel : kBlackPixel));
        // The rectangle's pixel 5 moves to 5 + 16 = 21 when the parent's transform applies.
        EXPECT_TRUE(render_test::near(at(pixels, 21, 5), isolated ? kBlackPixel : kRedPixel));
    }
}

}  // namespace
