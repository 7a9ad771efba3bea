/*
 * Checks what a device reports about itself, which resources it refuses, and how it behaves off
 * its GL thread, on a borrowed context and when released from a handler. Where a refusal is
 * reported as a message, the test reads it with takeMessages(), which also empties the list that
 * would otherwise fail the test in TearDown().
 */
#include <gtest/gtest.h>

#include <thread>

#include "GpuFixture.h"
#include "system/metal/Testing.h"

namespace gpu_test {
namespace {

using mtl::FeatureSet;

class DeviceTest : public GpuFixture {};

// Passes only where the context comes from Mesa's llvmpipe software rasterizer; a hardware driver
// reports another name.
TEST_F(DeviceTest, NamesTheRenderer) {
    EXPECT_NE(device->name().find("llvmpipe"), std::string::npos);
}

TEST_F(DeviceTest, ClaimsTheNewestIOSFamilyByDefault) {
    EXPECT_EQ(device->maxFeatureSet(), mtl::kDefaultFeatureSet);
    EXPECT_TRUE(device->supportsFeatureSet(FeatureSet::iOS_GPUFamily4_v2));
    device->setMaxFeatureSet(mtl::kNoFeatureSet);
    for (int code = 15; code >= 0; --code) {
        EXPECT_FALSE(device->supportsFeatureSet(FeatureSet(code))) << code;
    }
}

TEST_F(DeviceTest, SupportsIOSCodesUpToTheConfiguredMaximum) {
    struct Case {
        int maximum;
        FeatureSet asked;
        bool supported;
    };
    // Codes are ordered as plain numbers, not by family: with maximum 7, iOS_GPUFamily3_v2 (7) is
    // supported while iOS_GPUFamily1_v4 (8) is not, though its family is lower.
    const Case cases[] = {
        {15, FeatureSet::iOS_GPUFamily4_v2, true},    {15, FeatureSet::iOS_GPUFamily1_v1, true},
        {15, FeatureSet::macOS_GPUFamily1_v1, false}, {15, FeatureSet(16), false},
        {0, FeatureSet::iOS_GPUFamily1_v1, true},     {0, FeatureSet::iOS_GPUFamily2_v1, false},
        {7, FeatureSet::iOS_GPUFamily3_v2, true},     {7, FeatureSet::iOS_GPUFamily1_v4, false},
    };
    for (const Case& c : cases) {
        device->setMaxFeatureSet(c.maximum);
        EXPECT_EQ(device->supportsFeatureSet(c.asked), c.supported)
            << "maximum " << c.maximum << ", asked " << int(c.asked);
    }
}

TEST_F(DeviceTest, RefusesTexturesItCannotStore) {
    using mtl::PixelFormat;
    using mtl::TextureDescriptor;
    struct Case {
        const char* name;
        TextureDescriptor descriptor;
        const char* message;
    };
    auto cube = TextureDescriptor::textureCubeDescriptor(PixelFormat::RGBA8Unorm, 4, false);
    cube.height = 2;
    auto levels = TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 4, 4, false);
    // A 4x4 image has levels of 4, 2 and 1 pixels, so a fourth cannot fit.
    levels.mipmapLevelCount = 4;
    auto type = levels;
    // The copy inherits the four levels, so they are put back to 1 to leave the unknown type as
    // the only fault.
    type.mipmapLevelCount = 1;
    type.textureType = mtl::TextureType(3);
    const Case cases[] = {
        {"Etc2", TextureDescriptor::texture2DDescriptor(PixelFormat::ETC2_RGB8, 4, 4, false),
         "compressed pixel format 180"},
        {"Pvrtc", TextureDescriptor::texture2DDescriptor(PixelFormat::PVRTC_RGBA_4BPP, 8, 8, false),
         "compressed pixel format 166"},
        {"Invalid", TextureDescriptor::texture2DDescriptor(PixelFormat::Invalid, 4, 4, false),
         "pixel format 0 is not supported"},
        {"Empty", TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 0, 4, false),
         "size 0x4"},
        {"TooLarge",
         TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 1u << 20, 4, false),
         "is outside"},
        {"CubeNotSquare", cube, "square"},
        {"TooManyLevels", levels, "4 mipmap levels, at most 3 fit"},
        {"UnknownType", type, "texture type 3"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(device->newTextureWithDescriptor(c.descriptor)) << c.name;
        // Taking the messages in every turn keeps one case from matching text left by the case
        // before it.
        EXPECT_TRUE(contains(takeMessages(), c.message)) << c.name;
    }
    EXPECT_FALSE(device->newBufferWithLength(0, mtl::ResourceOptions::StorageModeShared));
    EXPECT_TRUE(contains(takeMessages(), "at least one byte"));
}

