/*
 * Uploads small pixel patterns into textures, reads them back through the GPU and compares bytes,
 * which covers widening, channel order, row order and bounds. A read-back only reaches its handler
 * once the GPU work has finished, so the tests wait before looking at the result. Mipmap flags,
 * sampler settings, formats with no Metal texture and cube faces are checked as well. Each test
 * releases the textures it makes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "MetalTestSupport.h"
#include "engine/renderer/backend/metal/TextureMTL.h"

using namespace engine::backend;

namespace {

class TextureTest : public backend_test::MetalTest {
protected:
    // The caller owns the returned texture and has to release it.
    TextureMTL* makeTexture(PixelFormat format, uint32_t width, uint32_t height) {
        TextureDescriptor descriptor;
        descriptor.textureFormat = format;
        descriptor.width = width;
        descriptor.height = height;
        return static_cast<TextureMTL*>(backend_test::device().newTexture(descriptor));
    }

    // Reads the whole texture back and waits for the pixels.
    backend_test::Capture readBack(TextureMTL* texture, bool keepRowOrder) {
        // The handler writes into this local by reference from another thread. finishGpuWork()
        // must therefore come before the return, or the handler would write into a dead object.
        backend_test::Capture capture;
        const auto mainThread = std::this_thread::get_id();
        texture->getBytes(0, 0, texture->getWidth(), texture->getHeight(), keepRowOrder,
                          [&](const unsigned char* bytes, size_t width, size_t height) {
                              capture.called = true;
                              capture.offMainThread = std::this_thread::get_id() != mainThread;
                              capture.width = width;
                              capture.height = height;
                              // The bytes can be null when there is nothing to read, in which case
                              // the vector stays empty. Otherwise each pixel counts as four bytes,
                              // whatever the texture's own format is.
                              if (bytes) capture.bytes.assign(bytes, bytes + width * height * 4);
                          });
        finishGpuWork();
        return capture;
    }
};

TEST_F(TextureTest, ThreeByteRowsAreWidenedWithOpaqueAlpha) {
    TextureMTL* texture = makeTexture(PixelFormat::RGB888, 2, 1);
    // Reported sizes are those of the widened pixels: 2 pixels of 4 bytes make 8, where the source
    // row has 6.
    EXPECT_EQ(texture->getBytesPerRow(), 8u);
    EXPECT_EQ(texture->getBitsPerElement(), 32);
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    texture->updateData(pixels, 2, 1, 0);

    const backend_test::Capture capture = readBack(texture, true);
    ASSERT_TRUE(capture.called);
    EXPECT_TRUE(capture.offMainThread);
    EXPECT_EQ(capture.bytes, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
    texture->release();
}

TEST_F(TextureTest, ReadBackHandsRowsOverInTheRequestedOrder) {
    TextureMTL* texture = makeTexture(PixelFormat::RGBA8888, 1, 2);
    // Two rows of one pixel each, with different tens, so that a swapped row shows at once.
    const uint8_t rows[] = {10, 11, 12, 13, 20, 21, 22, 23};
    texture->updateData(rows, 1, 2, 0);

    EXPECT_EQ(readBack(texture, true).bytes,
              (std::vector<uint8_t>{10, 11, 12, 13, 20, 21, 22, 23}));
    EXPECT_EQ(readBack(texture, false).bytes,
              (std::vector<uint8_t>{20, 21, 22, 23, 10, 11, 12, 13}));
    texture->release();
}

TEST_F(TextureTest, BgraTexturesAreReadBackAsRgba) {
    TextureMTL* texture = makeTexture(PixelFormat::BGRA8888, 1, 1);
    // In memory the order is blue 30, green 20, red 10, alpha 40; the read-back swaps the first
    // and third bytes.
    const uint8_t bgra[] = {30, 20, 10, 40};
    texture->updateData(bgra, 1, 1, 0);
    EXPECT_EQ(readBack(texture, true).bytes, (std::vector<uint8_t>{10, 20, 30, 40}));
    texture->release();
}

TEST_F(TextureTest, SubRegionUploadsStayInsideTheTexture) {
    TextureMTL* texture = makeTexture(PixelFormat::RGBA8888, 2, 2);
    // The texture starts out as known zeros, so that any byte written outside the intended pixel
    // shows up below.
    const std::vector<uint8_t> zeros(16, 0);
    texture->updateData(zeros.data(), 2, 2, 0);
    const uint8_t pixel[] = {9, 8, 7, 6};
    // The target is pixel (1, 1), whose bytes start at (1 * 2 + 1) * 4 = 12 in the read-back.
    texture->updateSubData(1, 1, 1, 1, 0, pixel);
    // Column 1 plus width 2 gives 3, past the texture's width of 2. The 0xFF bytes would be
    // visible if even a part of this upload got through.
    const std::vector<uint8_t> big(64, 0xFF);
    texture->updateSubData(1, 1, 2, 2, 0, big.data());  // passes the corner: refused
    EXPECT_TRUE(backend_test::containsText(takeLogLines(), "outside"));

    EXPECT_EQ(readBack(texture, true).bytes,
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 6}));
    texture->release();
}

TEST_F(TextureTest, MipmapsAreMadeOnceForFormatsThatTakeThem) {
    TextureMTL* alpha = makeTexture(PixelFormat::A8, 4, 4);
    alpha->generateMipmaps();
    // For a format that can not have them the request is dropped, and the flag must stay false.
    EXPECT_FALSE(alpha->hasMipmaps());
    alpha->release();

    TextureMTL* rgba = makeTexture(PixelFormat::RGBA8888, 4, 4);
    rgba->generateMipmaps();
    EXPECT_TRUE(rgba->hasMipmaps());
    rgba->generateMipmaps();
    EXPECT_TRUE(rgba->hasMipmaps());
    rgba->release();

    // A level uploaded by the caller counts as mipmaps made.
    TextureMTL* uploaded = makeTexture(PixelFormat::RGBA8888, 4, 4);
    // Level 1 of a 4x4 texture is 2x2, which takes 2 * 2 * 4 = 16 bytes.
    const std::vector<uint8_t> level1(16, 1);
    uploaded->updateData(level1.data(), 2, 2, 1);
    EXPECT_TRUE(uploaded->hasMipmaps());
    uploaded->release();
}

TEST_F(TextureTest, DontCareKeepsTheSamplerSettings) {
    TextureMTL* texture = makeTexture(PixelFormat::RGBA8888, 2, 2);
    // The first descriptor sets values that differ from each other, so that the second call shows
    // which ones are kept.
    SamplerDescriptor sampler;
    sampler.sAddressMode = SamplerAddressMode::MIRROR_REPEAT;
    sampler.tAddressMode = SamplerAddressMode::REPEAT;
    sampler.minFilter = SamplerFilter::LINEAR_MIPMAP_NEAREST;
    sampler.magFilter = SamplerFilter::NEAREST_MIPMAP_LINEAR;
    texture->updateSamplerDescriptor(sampler);

    sampler.sAddressMode = SamplerAddressMode::DONT_CARE;
    // A number outside the named modes must act like DONT_CARE and leave the earlier Repeat in
    // place.
    sampler.tAddressMode = SamplerAddressMode(9);
    sampler.minFilter = SamplerFilter::DONT_CARE;
    sampler.magFilter = SamplerFilter::LINEAR;
    texture->updateSamplerDescriptor(sampler);

    const SamplerSettingsMTL& settings = texture->getSamplerSettings();
    EXPECT_EQ(settings.sAddressMode, mtl::SamplerAddressMode::MirrorRepeat);
    EXPECT_EQ(settings.tAddressMode, mtl::SamplerAddressMode::Repeat);
    // The minifying filter is kept from the first call, while the magnifying one moves from
    // Nearest to Linear. The mipmap part of the engine's filter names is dropped, so the mip
    // filter stays off.
    EXPECT_EQ(settings.minFilter, mtl::SamplerMinMagFilter::Linear);
    EXPECT_EQ(settings.magFilter, mtl::SamplerMinMagFilter::Linear);
    EXPECT_EQ(settings.mipFilter, mtl::SamplerMipFilter::NotMipmapped);
    // Asserted because the next check dereferences the sampler state.
    ASSERT_TRUE(texture->getMTLSamplerState());
    EXPECT_EQ(texture->getMTLSamplerState()->descriptor().sAddressMode,
              mtl::SamplerAddressMode::MirrorRepeat);
    texture->release();
}

TEST_F(TextureTest, FormatsWithoutAMetalTextureUploadNothing) {
    TextureMTL* texture = makeTexture(PixelFormat::RGBA4444, 2, 2);
    EXPECT_FALSE(texture->getMTLTexture());
    // Two bytes a pixel: 2 * 2 * 2 = 8.
    const std::vector<uint8_t> pixels(8, 1);
    texture->updateData(pixels.data(), 2, 2, 0);
    const backend_test::Capture capture = readBack(texture, false);
    // The handler must run even when there are no pixels, so that a caller waiting for it gets an
    // answer.
    EXPECT_TRUE(capture.called);
    EXPECT_TRUE(capture.bytes.empty());
    texture->release();
}

TEST_F(TextureTest, CubeFacesAreUploadedAndFaceZeroReadBack) {
    TextureDescriptor descriptor;
    descriptor.textureType = TextureType::TEXTURE_CUBE;
    descriptor.textureFormat = PixelFormat::RGBA8888;
    descriptor.width = 1;
    descriptor.height = 1;
    auto* cube = static_cast<TextureCubeMTL*>(backend_test::device().newTexture(descriptor));
    for (uint32_t face = 0; face < 6; ++face) {
        // The first byte holds the face number, so the read-back tells which face it came from.
        const uint8_t pixel[] = {uint8_t(face), 1, 2, 3};
        cube->updateFaceData(face, pixel);
    }
    // Faces run from 0 to 5. This call must be turned away before the null data is read, and
    // without a GPU message, which would fail the test in TearDown.
    cube->updateFaceData(6, nullptr);

    backend_test::Capture capture;
    cube->getBytes(0, 0, 1, 1, true, [&](const unsigned char* bytes, size_t, size_t) {
        capture.called = true;
        if (bytes) capture.bytes.assign(bytes, bytes + 4);
    });
    // As in readBack(), the wait must end before `capture` is read or goes out of scope.
    finishGpuWork();
    EXPECT_EQ(capture.bytes, (std::vector<uint8_t>{0, 1, 2, 3}));
    cube->release();
}

}  // namespace
