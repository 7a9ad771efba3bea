/*
 * Keeps the texture facts common to the backends: the descriptor's fields and the element size
 * looked up from its format.
 */
#include "engine/renderer/backend/Texture.h"

namespace engine::backend {

namespace {

// Bits per element of pixel-format codes 1 to 24.
constexpr uint8_t kBitsPerElement[24] = {32, 32, 24, 16, 8, 8, 16, 16, 16, 4,  4,  2,
                                         2,  4,  4,  8,  8, 4, 8,  8,  16, 16, 16, 64};

}  // namespace

uint8_t TextureBackend::bitsPerElementOf(PixelFormat format) {
    const int32_t code = int32_t(format);
    // Codes start at 1, so code 1 reads entry 0 (32 bits) and code 24 reads entry 23 (64 bits);
    // code 0 or 25 gives 0 without touching the table.
    return code >= 1 && code <= 24 ? kBitsPerElement[code - 1] : 0;
}

TextureBackend::TextureBackend(const TextureDescriptor& descriptor)
    : bitsPerElement_(bitsPerElementOf(descriptor.textureFormat)),
      width_(descriptor.width),
      height_(descriptor.height),
      textureType_(descriptor.textureType),
      textureFormat_(descriptor.textureFormat),
      textureUsage_(descriptor.textureUsage) {}

void TextureBackend::updateTextureDescriptor(const TextureDescriptor& descriptor) {
    // Recomputed with the format so the two stay in step; the mipmap and compression flags keep
    // their values.
    bitsPerElement_ = bitsPerElementOf(descriptor.textureFormat);
    textureType_ = descriptor.textureType;
    textureFormat_ = descriptor.textureFormat;
    textureUsage_ = descriptor.textureUsage;
    width_ = descriptor.width;
    height_ = descriptor.height;
}

}  // namespace engine::backend
