/*
 * Checks a layer without a window: how it hands out drawables, what presenting triggers, and when
 * a frame's pixels can be read back. SetUp() gives it the fixture's device and an 8x6 size;
 * frame() records a clear and a present but leaves the commit to the caller, so a test can add
 * handlers in between. The framebuffer-only setting decides whether a headless frame is drawn and
 * can be read, so tests that read a drawable's pixels switch it off.
 */
#include <gtest/gtest.h>

#include <thread>

#include "GpuFixture.h"

namespace gpu_test {
namespace {

class LayerTest : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        layer = mtl::Layer::layer();
        layer->setDevice(device);
        layer->setPixelFormat(mtl::PixelFormat::BGRA8Unorm);
        layer->setDrawableSize({8, 6});
    }

    // A frame as the renderer draws it: clear the drawable, present, commit.
    mtl::Ptr<mtl::CommandBuffer> frame(const mtl::Ptr<mtl::Drawable>& drawable, float red) {
        auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
        pass.colorAttachments[0].texture = drawable->texture();
        pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
        pass.colorAttachments[0].clearColor = mtl::ClearColorMake(red, 0, 0, 1);
        auto commandBuffer = queue->commandBuffer();
        // Reserves this buffer's place in the queue now, before it is committed.
        commandBuffer->enqueue();
        commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
        commandBuffer->presentDrawable(drawable);
        return commandBuffer;
    }

    mtl::Ptr<mtl::Layer> layer;
};

TEST_F(LayerTest, HandsOutARingOfThreeDrawablesOfTheDrawableSize) {
    // The pointers are only compared, never followed, because the drawables are released at the
    // end of each turn.
    std::vector<mtl::Texture*> textures;
    for (int i = 0; i < 4; ++i) {
        auto drawable = layer->nextDrawable();
        ASSERT_TRUE(drawable);
        textures.push_back(drawable->texture().get());
        EXPECT_EQ(drawable->texture()->width(), 8u);
        EXPECT_EQ(drawable->texture()->height(), 6u);
        EXPECT_EQ(drawable->texture()->pixelFormat(), mtl::PixelFormat::BGRA8Unorm);
    }
    EXPECT_NE(textures[0], textures[1]);
    EXPECT_NE(textures[1], textures[2]);
    EXPECT_NE(textures[0], textures[2]);
    // The fourth request comes back to the first texture, which fixes the ring at three.
    EXPECT_EQ(textures[3], textures[0]);

    layer->setDrawableSize({4, 4});
    // A new size takes effect with the next drawable; an empty size yields null and a message
    // instead.
    EXPECT_EQ(layer->nextDrawable()->texture()->width(), 4u);
    layer->setDrawableSize({0, 0});
    EXPECT_FALSE(layer->nextDrawable());
    EXPECT_TRUE(contains(takeMessages(), "drawable size is empty"));
}

TEST_F(LayerTest, PresentingRecordsTheDrawableAndCallsTheWindowHandler) {
    auto drawable = layer->nextDrawable();
    frame(drawable, 1)->commit();
    EXPECT_EQ(layer->lastPresentedTexture(), drawable->texture());

    int presents = 0;
    layer->setPresentHandler([&] { ++presents; });
    frame(layer->nextDrawable(), 1)->commit();
    // The count is read straight after commit() with no wait, so the handler has to run within
    // that call.
    EXPECT_EQ(presents, 1);
    // Headless there is no window to copy into; a window's context has one.
    EXPECT_TRUE(contains(takeMessages(), "no window framebuffer"));
}

TEST_F(LayerTest, TheOverlayPainterDrawsOverEachFrameAsItIsShown) {
    // Set before the drawable is requested, because its texture is written by the painter and read
    // back afterwards.
    layer->setFramebufferOnly(false);
    std::vector<mtl::Texture*> painted;
    const uint8_t green[4] = {0, 255, 0, 255};
    layer->setOverlayPainter([&](mtl::Texture& texture) {
        painted.push_back(&texture);
        texture.replaceRegion(mtl::RegionMake2D(6, 4, 1, 1), 0, green, 4);
    });
    auto drawable = layer->nextDrawable();
    frame(drawable, 1)->commit();
    device->waitIdle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], drawable->texture().get());
    const Image image = readPixels(*drawable->texture());
    EXPECT_EQ(image.at(6, 4), kGreenBGRA) << "painted after the frame's own pass";
    // The painted pixel's left neighbour is still red, so the paint stayed inside its 1x1 region.
    EXPECT_EQ(image.at(5, 4), kRedBGRA);
}

