/*
 * Checks what a render pass leaves in its target: clears and loads, orientation, viewport and
 * scissor, culling, blending and write masks. Most tests encode one pass through the fixture's
 * helper, read the target back and compare pixels in BGRA order with row 0 at the top.
 * Parameterized suites run the same drawing code over a table of states, so a new combination is
 * one more row. Where state could leak between passes, or earlier pixels must survive, a test runs
 * two passes on one target.
 */
#include <gtest/gtest.h>

#include <thread>

#include "GpuFixture.h"

namespace gpu_test {
namespace {

using mtl::Ptr;

class RenderPassTest : public GpuFixture {};

TEST_F(RenderPassTest, ClearCopiedToSharedTextureReadsBackAsBGRA) {
    auto target = makeTarget(64, 64);
    // With no encoding callback the pass does nothing but clear.
    renderPass(target, mtl::ClearColorMake(1, 0, 0, 1), {});

    auto copy = device->newTextureWithDescriptor(
        mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::BGRA8Unorm, 64, 64, false));
    auto commandBuffer = queue->commandBuffer();
    auto blit = commandBuffer->blitCommandEncoder();
    blit->copyFromTexture(target, 0, 0, mtl::OriginMake(0, 0, 0), mtl::SizeMake(64, 64, 1), copy, 0,
                          0, mtl::OriginMake(0, 0, 0));
    blit->endEncoding();
    // Read where the engine reads: on the completion thread, from the copy.
    std::vector<uint8_t> bytes(64 * 64 * 4);
    std::thread::id handlerThread;
    commandBuffer->addCompletedHandler([&](mtl::CommandBuffer*) {
        handlerThread = std::this_thread::get_id();
        copy->getBytes(bytes.data(), 64 * 4, mtl::RegionMake2D(0, 0, 64, 64), 0);
    });
    commandBuffer->commit();
    device->waitIdle();

    // An id that was never assigned would differ as well. It is the pixel comparison that proves
    // the handler ran, because the bytes start out as zero.
    EXPECT_NE(handlerThread, std::this_thread::get_id());
    Image image{64, 64, 4, bytes};
    for (std::size_t y = 0; y < 64; ++y) {
        for (std::size_t x = 0; x < 64; ++x) {
            ASSERT_EQ(image.at(x, y), kRedBGRA) << "at " << x << ", " << y;
        }
    }
}

TEST_F(RenderPassTest, UpperHalfOfClipSpaceIsTheTopOfTheTarget) {
    auto target = makeTarget(64, 32);
    auto pipeline = makePipeline(kPositionVertex, kColorFragment);
    // Covers x in [-1, 1] and y in [0, 1] of clip space.
    auto triangle = makeBuffer({-1, 0, 3, 0, -1, 2});
    const float red[4] = {1, 0, 0, 1};
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setRenderPipelineState(pipeline);
        e.setVertexBuffer(triangle, 0, 0);
        e.setFragmentBytes(red, sizeof red, 1);
        e.drawPrimitives(mtl::PrimitiveType::Triangle, 0, 3);
    });
    Image image = readPixels(*target);
    // Clip-space y = 0 falls between rows 15 and 16 of 32. Checking both sides of that edge
    // catches a flip as well as an offset of one row.
    for (std::size_t x = 0; x < 64; ++x) {
        EXPECT_EQ(image.at(x, 0), kRedBGRA) << "row 0, x " << x;
        EXPECT_EQ(image.at(x, 15), kRedBGRA) << "row 15, x " << x;
        EXPECT_EQ(image.at(x, 16), kBlackBGRA) << "row 16, x " << x;
        EXPECT_EQ(image.at(x, 31), kBlackBGRA) << "row 31, x " << x;
    }
}

// The flags tell "not set" from "set to an empty rectangle": without a scissor the whole target is
// drawn, with an empty one nothing is.
struct ConfineCase {
    const char* name;
    bool setViewport;
    mtl::Viewport viewport;
    bool setScissor;
    mtl::ScissorRect scissor;
    // Expected coloured rectangle: x, y, width, height from the top left.
    std::size_t x, y, width, height;
};

class ConfineTest : public RenderPassTest, public testing::WithParamInterface<ConfineCase> {};

TEST_P(ConfineTest, DrawsOnlyInsideTheTopLeftRectangle) {
    const ConfineCase& c = GetParam();
    auto target = makeTarget(64, 32);
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        if (c.setViewport) e.setViewport(c.viewport);
        if (c.setScissor) e.setScissorRect(c.scissor);
        encodeFill(e, {1, 0, 0, 1});
    });
    Image image = readPixels(*target);
    for (std::size_t y = 0; y < 32; ++y) {
        for (std::size_t x = 0; x < 64; ++x) {
            // The far edges are excluded, so a width of 0 matches no pixel and the empty scissor
            // expects black everywhere.
            const bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
            ASSERT_EQ(image.at(x, y), inside ? kRedBGRA : kBlackBGRA) << "at " << x << ", " << y;
        }
    }
}

