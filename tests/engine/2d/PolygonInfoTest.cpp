#include <gtest/gtest.h>

#include "engine/2d/PolygonInfo.h"

namespace {

using engine::PolygonInfo;
using engine::TexturedQuad;
using engine::TrianglesCommand;

TEST(PolygonInfoTest, CopiesOfABorrowedQuadOwnTheirArrays) {
    TexturedQuad quad;
    quad.br.vertices.x = 7;
    PolygonInfo info;
    info.setQuad(&quad);
    info.setRect(engine::Rect(1, 2, 3, 4));
    info.setFilename("a.png");
    EXPECT_FALSE(info.ownsVertices());

    PolygonInfo copy(info);
    PolygonInfo assigned;
    assigned = info;
    quad.br.vertices.x = 9;
    for (const PolygonInfo* p : {&copy, &assigned}) {
        EXPECT_TRUE(p->ownsVertices());
        ASSERT_EQ(p->getVertCount(), 4u);
        ASSERT_EQ(p->getTriangles().indexCount, 6);
        EXPECT_NE(p->getVertices(), &quad.tl);
        // The copy keeps the values of the moment it was made.
        EXPECT_FLOAT_EQ(p->getVertices()[3].vertices.x, 7);
        EXPECT_EQ(p->getIndices()[3], 3);
        EXPECT_EQ(p->getFilename(), "a.png");
        EXPECT_FLOAT_EQ(p->getRect().size.height, 4);
    }
    const engine::PolygonInfo& self = assigned;
    assigned = self;  // assignment to itself keeps the vertices
    EXPECT_FLOAT_EQ(assigned.getVertices()[3].vertices.x, 7);
}

TEST(PolygonInfoTest, BorrowedTrianglesOutliveTheRecord) {
    engine::TexturedVertex verts[3];
    unsigned short indices[3] = {0, 1, 2};
    TrianglesCommand::Triangles triangles;
    triangles.verts = verts;
    triangles.indices = indices;
    triangles.vertCount = 3;
    triangles.indexCount = 3;
    {
        // Stack arrays: freeing them would be caught by the sanitizer, and
        // so would leaking the owned copy that setTriangles replaces.
        PolygonInfo owner;
        PolygonInfo source;
        source.setTriangles(triangles);
        owner = source;
        owner.setTriangles(triangles);
        EXPECT_EQ(owner.getVertices(), verts);
    }
    EXPECT_EQ(indices[1], 1);
}

}  // namespace
