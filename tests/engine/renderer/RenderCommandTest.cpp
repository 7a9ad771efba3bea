/*
 * Checks what render commands work out when they are initialised, without drawing a frame. The
 * fixture makes two textures and three program states, and the tests pass them through init() in
 * varying combinations, then read back index counts, material ids, blend descriptors and depth. A
 * command reads its program state during init(), so the state is put into the pipeline descriptor
 * first. The custom command test follows buffer ownership through a copy, and the quad command
 * test runs in a child process because the index array it measures is shared by the whole process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "RendererTestSupport.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"

namespace {

using engine::BlendFunc;
using engine::Mat4;
using engine::TexturedVertex;
using engine::TrianglesCommand;
using engine::backend::BlendFactor;
using engine::backend::ProgramState;
using engine::backend::ProgramType;

// The two textures look alike and spriteState and otherState are made the same way, so a differing
// material id can only come from identity or program kind. The base class sets up first and tears
// down last, which keeps these objects inside its lifetime.
class RenderCommandTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        first = render_test::makeWhiteTexture();
        second = render_test::makeWhiteTexture();
        spriteState = render_test::makeSpriteState(first, 8, 8);
        otherState = render_test::makeSpriteState(first, 8, 8);
        // Made with new but given up with release() in TearDown: the state is reference counted,
        // and this fixture holds the first reference.
        grayState = new ProgramState(
            engine::backend::ProgramCache::getBuiltinProgram(ProgramType::GRAY_SCALE));
    }
    void TearDown() override {
        grayState->release();
        otherState->release();
        spriteState->release();
        second->release();
        first->release();
        GpuTest::TearDown();
    }

    // The result points at the fixture's own arrays, so it is good only while the fixture lives.
    // The index count is passed on unchecked, because the tests want to hand over counts that
    // init() has to correct.
    TrianglesCommand::Triangles triangles(int indexCount) {
        TrianglesCommand::Triangles t;
        t.verts = verts;
        t.indices = indices;
        t.vertCount = 4;
        t.indexCount = indexCount;
        return t;
    }

    // The material id of a fresh command drawn with these.
    uint32_t materialOf(ProgramState* state, engine::Texture2D* texture, const BlendFunc& blend) {
        TrianglesCommand command;
        command.getPipelineDescriptor().programState = state;
        command.init(0, texture, blend, triangles(6), Mat4::IDENTITY, 0);
        return command.getMaterialID();
    }

    TexturedVertex verts[4];
    // Nine entries, so that the largest count asked for below still lies inside the array; each
    // value stays under the four vertices.
    unsigned short indices[9] = {0, 1, 2, 3, 2, 1, 0, 1, 2};
    engine::Texture2D* first = nullptr;
    engine::Texture2D* second = nullptr;
    ProgramState* spriteState = nullptr;
    ProgramState* otherState = nullptr;
    ProgramState* grayState = nullptr;
};

TEST_F(RenderCommandTest, IndexCountsAreCutToWholeTriangles) {
    struct Case {
        int given;
        int kept;
    };
    // Counts are rounded down to a multiple of three: 7 keeps 6 and 2 keeps none. -3 is already a
    // multiple of three, so it needs a floor at zero as well.
    for (const Case& c : {Case{7, 6}, Case{2, 0}, Case{9, 9}, Case{-3, 0}}) {
        TrianglesCommand command;
        command.getPipelineDescriptor().programState = spriteState;
        command.init(0, first, BlendFunc::DISABLE, triangles(c.given), Mat4::IDENTITY, 0);
        EXPECT_EQ(command.getIndexCount(), c.kept) << c.given;
        EXPECT_EQ(command.getVertexCount(), 4);
    }
}

TEST_F(RenderCommandTest, MaterialIdsStandForTextureProgramKindAndBlending) {
    const uint32_t base = materialOf(spriteState, first, BlendFunc::ALPHA_PREMULTIPLIED);
    // Zero is the id of a command that never took a material, so a real material must not get it.
    EXPECT_NE(base, 0u);
    EXPECT_EQ(materialOf(otherState, first, BlendFunc::ALPHA_PREMULTIPLIED), base)
        << "another state of the same program kind";

    // Uniform values are not part of the material.
    const Mat4 identity;
    otherState->setUniform(otherState->getUniformLocation("u_MVPMatrix"), identity.m,
                           sizeof(identity.m));
    EXPECT_EQ(materialOf(otherState, first, BlendFunc::ALPHA_PREMULTIPLIED), base);

    // Each of these three changes one ingredient against the base: the texture object, the program
    // kind, then the blend factors.
    EXPECT_NE(materialOf(spriteState, second, BlendFunc::ALPHA_PREMULTIPLIED), base);
    EXPECT_NE(materialOf(grayState, first, BlendFunc::ALPHA_PREMULTIPLIED), base);
    EXPECT_NE(materialOf(spriteState, first, BlendFunc::ALPHA_NON_PREMULTIPLIED), base);
}

TEST_F(RenderCommandTest, MaterialChangesSetTheBlendDescriptorAndOnlyThen) {
    TrianglesCommand command;
    command.getPipelineDescriptor().programState = spriteState;
    command.init(0, first, BlendFunc::ALPHA_NON_PREMULTIPLIED, triangles(6), Mat4::IDENTITY, 0);
    // A reference into the command, so the checks read the descriptor that init() filled in.
    const auto& blend = command.getPipelineDescriptor().blendDescriptor;
    EXPECT_TRUE(blend.blendEnabled);
    EXPECT_EQ(blend.sourceRGBBlendFactor, BlendFactor::SRC_ALPHA);
    EXPECT_EQ(blend.sourceAlphaBlendFactor, BlendFactor::SRC_ALPHA);
    EXPECT_EQ(blend.destinationRGBBlendFactor, BlendFactor::ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(blend.destinationAlphaBlendFactor, BlendFactor::ONE_MINUS_SRC_ALPHA);

    // An owner's own change survives a re-initialisation with the same
    // material.
    const uint32_t id = command.getMaterialID();
    // Stands for a setting made by the owner. init() rewrites the blend descriptor only when the
    // material differs from the last one, so this false has to outlive the next call.
    command.getPipelineDescriptor().blendDescriptor.blendEnabled = false;
    command.init(0, first, BlendFunc::ALPHA_NON_PREMULTIPLIED, triangles(6), Mat4::IDENTITY, 0);
    EXPECT_FALSE(command.getPipelineDescriptor().blendDescriptor.blendEnabled);
    EXPECT_EQ(command.getMaterialID(), id);

    // Re-initialised with any one of the three changed, the command takes the
    // new material: blending on again with the new factors, and a new id.
    struct Change {
        const char* name;
        ProgramState* state;
        engine::Texture2D* texture;
        BlendFunc blend;
    };
    // Each round starts from the same sprite state, first texture and non-premultiplied blend, and
    // changes one of them.
    for (const Change& c :
         {Change{"the blend", spriteState, first, BlendFunc::ALPHA_PREMULTIPLIED},
          Change{"the texture", spriteState, second, BlendFunc::ALPHA_NON_PREMULTIPLIED},
          Change{"the program kind", grayState, first, BlendFunc::ALPHA_NON_PREMULTIPLIED}}) {
        SCOPED_TRACE(c.name);
        TrianglesCommand again;
        again.getPipelineDescriptor().programState = spriteState;
        again.init(0, first, BlendFunc::ALPHA_NON_PREMULTIPLIED, triangles(6), Mat4::IDENTITY, 0);
        const uint32_t before = again.getMaterialID();
        // Switched off so that the check below can tell a rewritten descriptor from one left
        // alone.
        again.getPipelineDescriptor().blendDescriptor.blendEnabled = false;
        again.getPipelineDescriptor().programState = c.state;
        again.init(0, c.texture, c.blend, triangles(6), Mat4::IDENTITY, 0);
        EXPECT_NE(again.getMaterialID(), before);
        const auto& changed = again.getPipelineDescriptor().blendDescriptor;
        EXPECT_TRUE(changed.blendEnabled);
        EXPECT_EQ(changed.sourceRGBBlendFactor, c.blend.src);
        EXPECT_EQ(changed.destinationAlphaBlendFactor, c.blend.dst);
    }

    // A command that skips batching keeps whatever id it had.
    TrianglesCommand loner;
    loner.setSkipBatching(true);
    loner.getPipelineDescriptor().programState = spriteState;
    loner.init(0, second, BlendFunc::ADDITIVE, triangles(6), Mat4::IDENTITY, 0);
    // This command had no id before, so it stays at 0 even with a texture and a program state. Its
    // blending is set all the same, because a command drawn alone still needs it.
    EXPECT_EQ(loner.getMaterialID(), 0u);
    EXPECT_TRUE(loner.getPipelineDescriptor().blendDescriptor.blendEnabled);
}

TEST_F(RenderCommandTest, ThreeDCommandsTakeTheirDepthFromTheVisitingCamera) {
    TrianglesCommand command;
    command.getPipelineDescriptor().programState = spriteState;
    Mat4 moved;
    Mat4::createTranslation(0, 0, -40, &moved);
    command.init(3, first, BlendFunc::DISABLE, triangles(6), moved,
                 engine::RenderCommand::FLAGS_RENDER_AS_3D);
    EXPECT_TRUE(command.is3D());
    // The matrix moves 40 units along z, but depth is measured by the visiting camera; with none,
    // it stays 0.
    EXPECT_EQ(command.getDepth(), 0.0f) << "no camera is visiting";
    EXPECT_EQ(command.getGlobalOrder(), 3.0f);
    EXPECT_EQ(command.getMV().m[14], -40.0f);

    // The same command without the 3D flag: init() has to clear the flag left by the call before.
    command.init(0, first, BlendFunc::DISABLE, triangles(6), moved, 0);
    EXPECT_FALSE(command.is3D());
    EXPECT_EQ(command.getDepth(), 0.0f);
}

TEST_F(RenderCommandTest, CustomCommandCopiesShareTheirBuffers) {
    engine::CustomCommand command;
    command.init(2, BlendFunc::ADDITIVE);
    command.createVertexBuffer(sizeof(TexturedVertex), 10, engine::backend::BufferUsage::STATIC);
    command.createIndexBuffer(engine::backend::IndexFormat::U_INT, 12,
                              engine::backend::BufferUsage::DYNAMIC);
    ASSERT_NE(command.getVertexBuffer(), nullptr);
    // Ten vertices of 24 bytes make 240, and twelve 4-byte indices make 48. Creating a buffer also
    // sets the draw count to its full capacity.
    EXPECT_EQ(command.getVertexBuffer()->getSize(), 240u);
    EXPECT_EQ(command.getIndexBuffer()->getSize(), 48u);
    EXPECT_EQ(command.getIndexSize(), 4u);
    EXPECT_EQ(command.getVertexDrawCount(), 10u);
    EXPECT_EQ(command.getIndexDrawCount(), 12u);
    EXPECT_EQ(command.getPipelineDescriptor().blendDescriptor.destinationRGBBlendFactor,
              BlendFactor::ONE);

    // Counted relative to this value, since the test needs only the difference a copy makes: one
    // more reference while it lives, and none left behind when the scope ends.
    const uint32_t before = command.getVertexBuffer()->getReferenceCount();
    {
        engine::CustomCommand copy(command);
        EXPECT_EQ(copy.getVertexBuffer(), command.getVertexBuffer());
        EXPECT_EQ(copy.getGlobalOrder(), 2.0f);
        EXPECT_EQ(command.getVertexBuffer()->getReferenceCount(), before + 1);
    }
    EXPECT_EQ(command.getVertexBuffer()->getReferenceCount(), before);
}

TEST(QuadCommandTest, TheSharedIndicesGrowWithHeadroomAndKeepOlderArraysAlive) {
    // The shared array is process-wide: the sequence runs in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks made inside the child would not reach this process, so it counts failures and returns
    // them as its exit code; 0 means all held. Ten quads need 60 indices, yet the array starts at
    // 2560. 3000 quads need 18000 and get a quarter more, 22500. Quad 9 starts at vertex 36, so
    // the fourth of its six indices is 36 + 3 = 39 and the sixth 36 + 1 = 37.
    EXPECT_EXIT(
        {
            std::vector<engine::TexturedQuad> quads(3000);
            int failures = 0;
            auto* first = new engine::QuadCommand();
            first->init(0, nullptr, BlendFunc::DISABLE, quads.data(), 10, Mat4::IDENTITY, 0);
            failures += engine::QuadCommand::getSharedIndexCount() != 2560;
            const unsigned short* early = first->getIndices();
            failures += early[6 * 9 + 3] != 39;

            auto* second = new engine::QuadCommand();
            second->init(0, nullptr, BlendFunc::DISABLE, quads.data(), 3000, Mat4::IDENTITY, 0);
            failures += engine::QuadCommand::getSharedIndexCount() != 22500;
            failures += second->getIndices() == early;
            // The first command's indices stay readable until the command
            // that replaced them goes.
            failures += early[6 * 9 + 5] != 37;
            delete first;
            delete second;
            _exit(failures);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