TEST_F(DeviceTest, BuffersStartZeroed) {
    auto buffer = device->newBufferWithLength(64, mtl::ResourceOptions::StorageModeShared);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->length(), 64u);
    const auto* bytes = static_cast<const uint8_t*>(buffer->contents());
    EXPECT_EQ(std::count(bytes, bytes + 64, 0), 64);
}

TEST_F(DeviceTest, GLWorkIsRefusedOffTheGLThread) {
    std::string error;
    mtl::Ptr<mtl::Library> library;
    mtl::Ptr<mtl::Texture> texture;
    std::thread([&] {
        library = device->newLibraryWithSource(kColorFragment, nullptr, &error);
        // Creating objects needs no GL and works anywhere.
        texture = device->newTextureWithDescriptor(
            mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::RGBA8Unorm, 2, 2, false));
        device->pump();
    }).join();
    // join() has ordered the thread's writes before these reads, so the plain locals need no lock.
    // The library call reports through its error string, pump() through the message handler.
    EXPECT_FALSE(library);
    EXPECT_NE(error.find("GL thread"), std::string::npos);
    EXPECT_TRUE(texture);
    EXPECT_TRUE(contains(takeMessages(), "pump must be called on the device's GL thread"));
}

TEST_F(DeviceTest, RunsOnAContextItDoesNotOwn) {
    // The fixture's device made a context current on this thread, as a
    // window would; a second device draws on it and leaves it alive.
    auto guest = mtl::CreateDeviceWithCurrentContext();
    ASSERT_TRUE(guest);
    guest->setValidationEnabled(true);
    auto d = mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::BGRA8Unorm, 2, 2, false);
    d.usage = mtl::TextureUsage::RenderTarget;
    auto target = guest->newTextureWithDescriptor(d);
    auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
    pass.colorAttachments[0].clearColor = mtl::ClearColorMake(0, 1, 0, 1);
    auto commandBuffer = guest->newCommandQueue()->commandBuffer();
    commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
    commandBuffer->commit();
    guest->waitIdle();
    // readPixels() works from the texture alone, so it can read a target that belongs to the
    // guest.
    EXPECT_EQ(readPixels(*target).at(1, 1), (Pixel{0, 255, 0, 255}));
    // The guest and what was made from it go before the fixture draws again; if that took the
    // shared context along, the red clear below would fail.
    commandBuffer.reset();
    target.reset();
    guest.reset();

    auto own = makeTarget(1, 1);
    renderPass(own, mtl::ClearColorMake(1, 0, 0, 1), {});
    EXPECT_EQ(readPixels(*own).at(0, 0), (Pixel{0, 0, 255, 255}));
}

TEST_F(DeviceTest, LastReleaseInsideAHandlerEndsTheDeviceSafely) {
    // Signals when the handler is destroyed, which happens after its command
    // buffer, and with it the device, was released.
    struct SignalWhenGone {
        mtl::dispatch_semaphore_t semaphore;
        ~SignalWhenGone() { mtl::dispatch_semaphore_signal(semaphore); }
    };
    auto gone = mtl::dispatch_semaphore_create(0);
    auto guard = std::make_shared<SignalWhenGone>();
    guard->semaphore = gone;
    auto commandBuffer = queue->commandBuffer();
    commandBuffer->addCompletedHandler([guard](mtl::CommandBuffer*) {});
    // Leaves the handler with the only reference to the guard, so the signal cannot come while the
    // handler exists.
    guard.reset();
    // Completions are held before commit, since a handler that ran at once could finish while the
    // test still owned references, and the last release would not happen on the completion thread.
    mtl::testing::holdCompletions(true);
    commandBuffer->commit();
    // From here the completion thread holds the last references.
    commandBuffer.reset();
    queue.reset();
    device.reset();
    mtl::testing::holdCompletions(false);
    // Blocks until the guard is destroyed; if it never is, the test hangs. TearDown() then finds a
    // null device and skips its waitIdle().
    mtl::dispatch_semaphore_wait(gone, mtl::DISPATCH_TIME_FOREVER);
}

}  // namespace
}  // namespace gpu_test
