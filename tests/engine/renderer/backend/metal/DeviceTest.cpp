/*
 * Checks what the Metal device reports and hands out: its limits and features, the textures and
 * depth-stencil states it creates, and the drawable and default depth-stencil texture used for a
 * frame. Translation from the backend's descriptors is verified by reading the descriptor back
 * from the native state. The native device, the layer and the current drawable are shared beyond a
 * single test, so a test that changes one puts it back or resets it. Textures made with newTexture
 * are released by the test, while depth-stencil states belong to the autorelease pool.
 */
#include <gtest/gtest.h>

#include <string>

#include "MetalTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/metal/DepthStencilStateMTL.h"
#include "engine/renderer/backend/metal/DeviceInfoMTL.h"
#include "engine/renderer/backend/metal/TextureMTL.h"

using namespace engine::backend;

namespace {

using DeviceTest = backend_test::MetalTest;

TEST_F(DeviceTest, TheGpuHereIsTheNewestFamilyWithoutCompressedFormats) {
    Device* device = Device::getInstance();
    // The global instance and the device used by the test support must be one object, or the other
    // tests would be checking a different device.
    ASSERT_EQ(device, &backend_test::device());
    const DeviceInfo* info = device->getDeviceInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->getVersion(), "iOS_GPUFamily4_v2");
    EXPECT_STREQ(info->getRenderer(), backend_test::metalDevice().name().c_str());
    // The vendor is expected to be an empty string and not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(info->getVendor(), "");
    EXPECT_EQ(info->getMaxTextureSize(), 16384);
    EXPECT_EQ(info->getMaxTextureUnits(), 31);
    EXPECT_EQ(info->getMaxAttributes(), 31);
    EXPECT_EQ(info->getMaxSamplesAllowed(), 16);
    // Compressed image data is decoded in software before it becomes a texture.
    EXPECT_FALSE(info->checkForFeatureSupported(FeatureType::ETC1));
    EXPECT_FALSE(info->checkForFeatureSupported(FeatureType::PVRTC));
    EXPECT_FALSE(info->checkForFeatureSupported(FeatureType::ATITC));
    EXPECT_FALSE(info->checkForFeatureSupported(FeatureType::S3TC));
    EXPECT_TRUE(info->checkForFeatureSupported(FeatureType::BGRA8888));
    EXPECT_TRUE(info->checkForFeatureSupported(FeatureType::GPU_FAMILY_2));
}

TEST_F(DeviceTest, FeatureSetDecidesNameAndLimits) {
    // One row gives the highest feature set the GPU claims and what the device info must derive
    // from it. For example, set 4 must give a 16384 texture limit and family 2 support, while set
    // 2 gives 8192 and no family 2.
    struct Case {
        int maxFeatureSet;
        const char* version;
        int maxTextureSize;
        int maxTextureUnits;
        bool family2;
    };
    const Case cases[] = {
        {0, "iOS_GPUFamily1_v1", 4096, 31, false},
        {2, "iOS_GPUFamily1_v2", 8192, 31, false},
        {4, "iOS_GPUFamily3_v1", 16384, 31, true},
        // A GPU of the newest set also supports every older one.
        {15, "iOS_GPUFamily4_v2", 16384, 31, true},
        // None of the probed sets.
        {-1, "", 0, 0, false},
    };
    mtl::Device& metal = backend_test::metalDevice();
    // The native device is shared, so its own feature set is kept here and restored after the
    // loop.
    const int saved = metal.maxFeatureSet();
    for (const Case& c : cases) {
        metal.setMaxFeatureSet(c.maxFeatureSet);
        // A new info object is initialised in each round, so that it probes the feature set
        // configured just above and carries nothing over from the previous row.
        DeviceInfoMTL info(&metal);
        ASSERT_TRUE(info.init());
        EXPECT_EQ(info.getFeatureSet(), c.maxFeatureSet);
        EXPECT_STREQ(info.getVersion(), c.version);
        EXPECT_EQ(info.getMaxTextureSize(), c.maxTextureSize) << c.version;
        EXPECT_EQ(info.getMaxTextureUnits(), c.maxTextureUnits) << c.version;
        EXPECT_EQ(info.checkForFeatureSupported(FeatureType::GPU_FAMILY_2), c.family2);
        // BGRA8888 and S3TC do not depend on the feature set: the answers are the same even for
        // -1, where no set is supported and the limits are 0.
        EXPECT_TRUE(info.checkForFeatureSupported(FeatureType::BGRA8888));
        EXPECT_FALSE(info.checkForFeatureSupported(FeatureType::S3TC));
    }
    metal.setMaxFeatureSet(saved);
    // The name lookup is static and also knows sets beyond the ones in the table. A number without
    // a name, such as 16, gives an empty string, never null.
    EXPECT_STREQ(DeviceInfoMTL::featureSetName(10002), "macOS_ReadWriteTextureTier2");
    EXPECT_STREQ(DeviceInfoMTL::featureSetName(16), "");
}

TEST_F(DeviceTest, TextureKindFollowsTheDescriptorType) {
    TextureDescriptor descriptor;
    descriptor.width = 4;
    descriptor.height = 4;
    descriptor.textureType = TextureType::TEXTURE_CUBE;
    TextureBackend* cube = backend_test::device().newTexture(descriptor);
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(static_cast<TextureCubeMTL*>(cube)->getMTLTexture());
    EXPECT_EQ(cube->getTextureType(), TextureType::TEXTURE_CUBE);
    cube->release();

    // A type value the device has no texture kind for must give null, not one of the existing
    // kinds.
    descriptor.textureType = TextureType(2);
    EXPECT_EQ(backend_test::device().newTexture(descriptor), nullptr);
}