// When both are set, the overlap counts. The viewport spans columns 0 to 31 and the scissor
// columns 16 to 47 and rows 2 to 5, which leaves 16 columns and 4 rows starting at (16, 2).
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ConfineTest,
    testing::Values(
        ConfineCase{"Default", false, {}, false, {}, 0, 0, 64, 32},
        ConfineCase{"ViewportTopLeft", true, {0, 0, 32, 16, -1, 1}, false, {}, 0, 0, 32, 16},
        ConfineCase{"ViewportBottomRight", true, {48, 24, 16, 8, 0, 1}, false, {}, 48, 24, 16, 8},
        ConfineCase{"Scissor", false, {}, true, {40, 20, 8, 4}, 40, 20, 8, 4},
        ConfineCase{"ScissorInsideViewport",
                    true,
                    {0, 0, 32, 32, 0, 1},
                    true,
                    {16, 2, 32, 4},
                    16,
                    2,
                    16,
                    4},
        ConfineCase{"EmptyScissor", false, {}, true, {10, 10, 0, 0}, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// In GL a clear obeys the current scissor and colour mask, while a Metal load action covers the
// whole attachment. State left by the first pass must therefore not limit the clear of the second.
TEST_F(RenderPassTest, ClearIgnoresScissorAndWriteMaskOfEarlierPasses) {
    auto target = makeTarget(8, 8);
    auto redOnly = makePipeline(kPositionVertex, kColorFragment, [](auto& d) {
        d.colorAttachments[0].writeMask = mtl::ColorWriteMask::Red;
    });
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setScissorRect({0, 0, 1, 1});
        // White would set all channels, so a red pixel shows that the write mask was applied.
        const float white[4] = {1, 1, 1, 1};
        e.setRenderPipelineState(redOnly);
        e.setVertexBuffer(fullScreenQuad(), 0, 0);
        e.setFragmentBytes(white, sizeof white, 1);
        e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
    });
    Image first = readPixels(*target);
    EXPECT_EQ(first.at(0, 0), kRedBGRA);  // only red was written, only inside the scissor
    EXPECT_EQ(first.at(1, 1), kBlackBGRA);

    // A leftover scissor would keep (7, 7) black, and a leftover red mask would keep green from
    // being written at (0, 0).
    renderPass(target, mtl::ClearColorMake(0, 1, 0, 1), {});
    Image second = readPixels(*target);
    EXPECT_EQ(second.at(0, 0), kGreenBGRA);
    EXPECT_EQ(second.at(7, 7), kGreenBGRA);
}

TEST_F(RenderPassTest, LoadActionLoadKeepsEarlierPixels) {
    auto target = makeTarget(4, 4);
    renderPass(target, mtl::ClearColorMake(0, 1, 0, 1), {});
    // Built by hand because the pass must load the existing pixels, while the helper is given a
    // clear colour.
    auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = mtl::LoadAction::Load;
    auto commandBuffer = queue->commandBuffer();
    auto encoder = commandBuffer->renderCommandEncoderWithDescriptor(pass);
    // Limits the red fill to columns 0 and 1, leaving the right half to show whether the green was
    // loaded.
    encoder->setScissorRect({0, 0, 2, 4});
    encodeFill(*encoder, {1, 0, 0, 1});
    encoder->endEncoding();
    commandBuffer->commit();
    Image image = readPixels(*target);
    EXPECT_EQ(image.at(0, 0), kRedBGRA);
    EXPECT_EQ(image.at(3, 3), kGreenBGRA);
}

// Winding is given as seen on screen, which keeps the table independent of how the y axis is
// handled underneath.
struct WindingCase {
    const char* name;
    mtl::CullMode cull;
    mtl::Winding front;
    bool clockwiseOnScreen;
    bool drawn;
};

class WindingTest : public RenderPassTest, public testing::WithParamInterface<WindingCase> {};

TEST_P(WindingTest, CullsLikeMetal) {
    const WindingCase& c = GetParam();
    auto target = makeTarget(16, 16);
    auto pipeline = makePipeline(kPositionVertex, kColorFragment);
    // Top, bottom right, bottom left: clockwise as seen on screen.
    std::vector<float> vertices = {0, 1, 1, -1, -1, -1};
    // Swapping the last two corners reverses the winding and leaves the covered area as it was.
    if (!c.clockwiseOnScreen) vertices = {0, 1, -1, -1, 1, -1};
    auto triangle = makeBuffer(vertices);
    const float red[4] = {1, 0, 0, 1};
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setRenderPipelineState(pipeline);
        e.setCullMode(c.cull);
        e.setFrontFacingWinding(c.front);
        e.setVertexBuffer(triangle, 0, 0);
        e.setFragmentBytes(red, sizeof red, 1);
        e.drawPrimitives(mtl::PrimitiveType::Triangle, 0, 3);
    });
    // This pixel is close to the middle column and below the centre, well inside the triangle for
    // either winding.
    EXPECT_EQ(readPixels(*target).at(8, 10), c.drawn ? kRedBGRA : kBlackBGRA);
}

