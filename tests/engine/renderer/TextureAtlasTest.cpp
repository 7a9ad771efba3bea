/*
 * Checks how a texture atlas keeps its quads, count, capacity and index list in step while quads
 * are updated, inserted, removed and resized. Quads are told apart by one number written into
 * their x coordinates, so a test writes tagged quads, runs an operation and reads the slots back
 * as a list of numbers. The fixture gives its tests a new atlas of ten slots over a bare texture,
 * while the index test builds its own atlas without a texture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

using engine::TextureAtlas;
using engine::TexturedQuad;

namespace {

// A quad whose every vertex sits at x = `tag`, so slots can be told apart.
TexturedQuad quad(float tag) {
    TexturedQuad q;
    q.tl.vertices.x = q.bl.vertices.x = q.tr.vertices.x = q.br.vertices.x = tag;
    return q;
}

// Reads straight from the quad array, so `count` may pass getTotalQuads() but must stay within the
// capacity.
std::vector<float> tags(TextureAtlas& atlas, size_t count) {
    std::vector<float> result;
    for (size_t i = 0; i < count; ++i) result.push_back(atlas.getQuads()[i].tl.vertices.x);
    return result;
}

class TextureAtlasTest : public testing::Test {
protected:
    void SetUp() override {
        texture = new engine::Texture2D();
        ASSERT_TRUE(atlas.initWithTexture(texture, 10));
    }
    // Gives up only the reference that came from new; the atlas is a member, so it is destroyed
    // after this runs.
    void TearDown() override { texture->release(); }

    engine::Texture2D* texture = nullptr;
    TextureAtlas atlas;
};

TEST(TextureAtlasIndicesTest, EachQuadGetsTwoTrianglesOfItsFourVertices) {
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.initWithTexture(nullptr, 3));
    // Six indices per quad make 18 for three. Quad i starts at vertex 4i: quad 2 gives 8, 9, 10
    // and 11, 10, 9, two triangles that share the edge 9-10.
    const std::vector<uint16_t> indices(atlas.getIndices(), atlas.getIndices() + 18);
    EXPECT_EQ(indices,
              (std::vector<uint16_t>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9}));
    EXPECT_EQ(atlas.getTotalQuads(), 0u);
    EXPECT_EQ(atlas.getCapacity(), 3u);
}

TEST_F(TextureAtlasTest, HoldsItsTexture) {
    EXPECT_EQ(atlas.getTexture(), texture);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    auto* other = new engine::Texture2D();
    atlas.setTexture(other);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(other->getReferenceCount(), 2u);
    other->release();
}

TEST_F(TextureAtlasTest, UpdateBeyondTheCountLeavesTheSlotsBetweenZero) {
    // Writing slot 5 of an empty atlas raises the count to 5 + 1 = 6; the later write to slot 1
    // lies inside the count and leaves it alone.
    atlas.updateQuad(quad(7), 5);
    EXPECT_EQ(atlas.getTotalQuads(), 6u);
    EXPECT_EQ(tags(atlas, 6), (std::vector<float>{0, 0, 0, 0, 0, 7}));
    atlas.updateQuad(quad(2), 1);
    EXPECT_EQ(atlas.getTotalQuads(), 6u);
}

TEST_F(TextureAtlasTest, InsertShiftsTheQuadsFromTheIndexOn) {
    for (int i = 0; i < 3; ++i) atlas.updateQuad(quad(float(i + 1)), size_t(i));
    atlas.insertQuad(quad(9), 0);
    EXPECT_EQ(atlas.getTotalQuads(), 4u);
    EXPECT_EQ(tags(atlas, 4), (std::vector<float>{9, 1, 2, 3}));

    atlas.insertQuad(quad(8), 4);  // at the end: nothing moves
    EXPECT_EQ(tags(atlas, 5), (std::vector<float>{9, 1, 2, 3, 8}));
}

TEST_F(TextureAtlasTest, RemoveMovesTheRestDown) {
    for (int i = 0; i < 4; ++i) atlas.updateQuad(quad(float(i + 1)), size_t(i));
    atlas.removeQuadAtIndex(1);
    EXPECT_EQ(tags(atlas, 3), (std::vector<float>{1, 3, 4}));
    atlas.removeQuadAtIndex(2);  // the last one: nothing moves
    EXPECT_EQ(atlas.getTotalQuads(), 2u);
    EXPECT_EQ(tags(atlas, 2), (std::vector<float>{1, 3}));

    atlas.increaseTotalQuadsWith(3);
    EXPECT_EQ(atlas.getTotalQuads(), 5u);
    atlas.removeAllQuads();
    EXPECT_EQ(atlas.getTotalQuads(), 0u);
    EXPECT_EQ(atlas.getCapacity(), 10u);
}

TEST_F(TextureAtlasTest, ResizeKeepsTheQuadsThatFit) {
    for (int i = 0; i < 7; ++i) atlas.updateQuad(quad(float(i + 1)), size_t(i));
    // Shrinking below the seven quads in use cuts the count too, and the quads cut off are lost:
    // growing again later brings zeros.
    ASSERT_TRUE(atlas.resizeCapacity(4));
    EXPECT_EQ(atlas.getTotalQuads(), 4u);
    EXPECT_EQ(atlas.getCapacity(), 4u);
    EXPECT_EQ(tags(atlas, 4), (std::vector<float>{1, 2, 3, 4}));

    ASSERT_TRUE(atlas.resizeCapacity(4));
    EXPECT_EQ(atlas.getTotalQuads(), 4u);

    ASSERT_TRUE(atlas.resizeCapacity(6));
    EXPECT_EQ(tags(atlas, 6), (std::vector<float>{1, 2, 3, 4, 0, 0}));
    // Growth must extend the index list as well: slot 5 has its indices from 5 * 6 = 30 on and its
    // vertices from 5 * 4 = 20 on.
    const uint16_t* last = atlas.getIndices() + 5 * 6;
    EXPECT_EQ(std::vector<uint16_t>(last, last + 6),
              (std::vector<uint16_t>{20, 21, 22, 23, 22, 21}));
}

TEST_F(TextureAtlasTest, OperationsStayInsideTheArrays) {
    atlas.updateQuad(quad(1), 10);  // one past the last slot
    EXPECT_EQ(atlas.getTotalQuads(), 0u);
    atlas.removeQuadAtIndex(0);  // nothing in use
    EXPECT_EQ(atlas.getTotalQuads(), 0u);

    for (size_t i = 0; i < 10; ++i) atlas.updateQuad(quad(float(i)), i);
    // The insert is ignored as a whole, so slot 3 keeps its tag 3 instead of being shifted.
    atlas.insertQuad(quad(99), 3);  // full
    EXPECT_EQ(atlas.getTotalQuads(), 10u);
    EXPECT_EQ(atlas.getQuads()[3].tl.vertices.x, 3.0f);

    atlas.removeAllQuads();
    atlas.increaseTotalQuadsWith(12);
    EXPECT_EQ(atlas.getTotalQuads(), 10u);
}

TEST_F(TextureAtlasTest, DescriptionCountsTheQuadsInUse) {
    atlas.increaseTotalQuadsWith(10);
    ASSERT_TRUE(atlas.resizeCapacity(12));
    atlas.increaseTotalQuadsWith(2);
    EXPECT_EQ(atlas.getDescription(), "<TextureAtlas | totalQuads = 12>");
}

}  // namespace