TEST_F(DeviceTest, DepthStencilStatesAreAutoreleased) {
    engine::AutoreleasePool* pool = engine::PoolManager::getInstance()->getCurrentPool();
    // Taken before the creation, because the pool may already hold objects; only the growth by one
    // matters.
    const size_t before = pool->size();
    DepthStencilDescriptor descriptor;
    descriptor.depthWriteEnabled = true;
    auto* state = static_cast<DepthStencilStateMTL*>(
        backend_test::device().createDepthStencilState(descriptor));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(pool->size(), before + 1);
    // The single reference is the pool's. The test must therefore not release the state, and code
    // that wants to keep one longer has to retain it.
    EXPECT_EQ(state->getReferenceCount(), 1u);

    // Depth writes alone test with Always.
    ASSERT_TRUE(state->getMTLDepthStencilState());
    const mtl::DepthStencilDescriptor& metal = state->getMTLDepthStencilState()->descriptor();
    EXPECT_EQ(metal.depthCompareFunction, mtl::CompareFunction::Always);
    EXPECT_TRUE(metal.depthWriteEnabled);
    EXPECT_FALSE(metal.frontFaceStencil.has_value());

    // With neither test nor write enabled there is still a wrapper object, but it holds no native
    // state. Its two stencil faces count as equal.
    DepthStencilDescriptor nothing;
    auto* none =
        static_cast<DepthStencilStateMTL*>(backend_test::device().createDepthStencilState(nothing));
    EXPECT_FALSE(none->getMTLDepthStencilState());
    EXPECT_TRUE(none->isBackFrontStencilEqual());
}

TEST_F(DeviceTest, StencilFacesAreTranslated) {
    DepthStencilDescriptor descriptor;
    descriptor.depthTestEnabled = true;
    descriptor.depthCompareFunction = CompareFunction::LESS_EQUAL;
    descriptor.stencilTestEnabled = true;
    // The front and back faces are changed in different fields, so a translation that swapped them
    // or used one for both would fail below.
    descriptor.frontFaceStencil.stencilCompareFunction = CompareFunction::NOT_EQUAL;
    descriptor.frontFaceStencil.depthStencilPassOperation = StencilOperation::INVERT;
    descriptor.frontFaceStencil.readMask = 0x0F;
    descriptor.backFaceStencil.stencilFailureOperation = StencilOperation::DECREMENT_WRAP;
    auto* state = static_cast<DepthStencilStateMTL*>(
        backend_test::device().createDepthStencilState(descriptor));
    EXPECT_FALSE(state->isBackFrontStencilEqual());
    const mtl::DepthStencilDescriptor& metal = state->getMTLDepthStencilState()->descriptor();
    EXPECT_EQ(metal.depthCompareFunction, mtl::CompareFunction::LessEqual);
    // Depth writes were not asked for, and enabling the depth test must not turn them on.
    EXPECT_FALSE(metal.depthWriteEnabled);
    // Both faces are optional values, so they have to be present before they are dereferenced
    // below.
    ASSERT_TRUE(metal.frontFaceStencil && metal.backFaceStencil);
    EXPECT_EQ(metal.frontFaceStencil->stencilCompareFunction, mtl::CompareFunction::NotEqual);
    EXPECT_EQ(metal.frontFaceStencil->depthStencilPassOperation, mtl::StencilOperation::Invert);
    EXPECT_EQ(metal.frontFaceStencil->readMask, 0x0Fu);
    EXPECT_EQ(metal.backFaceStencil->stencilFailureOperation, mtl::StencilOperation::DecrementWrap);
}

TEST_F(DeviceTest, OneDrawablePerFrame) {
    mtl::Drawable* first = DeviceMTL::getCurrentDrawable();
    ASSERT_NE(first, nullptr);
    // Until the reset, repeated calls return the same drawable, so all passes of a frame reach the
    // same texture.
    EXPECT_EQ(DeviceMTL::getCurrentDrawable(), first);
    // The reference keeps the first texture alive across the reset; without it the next one could
    // reuse the address and look equal.
    const mtl::Ptr<mtl::Texture> firstTexture = first->texture();
    EXPECT_EQ(firstTexture->width(), backend_test::kDrawableWidth);
    DeviceMTL::resetCurrentDrawable();
    mtl::Drawable* next = DeviceMTL::getCurrentDrawable();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->texture(), firstTexture);
    // Gives up the second drawable too, so that the next test starts without a current one.
    DeviceMTL::resetCurrentDrawable();
}

TEST_F(DeviceTest, TheDefaultDepthStencilTextureFollowsTheDrawableSize) {
    mtl::Layer* layer = DeviceMTL::getCAMetalLayer();
    ASSERT_NE(layer, nullptr);
    const mtl::Ptr<mtl::Texture> first = DeviceMTL::getDefaultDepthStencilTexture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), backend_test::kDrawableWidth);
    EXPECT_EQ(first->height(), backend_test::kDrawableHeight);
    // While the drawable size stays the same, the texture is reused and not built again for each
    // call.
    EXPECT_EQ(DeviceMTL::getDefaultDepthStencilTexture(), first);

    layer->setDrawableSize(mtl::CGSize{32, 16});
    const mtl::Ptr<mtl::Texture> resized = DeviceMTL::getDefaultDepthStencilTexture();
    // The size goes back before anything is asserted, so a failure below does not leave the shared
    // layer at 32 by 16.
    layer->setDrawableSize(mtl::CGSize{backend_test::kDrawableWidth, backend_test::kDrawableHeight});
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->width(), 32u);
    EXPECT_EQ(resized->height(), 16u);
    // Going back to the old size must also be noticed; the 32 by 16 texture may not be kept
    // because it already exists.
    EXPECT_EQ(DeviceMTL::getDefaultDepthStencilTexture()->width(), backend_test::kDrawableWidth);
}

}  // namespace
