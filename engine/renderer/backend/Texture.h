#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// What every GPU texture records about itself.
class TextureBackend : public Ref {
public:
    // Receives pixel bytes (null when they could not be read), the width and
    // the height; called on a GPU-owned thread.
    using BytesCallback = std::function<void(const unsigned char*, size_t, size_t)>;

    // Copies type, format, usage and size from the descriptor and sets the
    // bits per element from the format. Implementations call it first.
    virtual void updateTextureDescriptor(const TextureDescriptor& descriptor);

    uint8_t getBitsPerElement() const { return bitsPerElement_; }
    bool hasMipmaps() const { return hasMipmaps_; }
    bool isCompressed() const { return isCompressed_; }
    uint32_t getWidth() const { return width_; }
    uint32_t getHeight() const { return height_; }
    TextureType getTextureType() const { return textureType_; }
    PixelFormat getTextureFormat() const { return textureFormat_; }
    TextureUsage getTextureUsage() const { return textureUsage_; }

    // The bits one element of `format` takes in a texture; 0 for codes
    // without a size.
    static uint8_t bitsPerElementOf(PixelFormat format);

protected:
    explicit TextureBackend(const TextureDescriptor& descriptor);

    uint8_t bitsPerElement_ = 0;
    bool hasMipmaps_ = false;
    bool isCompressed_ = false;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    TextureType textureType_ = TextureType::TEXTURE_2D;
    PixelFormat textureFormat_ = PixelFormat::NONE;
    TextureUsage textureUsage_ = TextureUsage::READ;
};

class Texture2DBackend : public TextureBackend {
public:
    virtual void updateSamplerDescriptor(const SamplerDescriptor& sampler) = 0;
    // Reads the region back; with `keepRowOrder` false the rows are handed
    // over last row first.
    virtual void getBytes(size_t x, size_t y, size_t width, size_t height, bool keepRowOrder,
                          BytesCallback callback) = 0;
    virtual void generateMipmaps() = 0;
    virtual void updateData(const uint8_t* data, size_t width, size_t height, size_t level) = 0;
    virtual void updateCompressedData(const uint8_t* data, size_t width, size_t height,
                                      size_t dataLength, size_t level) = 0;
    virtual void updateSubData(size_t xoffset, size_t yoffset, size_t width, size_t height,
                               size_t level, const uint8_t* data) = 0;
    virtual void updateCompressedSubData(size_t xoffset, size_t yoffset, size_t width,
                                         size_t height, size_t dataLength, size_t level,
                                         const uint8_t* data) = 0;

protected:
    explicit Texture2DBackend(const TextureDescriptor& descriptor) : TextureBackend(descriptor) {}
};

class TextureCubemapBackend : public TextureBackend {
public:
    virtual void updateSamplerDescriptor(const SamplerDescriptor& sampler) = 0;
    virtual void getBytes(size_t x, size_t y, size_t width, size_t height, bool keepRowOrder,
                          BytesCallback callback) = 0;
    virtual void generateMipmaps() = 0;
    // Replaces one whole face (0-5) at mipmap level 0.
    virtual void updateFaceData(uint32_t side, const void* data) = 0;

protected:
    explicit TextureCubemapBackend(const TextureDescriptor& descriptor)
        : TextureBackend(descriptor) {}
};

}  // namespace engine::backend
