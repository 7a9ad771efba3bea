#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/renderer/backend/Texture.h"
#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {
class Device;
class SamplerState;
class Texture;
}  // namespace mtl

namespace engine::backend {

// The sampler settings a texture last made, kept so that DONT_CARE codes can
// keep them.
struct SamplerSettingsMTL {
    mtl::SamplerAddressMode sAddressMode = mtl::SamplerAddressMode::ClampToEdge;
    mtl::SamplerAddressMode tAddressMode = mtl::SamplerAddressMode::ClampToEdge;
    mtl::SamplerMinMagFilter minFilter = mtl::SamplerMinMagFilter::Nearest;
    mtl::SamplerMinMagFilter magFilter = mtl::SamplerMinMagFilter::Nearest;
    mtl::SamplerMipFilter mipFilter = mtl::SamplerMipFilter::NotMipmapped;

    // Applies the descriptor's codes and makes the sampler state.
    mtl::Ptr<mtl::SamplerState> makeSampler(mtl::Device* device,
                                            const SamplerDescriptor& descriptor);
};

// A 2D texture on Metal. A format the device has no texture for leaves it
// without a Metal texture: uploads then do nothing and it binds as null.
class TextureMTL : public Texture2DBackend {
public:
    TextureMTL(mtl::Device* device, const TextureDescriptor& descriptor);
    ~TextureMTL() override;

    void updateTextureDescriptor(const TextureDescriptor& descriptor) override;
    void updateSamplerDescriptor(const SamplerDescriptor& sampler) override;
    void getBytes(size_t x, size_t y, size_t width, size_t height, bool keepRowOrder,
                  BytesCallback callback) override;
    void generateMipmaps() override;
    void updateData(const uint8_t* data, size_t width, size_t height, size_t level) override;
    void updateCompressedData(const uint8_t* data, size_t width, size_t height, size_t dataLength,
                              size_t level) override;
    void updateSubData(size_t xoffset, size_t yoffset, size_t width, size_t height, size_t level,
                       const uint8_t* data) override;
    void updateCompressedSubData(size_t xoffset, size_t yoffset, size_t width, size_t height,
                                 size_t dataLength, size_t level, const uint8_t* data) override;

    const mtl::Ptr<mtl::Texture>& getMTLTexture() const { return mtlTexture_; }
    const mtl::Ptr<mtl::SamplerState>& getMTLSamplerState() const { return mtlSamplerState_; }
    uint32_t getBytesPerRow() const { return bytesPerRow_; }
    const SamplerSettingsMTL& getSamplerSettings() const { return sampler_; }

private:
    SamplerSettingsMTL sampler_;
    mtl::Device* mtlDevice_;
    mtl::Ptr<mtl::Texture> mtlTexture_;
    mtl::Ptr<mtl::SamplerState> mtlSamplerState_;
    uint32_t bytesPerRow_ = 0;
};

// A cube texture on Metal: six square faces, uploaded one at a time.
class TextureCubeMTL : public TextureCubemapBackend {
public:
    TextureCubeMTL(mtl::Device* device, const TextureDescriptor& descriptor);
    ~TextureCubeMTL() override;

    void updateTextureDescriptor(const TextureDescriptor& descriptor) override;
    void updateSamplerDescriptor(const SamplerDescriptor& sampler) override;
    // Reads face 0.
    void getBytes(size_t x, size_t y, size_t width, size_t height, bool keepRowOrder,
                  BytesCallback callback) override;
    void generateMipmaps() override;
    void updateFaceData(uint32_t side, const void* data) override;

    const mtl::Ptr<mtl::Texture>& getMTLTexture() const { return mtlTexture_; }
    const mtl::Ptr<mtl::SamplerState>& getMTLSamplerState() const { return mtlSamplerState_; }

private:
    SamplerSettingsMTL sampler_;
    mtl::Device* mtlDevice_;
    mtl::Ptr<mtl::Texture> mtlTexture_;
    mtl::Ptr<mtl::SamplerState> mtlSamplerState_;
    mtl::Region region_;
    uint32_t bytesPerImage_ = 0;
    uint32_t bytesPerRow_ = 0;
};

}  // namespace engine::backend
