/*
 * Draws full-screen quads at chosen depths into a 4x4 colour target with a combined depth and
 * stencil texture, then checks which colour survives. A test builds its states, hands run() a
 * callback that records draws through draw(), and compares pixels of the returned image. Since
 * run() clears colour, depth and stencil first, only the draws inside one callback decide the
 * result.
 */
#include <gtest/gtest.h>

#include "GpuFixture.h"

namespace gpu_test {
namespace {

using mtl::CompareFunction;
using mtl::StencilOperation;

// Takes z from a uniform, so one pipeline and one quad serve every depth. With w = 1 the value
// reaches clip space unchanged, and the tests rely on -0.5 being visible, as in OpenGL's -1 to 1
// clip range.
const std::string kDepthVertex = R"(//@xlat stage=vertex entry=xlatMtlMain1
//@input a_position loc=0 type=float vec=2
//@block xlat_VertexUniforms binding=0 size=16
//@total 4
#version 330 core
layout(location=0) in vec2 a_position;
layout(std140) uniform xlat_VertexUniforms { float u_z; };
void main() {
    gl_Position = vec4(a_position, u_z, 1.0);
    gl_Position.y = -gl_Position.y;
}
)";

class DepthStencilTest : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        color = makeTarget(4, 4);
        auto d = mtl::TextureDescriptor::texture2DDescriptor(
            mtl::PixelFormat::Depth32Float_Stencil8, 4, 4, false);
        d.usage = mtl::TextureUsage::RenderTarget;
        d.storageMode = mtl::StorageMode::Private;
        depth = device->newTextureWithDescriptor(d);
        // The pipeline has to name the same depth and stencil format as the attachments run()
        // binds; makePipeline() itself sets only a colour format.
        pipeline = makePipeline(kDepthVertex, kColorFragment, [](auto& p) {
            p.depthAttachmentPixelFormat = mtl::PixelFormat::Depth32Float_Stencil8;
            p.stencilAttachmentPixelFormat = mtl::PixelFormat::Depth32Float_Stencil8;
        });
    }

    void draw(mtl::RenderCommandEncoder& e, float z, std::array<float, 4> rgba,
              const mtl::Ptr<mtl::DepthStencilState>& state) {
        e.setRenderPipelineState(pipeline);
        // A null state leaves the encoder's current one in place, so it stands for the default
        // only when no earlier draw in the same pass has set a state.
        if (state) e.setDepthStencilState(state);
        e.setVertexBuffer(fullScreenQuad(), 0, 0);
        e.setVertexBytes(&z, 4, 1);
        e.setFragmentBytes(rgba.data(), 16, 1);
        e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
    }

    Image run(const std::function<void(mtl::RenderCommandEncoder&)>& encode) {
        auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
        pass.colorAttachments[0].texture = color;
        pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
        pass.colorAttachments[0].clearColor = mtl::ClearColorMake(0, 0, 0, 1);
        pass.depthAttachment.texture = depth;
        pass.depthAttachment.loadAction = mtl::LoadAction::Clear;
        pass.depthAttachment.clearDepth = 1.0;
        pass.stencilAttachment.texture = depth;
        pass.stencilAttachment.loadAction = mtl::LoadAction::Clear;
        pass.stencilAttachment.clearStencil = 0;
        auto commandBuffer = queue->commandBuffer();
        auto encoder = commandBuffer->renderCommandEncoderWithDescriptor(pass);
        encode(*encoder);
        encoder->endEncoding();
        commandBuffer->commit();
        return readPixels(*color);
    }

    mtl::Ptr<mtl::DepthStencilState> depthState(CompareFunction compare, bool write) {
        mtl::DepthStencilDescriptor d;
        d.depthCompareFunction = compare;
        d.depthWriteEnabled = write;
        return device->newDepthStencilStateWithDescriptor(d);
    }

    mtl::Ptr<mtl::Texture> color;
    mtl::Ptr<mtl::Texture> depth;
    mtl::Ptr<mtl::RenderPipelineState> pipeline;
};

const Pixel kRed{0, 0, 255, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{255, 0, 0, 255};

TEST_F(DepthStencilTest, LessKeepsTheNearestSurface) {
    auto less = depthState(CompareFunction::Less, true);
    Image image = run([&](auto& e) {
        draw(e, 0.0f, {1, 0, 0, 1}, less);
        draw(e, 0.5f, {0, 1, 0, 1}, less);   // behind: hidden
        draw(e, -0.5f, {0, 0, 1, 1}, less);  // in front: shown
    });
    EXPECT_EQ(image.at(1, 1), kBlue);
}

// The first draw must store its depth for the second, at 0.0, to fail Less and leave red. OpenGL
// stops depth writes when its depth test is disabled, so treating Always as no test at all would
// let green through.
TEST_F(DepthStencilTest, AlwaysWithWriteStillWritesDepth) {
    Image image = run([&](auto& e) {
        draw(e, -0.5f, {1, 0, 0, 1}, depthState(CompareFunction::Always, true));
        draw(e, 0.0f, {0, 1, 0, 1}, depthState(CompareFunction::Less, false));
    });
    EXPECT_EQ(image.at(2, 2), kRed);
}

// Had the first draw stored 0.5, the second at 0.9 would fail Less and the pixel would stay red.
TEST_F(DepthStencilTest, DefaultStateNeitherTestsNorWrites) {
    Image image = run([&](auto& e) {
        draw(e, 0.5f, {1, 0, 0, 1}, nullptr);
        // Nothing was written, so depth is still the cleared 1.0.
        draw(e, 0.9f, {0, 1, 0, 1}, depthState(CompareFunction::Less, false));
    });
    EXPECT_EQ(image.at(0, 0), kGreen);
}

TEST_F(DepthStencilTest, StencilMasksLaterDraws) {
    mtl::StencilDescriptor mark;
    mark.depthStencilPassOperation = StencilOperation::Replace;
    mtl::DepthStencilDescriptor markState;
    // Both faces get the same operations, so the result doesn't depend on the quad's winding,
    // which the y flip in the vertex shader reverses.
    markState.frontFaceStencil = mark;
    markState.backFaceStencil = mark;
    mtl::StencilDescriptor equal;
    equal.stencilCompareFunction = CompareFunction::Equal;
    mtl::DepthStencilDescriptor testState;
    testState.frontFaceStencil = equal;
    testState.backFaceStencil = equal;
    auto marking = device->newDepthStencilStateWithDescriptor(markState);
    auto testing = device->newDepthStencilStateWithDescriptor(testState);

    Image image = run([&](auto& e) {
        // The reference 1 is what Replace writes and what Equal later compares with; it stays set
        // for both draws.
        e.setStencilFrontReferenceValue(1, 1);
        // Only columns 0 and 1 are marked, so the later full-size draw passes at (0, 3) and fails
        // at (3, 3), where the stencil is still the cleared 0.
        e.setScissorRect({0, 0, 2, 4});
        draw(e, 0, {1, 0, 0, 1}, marking);
        e.setScissorRect({0, 0, 4, 4});
        draw(e, 0, {0, 1, 0, 1}, testing);
    });
    EXPECT_EQ(image.at(0, 3), kGreen);
    EXPECT_EQ(image.at(3, 3), (Pixel{0, 0, 0, 255}));
}

}  // namespace
}  // namespace gpu_test