TEST_F(LayerTest, CaptureReadsTheFrameBackOnTheCompletionThread) {
    // The capture path: after the frame completes, a handler copies the
    // drawable into a new shared texture and reads it once that copy completes.
    layer->setFramebufferOnly(false);
    auto drawable = layer->nextDrawable();
    auto commandBuffer = frame(drawable, 1);
    mtl::Texture* presented = drawable->texture().get();
    std::vector<uint8_t> captured;
    commandBuffer->addCompletedHandler([&](mtl::CommandBuffer*) {
        auto copy = device->newTextureWithDescriptor(mtl::TextureDescriptor::texture2DDescriptor(
            presented->pixelFormat(), presented->width(), presented->height(), false));
        auto readBack = queue->commandBuffer();
        readBack->enqueue();
        auto blit = readBack->blitCommandEncoder();
        blit->copyFromTexture(presented, 0, 0, {}, mtl::SizeMake(8, 6, 1), copy, 0, 0, {});
        blit->endEncoding();
        // copy is captured by value: it is a local of the outer handler, which may have returned
        // by the time this one runs, and a reference would dangle. captured belongs to the test
        // and lives past waitIdle().
        readBack->addCompletedHandler([&, copy](mtl::CommandBuffer*) {
            captured.resize(8 * 6 * 4);
            copy->getBytes(captured.data(), 8 * 4, mtl::RegionMake2D(0, 0, 8, 6), 0);
        });
        readBack->commit();
    });
    commandBuffer->commit();
    // The test gives up its drawable while the handler still uses a raw texture pointer, so the
    // texture has to outlive this reference.
    drawable.reset();
    // Must also cover the second command buffer, which is committed from inside the first one's
    // handler; only then is captured filled.
    device->waitIdle();
    ASSERT_EQ(captured.size(), 8u * 6 * 4);
    Image image{8, 6, 4, captured};
    EXPECT_EQ(image.at(0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(image.at(7, 5), (Pixel{0, 0, 255, 255}));
}

TEST_F(LayerTest, HeadlessAFrameIsDrawnOnlyWhileTheLayerIsReadable) {
    // No one sees a headless screen, and a framebuffer-only frame cannot be
    // read back: it is not drawn.
    auto unseen = layer->nextDrawable();
    // The layer is still framebuffer-only when this frame is committed, which is what keeps it
    // from being drawn.
    frame(unseen, 1)->commit();
    // A capture asked for during a frame makes the layer readable after its
    // drawable was handed out: that frame is drawn.
    auto captured = layer->nextDrawable();
    layer->setFramebufferOnly(false);
    frame(captured, 1)->commit();
    device->waitIdle();
    // The textures carry their own flag, so it is cleared on both before reading.
    for (const auto& drawable : {unseen, captured}) drawable->texture()->setFramebufferOnly(false);
    // The test doesn't fix what an undrawn texture holds, so it only requires that the frame's red
    // is missing.
    EXPECT_NE(readPixels(*unseen->texture()).at(0, 0), kRedBGRA);
    EXPECT_EQ(readPixels(*captured->texture()).at(3, 2), kRedBGRA);
}

TEST_F(LayerTest, CopyingAFramebufferOnlyDrawableIsReported) {
    auto drawable = layer->nextDrawable();  // framebuffer-only by default
    EXPECT_TRUE(drawable->texture()->isFramebufferOnly());
    auto copy = device->newTextureWithDescriptor(
        mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::BGRA8Unorm, 8, 6, false));
    auto commandBuffer = queue->commandBuffer();
    auto blit = commandBuffer->blitCommandEncoder();
    blit->copyFromTexture(drawable->texture(), 0, 0, {}, mtl::SizeMake(8, 6, 1), copy, 0, 0, {});
    blit->endEncoding();
    commandBuffer->commit();
    // The copy returns nothing to check, so the message is the sign that it was refused.
    EXPECT_TRUE(contains(takeMessages(), "the source is a framebuffer-only texture"));

    layer->setFramebufferOnly(false);
    EXPECT_FALSE(layer->nextDrawable()->texture()->isFramebufferOnly());
}

TEST_F(LayerTest, NextDrawableRunsWorkCommittedFromOtherThreads) {
    auto target = makeTarget(1, 1);
    std::thread([&] {
        auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
        pass.colorAttachments[0].texture = target;
        pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
        pass.colorAttachments[0].clearColor = mtl::ClearColorMake(0, 1, 0, 1);
        auto commandBuffer = queue->commandBuffer();
        commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
        commandBuffer->commit();
    }).join();
    // commit() off the GL thread only queues the work: the target still reads as all zeros, alpha
    // included. If the commit or this read ran it, the test could not show that nextDrawable()
    // does.
    EXPECT_EQ(readPixels(*target).at(0, 0), (Pixel{0, 0, 0, 0}));
    // The returned drawable is dropped; the call is made for its side effect of running the queued
    // work.
    layer->nextDrawable();
    EXPECT_EQ(readPixels(*target).at(0, 0), (Pixel{0, 255, 0, 255}));
}

}  // namespace
}  // namespace gpu_test
