/*
 * Checks how a GVExoSkeletonNode turns a pose into vertices, indices, bounds and pixels. A test
 * sets a pose through the fixture's helper or showFrame; updateVertices then builds one quad per
 * pose entry from the part's corners, the entry's matrix and its alpha, and frame draws the
 * result. Opacity, masks, part alpha and fill value are set before the pose, because
 * updateVertices is the step that works them into the quads. Fixture part 0 is the body and part 1
 * the arm, and many expected numbers rest on their sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "SkeletonTestSupport.h"
#include "engine/base/Director.h"
#include "engine/renderer/TexturedQuad.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonNode.h"

namespace {

// The matrix numbers are passed row by row, so x and y close the first and second rows.
engine::Mat4 translation(float x, float y) {
    return engine::Mat4(1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Compares exactly, without tolerance, because an unused vertex is expected to be cleared in
// position, colour and texture coordinates alike.
bool isZero(const engine::TexturedVertex& v) {
    return v.vertices.x == 0 && v.vertices.y == 0 && v.vertices.z == 0 && v.colors.r == 0 &&
           v.colors.g == 0 && v.colors.b == 0 && v.colors.a == 0 && v.u == 0 && v.v == 0;
}

class SkeletonNodeTest : public skeleton_test::SheetTest {
protected:
    // The base set-up has to run before the fixture is loaded, and the node is made from the
    // asset. A failed ASSERT here keeps the test body from running with a null pointer.
    void SetUp() override {
        SheetTest::SetUp();
        asset = loadFixture();
        ASSERT_NE(asset, nullptr);
        node = makeNode(asset);
        ASSERT_NE(node, nullptr);
    }

    // Shows parts (0 body, 1 arm, -1 none) at the given translations.
    void pose(const std::vector<int32_t>& parts, const std::vector<engine::Vec2>& at,
              const std::vector<int32_t>& alphas) {
        // One matrix is made per entry of at, so parts, at and alphas should have the same length
        // unless a short pose is wanted. The new pose reaches the vertices with the updateVertices
        // call below.
        std::vector<engine::Mat4> matrices;
        for (const auto& p : at) matrices.push_back(translation(p.x, p.y));
        node->getData()->setPose(parts, matrices, {}, alphas);
        node->updateVertices();
    }

    GVExoSkeletonDataAsset* asset = nullptr;
    GVExoSkeletonNode* node = nullptr;
};

TEST_F(SkeletonNodeTest, VerticesAreTheLaidOut24ByteFormat) {
    // Checked while compiling: 12 bytes of position, 4 of colour and 8 of texture coordinates make
    // 24. A reordered or padded struct would stop the build here.
    static_assert(sizeof(engine::TexturedVertex) == 24);
    static_assert(offsetof(engine::TexturedVertex, colors) == 12);
    static_assert(offsetof(engine::TexturedVertex, u) == 16);

    // The arm comes first in the pose although it is part 1, so quads follow pose order: vertices
    // 0..3 are the arm and 4..7 the body.
    pose({1, 0}, {{100, 50}, {0, 0}}, {255, 255});
    const auto& vertices = node->getVertices();
    ASSERT_EQ(vertices.size(), 8u);
    // The arm (centred on (6, 4), 4 x 2 points) moved by (100, 50).
    const GVExoSkeletonPart& arm = asset->getParts()[1];
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(vertices[k].vertices.x, arm.positions[k].x + 100);
        EXPECT_FLOAT_EQ(vertices[k].vertices.y, arm.positions[k].y + 50);
        EXPECT_FLOAT_EQ(vertices[k].u, arm.texCoords[k].first);
        EXPECT_EQ(vertices[k].colors.r, 255);
        EXPECT_EQ(vertices[k].colors.a, 255);
    }
    // Index values point into the part's own quad, in the part's order.
    const auto& indices = node->getIndices();
    ASSERT_EQ(indices.size(), 12u);
    for (size_t j = 0; j < 6; ++j) {
        EXPECT_EQ(indices[j], arm.indices[j]);
        // The second quad's indices are shifted by the 4 vertices in front of it.
        EXPECT_EQ(indices[6 + j], 4 + asset->getParts()[0].indices[j]);
    }
}

// The factors multiply and the result is cut to a whole byte: 255 x 0.5 = 127.5 gives 127, and
// with a mask at half 255 x 0.5 x 0.5 = 63.75 gives 63. The masked alpha has no effect on a part
// that is not masked, as the first row shows with 0.
TEST_F(SkeletonNodeTest, AlphaCombinesPoseOpacityFactorAndMask) {
    const struct {
        const char* name;
        float factor;
        bool masked;
        float maskedAlpha;
        int32_t poseAlpha;
        uint8_t vertexAlpha;
    } cases[] = {
        {"opaque", 1.0f, false, 0.0f, 255, 255},     {"half faded", 0.5f, false, 0.0f, 255, 127},
        {"masked away", 1.0f, true, 0.0f, 255, 0},   {"masked at half", 0.5f, true, 0.5f, 255, 63},
        {"pose alpha", 1.0f, false, 0.0f, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->setOpacityFactor(c.factor);
        node->setMaskedPartAlpha(c.maskedAlpha);
        // The node is shared by the rows, so a mask from the row before has to be cleared first.
        node->setMaskedParts({});
        if (c.masked) node->maskPart("body");
        pose({0}, {{0, 0}}, {c.poseAlpha});
        EXPECT_EQ(node->getVertices()[0].colors.a, c.vertexAlpha);
    }
    // The last row leaves no mask behind, so both calls name parts that are not masked, and the
    // set must stay empty.
    node->unmaskPart("body");
    node->unmaskPart("never-masked");
    EXPECT_TRUE(node->getMaskedParts().empty());
}

TEST_F(SkeletonNodeTest, ArraysKeepTheirCapacityAndZeroTheTail) {
    // Five parts take 20 vertices and 30 indices. The next pose uses 12 vertices, so 12..19 must
    // be cleared, or the old parts would still be drawn; vertex 11 is the last one in use.
    pose({0, 1, 0, 1, 0}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {255, 255, 255, 255, 255});
    pose({1, 0, 1}, {{1, 1}, {2, 2}, {3, 3}}, {255, 255, 255});
    const auto& vertices = node->getVertices();
    ASSERT_EQ(vertices.size(), 20u);
    EXPECT_EQ(node->getIndices().size(), 30u);
    for (size_t i = 12; i < 20; ++i) EXPECT_TRUE(isZero(vertices[i])) << i;
    EXPECT_FALSE(isZero(vertices[11]));

    // The draw submits the whole capacity.
    frame(node);
    EXPECT_EQ(node->getTrianglesCommand().getVertexCount(), 20);
    EXPECT_EQ(node->getTrianglesCommand().getIndexCount(), 30);
}

TEST_F(SkeletonNodeTest, UnknownPartsAndShortPosesDrawNothing) {
    // -1, an index past the parts and a part without matrix or alpha.
    node->getData()->setPose({-1, 7, 0}, {translation(3, 3), translation(4, 4)}, {}, {255, 255});
    node->updateVertices();
    const auto& vertices = node->getVertices();
    // Entries that cannot be drawn still take up their quads, 3 x 4 = 12, with zeros that cover no
    // pixel.
    ASSERT_EQ(vertices.size(), 12u);
    for (const auto& v : vertices) EXPECT_TRUE(isZero(v));
    EXPECT_EQ(node->getBounds().size.width, 0);
    frame(node);
}

TEST_F(SkeletonNodeTest, BoundsAlwaysHoldTheOriginAndScaleIntoTheContentSize) {
    pose({}, {}, {});
    EXPECT_TRUE(node->getBounds().size.equals(engine::Size(0, 0)));
    EXPECT_TRUE(node->getContentSize().equals(engine::Size(0, 0)));

    // The arm spans x 4..8 and y 3..5 around its centre (6, 4); moved by
    // (12, 3) it spans x 16..20 and y 6..8.
    pose({1}, {{12, 3}}, {255});
    // The box is stretched to include (0, 0), so it is 20 x 8 and not the arm's own 4 x 2.
    EXPECT_EQ(node->getBounds().origin, engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(node->getBounds().size.width, 20);
    EXPECT_FLOAT_EQ(node->getBounds().size.height, 8);

    engine::Director* director = engine::Director::getInstance();
    // The director is shared with other tests, so its factor is put back right after the update
    // that reads it. With factor 2 the 20 x 8 box gives a content size of 40 x 16.
    const float scale = director->getContentScaleFactor();
    director->setContentScaleFactor(2.0f);
    node->updateVertices();
    director->setContentScaleFactor(scale);
    EXPECT_TRUE(node->getContentSize().equals(engine::Size(40, 16)));
}

TEST_F(SkeletonNodeTest, ShowFrameCopiesTheFrameAndIgnoresIndicesOutOfRange) {
    node->showFrame(1, 0);
    EXPECT_EQ(node->getData()->getPartIndices(), (std::vector<int32_t>{1, -1}));
    // The fixture has three animations and "walk" keeps three frames, so 3 is one past the end. A
    // refused call leaves the earlier pose in place.
    node->showFrame(3, 0);
    node->showFrame(0, 3);
    node->showFrame(-1, 0);
    EXPECT_EQ(node->getData()->getPartIndices(), (std::vector<int32_t>{1, -1}));
}

TEST_F(SkeletonNodeTest, FlipsSetTheScaleOnlyOnChange) {
    node->setScaleX(2.0f);
    // A flip writes -1 or 1 outright and does not negate the present scale, so the 2 is lost.
    // Setting the same flip again does nothing, which is why the 3 set below survives.
    node->setFlippedX(true);
    EXPECT_EQ(node->getScaleX(), -1.0f);
    node->setScaleX(3.0f);
    node->setFlippedX(true);
    EXPECT_EQ(node->getScaleX(), 3.0f);
    node->setFlippedX(false);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    node->setFlippedY(true);
    EXPECT_EQ(node->getScaleY(), -1.0f);
    EXPECT_TRUE(node->isFlippedY());
}

TEST_F(SkeletonNodeTest, PartAlphaChangesStayWithTheirNode) {
    // Both nodes come from one asset, so a change written into shared parts would show up in the
    // other node's alpha.
    GVExoSkeletonNode* other = makeNode(asset);
    node->multiplyPartAlpha("body.png", 0.0f);
    pose({0}, {{0, 0}}, {255});
    other->getData()->setPose({0}, {translation(0, 0)}, {}, {255});
    other->updateVertices();
    EXPECT_EQ(node->getVertices()[0].colors.a, 0);
    EXPECT_EQ(other->getVertices()[0].colors.a, 255);
}

// A gauge drawn as a fill part shows the given share of itself, cut from
// the right; the other parts and a whole gauge stay as drawn.
TEST_F(SkeletonNodeTest, FillValueCutsOnlyFillPartsFromTheRight) {
    // The new image name is what makes the arm a fill part. The change goes to this node's own
    // parts, and the references below point into that same list.
    node->getData()->getParts()[1].imageName = "gauge_fill.png";
    const GVExoSkeletonPart& gauge = node->getData()->getParts()[1];
    const GVExoSkeletonPart& body = node->getData()->getParts()[0];
    float left = gauge.positions[0].x, right = left, leftU = gauge.texCoords[0].first, rightU = leftU;
    for (size_t k = 0; k < 4; ++k) {
        left = std::min(left, gauge.positions[k].x);
        right = std::max(right, gauge.positions[k].x);
        leftU = std::min(leftU, gauge.texCoords[k].first);
        rightU = std::max(rightU, gauge.texCoords[k].first);
    }
    const struct {
        float value;
        float shown;  // share of the gauge drawn
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f, 0.0f}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // At 0.5 the arm's x range 4..8 becomes 4..6. Values outside 0..1 are held to the nearer
        // end, so -2 draws nothing and 3 the whole gauge.
        node->setFillValue(c.value);
        pose({1, 0}, {{0, 0}, {0, 0}}, {255, 255});
        const auto& vertices = node->getVertices();
        float minX = vertices[0].vertices.x, maxX = minX, minU = vertices[0].u, maxU = minU;
        for (size_t k = 0; k < 4; ++k) {
            minX = std::min(minX, vertices[k].vertices.x);
            maxX = std::max(maxX, vertices[k].vertices.x);
            minU = std::min(minU, vertices[k].u);
            maxU = std::max(maxU, vertices[k].u);
        }
        EXPECT_FLOAT_EQ(minX, left);
        EXPECT_FLOAT_EQ(maxX - minX, (right - left) * c.shown);
        // The texture range is cut by the same share as the width, so the image is cropped and not
        // squeezed.
        EXPECT_FLOAT_EQ(minU, leftU);
        EXPECT_FLOAT_EQ(maxU - minU, (rightU - leftU) * c.shown);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(vertices[4 + k].vertices.x, body.positions[k].x);
            EXPECT_FLOAT_EQ(vertices[4 + k].u, body.texCoords[k].first);
        }
    }
}

// Two parts drawn at a known pose: the half-transparent red body, and the
// green arm over it where they overlap.
TEST_F(SkeletonNodeTest, DrawsTwoPartsInPoseOrder) {
    // Body (10 x 5) centred on (16, 12): x 11..21, y 9.5..14.5.
    // Arm (4 x 2 around (6, 4)) moved by (10, 9): x 14..18, y 12..14.
    pose({0, 1}, {{16, 12}, {10, 9}}, {128, 255});
    const render_test::Bytes pixels = frame(node);
    // Alpha blends like the colour, so the target keeps 128 + 255 / 2.
    EXPECT_TRUE(render_test::near(at(pixels, 12, 10), {128, 0, 0, 191}, 3));
    // This pixel lies in both parts, and the arm hides the body because it comes later in the
    // pose.
    EXPECT_TRUE(render_test::near(at(pixels, 16, 13), {0, 255, 0, 255}));
    // Above the body's top edge at 14.5 the background shows, as it does in the far corner.
    EXPECT_TRUE(render_test::near(at(pixels, 16, 16), {0, 0, 0, 255}));
    EXPECT_TRUE(render_test::near(at(pixels, 2, 2), {0, 0, 0, 255}));
    EXPECT_EQ(node->getTrianglesCommand().getVertexCount(), 8);
}

}  // namespace