// The same counter-clockwise triangle is dropped or kept under back culling depending on which
// winding counts as front, so both settings have to take effect.
INSTANTIATE_TEST_SUITE_P(
    Faces, WindingTest,
    testing::Values(WindingCase{"NoCulling", mtl::CullMode::None, mtl::Winding::Clockwise, false,
                                true},
                    WindingCase{"BackCullKeepsClockwiseFront", mtl::CullMode::Back,
                                mtl::Winding::Clockwise, true, true},
                    WindingCase{"BackCullDropsCounterClockwise", mtl::CullMode::Back,
                                mtl::Winding::Clockwise, false, false},
                    WindingCase{"FrontCullDropsClockwiseFront", mtl::CullMode::Front,
                                mtl::Winding::Clockwise, true, false},
                    WindingCase{"CounterClockwiseFront", mtl::CullMode::Back,
                                mtl::Winding::CounterClockwise, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The setup starts from the default attachment state. The source is in RGBA order, unlike the
// expected pixel.
struct BlendCase {
    const char* name;
    std::function<void(mtl::RenderPipelineColorAttachmentDescriptor&)> setup;
    std::array<float, 4> source;
    Pixel expected;  // BGRA, over a clear of (0, 0, 1, 1) = blue
};

class BlendTest : public RenderPassTest, public testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, CombinesWithTheTarget) {
    const BlendCase& c = GetParam();
    auto target = makeTarget(4, 4);
    auto pipeline = makePipeline(kPositionVertex, kColorFragment,
                                 [&](auto& d) { c.setup(d.colorAttachments[0]); });
    renderPass(target, mtl::ClearColorMake(0, 0, 1, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setRenderPipelineState(pipeline);
        e.setVertexBuffer(fullScreenQuad(), 0, 0);
        e.setFragmentBytes(c.source.data(), 16, 1);
        e.drawPrimitives(mtl::PrimitiveType::TriangleStrip, 0, 4);
    });
    EXPECT_TRUE(near(readPixels(*target).at(1, 1), c.expected));
}

// With blending off, alpha 0.5 is stored as 128 and does not mix the colours. In the write mask
// cases the channels left out keep the blue clear, so alpha stays 255 even though the source has
// 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    testing::Values(BlendCase{"Off", [](auto&) {}, {1, 0, 0, 0.5f}, {0, 0, 255, 128}},
                    BlendCase{"SourceOver",
                              [](auto& c) {
                                  // Red is 1 * 0.5 and blue 1 * (1 - 0.5), both about 128. Alpha
                                  // has its own factors: 0.5 + 1 * 0.5 = 1, so the target stays
                                  // opaque.
                                  c.blendingEnabled = true;
                                  c.sourceRGBBlendFactor = mtl::BlendFactor::SourceAlpha;
                                  c.destinationRGBBlendFactor =
                                      mtl::BlendFactor::OneMinusSourceAlpha;
                                  c.sourceAlphaBlendFactor = mtl::BlendFactor::One;
                                  c.destinationAlphaBlendFactor =
                                      mtl::BlendFactor::OneMinusSourceAlpha;
                              },
                              {1, 0, 0, 0.5f},
                              {128, 0, 128, 255}},
                    BlendCase{"ReverseSubtract",
                              [](auto& c) {
                                  // Takes the source from the target: blue is 1 - 0.25 = 0.75, or
                                  // 191. The operation is set for RGB alone, so alpha is simply
                                  // the source's 1.
                                  c.blendingEnabled = true;
                                  c.rgbBlendOperation = mtl::BlendOperation::ReverseSubtract;
                                  c.destinationRGBBlendFactor = mtl::BlendFactor::One;
                              },
                              {0, 0, 0.25f, 1},
                              {191, 0, 0, 255}},
                    BlendCase{"WriteMaskGreenOnly",
                              [](auto& c) { c.writeMask = mtl::ColorWriteMask::Green; },
                              {1, 1, 1, 0},
                              {255, 255, 0, 255}},
                    BlendCase{"WriteMaskNone",
                              [](auto& c) { c.writeMask = mtl::ColorWriteMask::None; },
                              {1, 1, 1, 1},
                              {255, 0, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gpu_test
