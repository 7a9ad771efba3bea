/*
 * Keeps 2D and cube textures, with their samplers, on the Metal device. A descriptor update
 * replaces the Metal texture with an empty one, remakes the sampler and recomputes the row sizes,
 * so pixel data has to be uploaded after it. Uploads go straight into the texture, with RGB888
 * widened to four bytes per pixel first. Reading back goes through Utils, which copies on the GPU
 * and answers through a callback. Both classes share the helpers for sampler codes, widening,
 * mipmap eligibility and row order.
 */
#include "engine/renderer/backend/metal/TextureMTL.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/backend/metal/Utils.h"
#include "system/metal/Device.h"
#include "system/metal/SamplerDescriptor.h"
#include "system/metal/SamplerState.h"
#include "system/metal/Texture.h"
#include "system/metal/TextureDescriptor.h"

namespace engine::backend {

namespace {

// `current` is what DONT_CARE falls back to: after MIRROR_REPEAT, a descriptor with DONT_CARE
// keeps MirrorRepeat. Codes not listed become Repeat.
mtl::SamplerAddressMode toAddressMode(SamplerAddressMode mode, mtl::SamplerAddressMode current) {
    switch (mode) {
        case SamplerAddressMode::MIRROR_REPEAT:
            return mtl::SamplerAddressMode::MirrorRepeat;
        case SamplerAddressMode::CLAMP_TO_EDGE:
            return mtl::SamplerAddressMode::ClampToEdge;
        case SamplerAddressMode::DONT_CARE:
            return current;
        default:
            return mtl::SamplerAddressMode::Repeat;
    }
}

// The mipmap half of the combined linear codes is dropped here, since makeSampler() fixes the mip
// filter separately. Codes not listed become Nearest.
mtl::SamplerMinMagFilter toFilter(SamplerFilter filter, mtl::SamplerMinMagFilter current) {
    switch (filter) {
        case SamplerFilter::LINEAR:
        case SamplerFilter::LINEAR_MIPMAP_LINEAR:
        case SamplerFilter::LINEAR_MIPMAP_NEAREST:
            return mtl::SamplerMinMagFilter::Linear;
        case SamplerFilter::DONT_CARE:
            return current;
        default:
            return mtl::SamplerMinMagFilter::Nearest;
    }
}

// RGB888 pixels widened to RGBA with alpha 255: the Metal texture has four
// bytes per pixel.
std::vector<uint8_t> widenRGB888(const uint8_t* data, size_t pixels) {
    // The source must be tightly packed, with no padding between rows, because pixels are counted
    // straight through. Pixel 1 reads bytes 3 to 5 and writes bytes 4 to 7.
    std::vector<uint8_t> widened(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        widened[i * 4] = data[i * 3];
        widened[i * 4 + 1] = data[i * 3 + 1];
        widened[i * 4 + 2] = data[i * 3 + 2];
        widened[i * 4 + 3] = 255;
    }
    return widened;
}

// Block-compressed, alpha-only and depth formats are left out. Some formats accepted here, such as
// RGB565, have no Metal counterpart in toMTLPixelFormat(); their texture is null and
// Utils::generateMipmaps() ignores it.
bool getsMipmaps(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
        case PixelFormat::RGB888:
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::MTL_B5G6R5:
        case PixelFormat::MTL_BGR5A1:
        case PixelFormat::MTL_ABGR4:
            return true;
        default:
            return false;
    }
}

// Bytes between two rows of an upload of `width` pixels.
size_t uploadBytesPerRow(PixelFormat format, size_t width, size_t bitsPerElement) {
    switch (format) {
        case PixelFormat::PVRTC4:
        case PixelFormat::PVRTC4A:
        case PixelFormat::PVRTC2:
        case PixelFormat::PVRTC2A:
        case PixelFormat::S3TC_DXT1:
        case PixelFormat::S3TC_DXT3:
        case PixelFormat::S3TC_DXT5:
            // Metal expects a row size of 0 for PVRTC data. The S3TC formats map to Invalid in
            // toMTLPixelFormat(), so no texture is created for them.
            return 0;
        // Eight bytes per block of 4 x 4 pixels.
        case PixelFormat::ETC:
            // Rounds up to whole blocks: a width of 10 covers 3 blocks, so 24 bytes.
            return 8 * ((width + 3) / 4);
        default:
            return width * bitsPerElement / 8;
    }
}

// Hands the read-back rows on, last row first when the order is not kept.
void readBack(const mtl::Ptr<mtl::Texture>& texture, size_t x, size_t y, size_t width,
              size_t height, bool keepRowOrder, TextureBackend::BytesCallback callback) {
    if (!callback) return;
    // Without a texture the callback still runs, with null bytes and before this function returns,
    // so a caller waiting for an answer gets one.
    if (!texture) {
        callback(nullptr, width, height);
        return;
    }
    // On success the lambda runs from the command buffer's completion handler, after readBack()
    // may have returned. It therefore owns the callback and captures nothing by reference.
    Utils::readTextureRows(x, y, width, height, texture,
                           [keepRowOrder, callback = std::move(callback)](
                               const unsigned char* bytes, size_t bytesPerRow, size_t w, size_t h) {
                               if (keepRowOrder || bytes == nullptr) {
                                   callback(bytes, w, h);
                                   return;
                               }
                               // The extra byte keeps the allocation non-empty when the region has
                               // no rows or no width. The buffer is freed when the lambda ends, so
                               // the callback must copy whatever it wants to keep.
                               std::unique_ptr<unsigned char[]> flipped(
                                   new (std::nothrow) unsigned char[bytesPerRow * h + 1]);
                               if (!flipped) {
                                   callback(nullptr, w, h);
                                   return;
                               }
                               // With three rows, output row 0 comes from input row 2, row 1 from
                               // row 1 and row 2 from row 0.
                               for (size_t row = 0; row < h; ++row) {
                                   std::memcpy(flipped.get() + row * bytesPerRow,
                                               bytes + (h - 1 - row) * bytesPerRow, bytesPerRow);
                               }
                               callback(flipped.get(), w, h);
                           });
}

}  // namespace

// Updates the stored settings first and builds the sampler from them, so each call starts from the
// result of the one before. The first DONT_CARE gets the initial values, clamp to edge and
// nearest.
mtl::Ptr<mtl::SamplerState> SamplerSettingsMTL::makeSampler(mtl::Device* device,
                                                            const SamplerDescriptor& descriptor) {
    sAddressMode = toAddressMode(descriptor.sAddressMode, sAddressMode);
    tAddressMode = toAddressMode(descriptor.tAddressMode, tAddressMode);
    minFilter = toFilter(descriptor.minFilter, minFilter);
    magFilter = toFilter(descriptor.magFilter, magFilter);
    // Mipmap levels are made but never sampled.
    mipFilter = mtl::SamplerMipFilter::NotMipmapped;
    // Checked after the settings are stored, so they are up to date even when no sampler can be
    // made.
    if (device == nullptr) return nullptr;

    mtl::SamplerDescriptor sampler;
    sampler.sAddressMode = sAddressMode;
    sampler.tAddressMode = tAddressMode;
    sampler.minFilter = minFilter;
    sampler.magFilter = magFilter;
    sampler.mipFilter = mipFilter;
    return device->newSamplerStateWithDescriptor(sampler);
}

// ---- 2D ----

TextureMTL::TextureMTL(mtl::Device* device, const TextureDescriptor& descriptor)
    : Texture2DBackend(descriptor), mtlDevice_(device) {
    updateTextureDescriptor(descriptor);
}

TextureMTL::~TextureMTL() = default;

// Called by the constructor as well as for later changes. The base call comes first because the
// size, format and usage read below are members it updates.
void TextureMTL::updateTextureDescriptor(const TextureDescriptor& descriptor) {
    TextureBackend::updateTextureDescriptor(descriptor);

    const mtl::PixelFormat format = Utils::toMTLPixelFormat(textureFormat_);
    if (format != mtl::PixelFormat::Invalid && mtlDevice_ != nullptr) {
        // The old texture is let go before the new one is requested, and a zero width or height
        // ends with none. Earlier contents are not carried over.
        mtlTexture_.reset();
        if (width_ > 0 && height_ > 0) {
            // The last argument asks for a full mipmap chain, 9 levels for 256 x 256, so that
            // generateMipmaps() and uploads above level 0 have storage to write to.
            auto metal = mtl::TextureDescriptor::texture2DDescriptor(format, width_, height_, true);
            if (textureUsage_ == TextureUsage::RENDER_TARGET) {
                metal.usage = mtl::TextureUsage::ShaderRead | mtl::TextureUsage::RenderTarget;
                if (textureFormat_ == PixelFormat::D24S8) {
                    // The CPU cannot reach private storage, so reading such a texture depends on
                    // the GPU copy made in Utils::readTextureRows().
                    metal.resourceOptions = mtl::ResourceOptions::StorageModePrivate;
                    metal.storageMode = mtl::StorageMode::Private;
                }
            }
            mtlTexture_ = mtlDevice_->newTextureWithDescriptor(metal);
        }
    }

    updateSamplerDescriptor(descriptor.samplerDescriptor);
    // Uploads are widened to RGBA, so row sizes must count 32 bits per pixel: a width of 100 gives
    // 400 bytes, not 300. This has to precede the next line.
    if (textureFormat_ == PixelFormat::RGB888) bitsPerElement_ = 32;
    bytesPerRow_ = width_ * bitsPerElement_ / 8;
}

void TextureMTL::updateSamplerDescriptor(const SamplerDescriptor& descriptor) {
    mtlSamplerState_ = sampler_.makeSampler(mtlDevice_, descriptor);
}

void TextureMTL::getBytes(size_t x, size_t y, size_t width, size_t height, bool keepRowOrder,
                          BytesCallback callback) {
    readBack(mtlTexture_, x, y, width, height, keepRowOrder, std::move(callback));
}

// Does nothing for render targets, for formats getsMipmaps() rejects, or once hasMipmaps_ is set,
// be it by an earlier call or by an upload to a level above 0.
void TextureMTL::generateMipmaps() {
    if (textureUsage_ == TextureUsage::RENDER_TARGET || hasMipmaps_) return;
    if (!getsMipmaps(textureFormat_)) return;
    hasMipmaps_ = true;
    Utils::generateMipmaps(mtlTexture_);
}

void TextureMTL::updateData(const uint8_t* data, size_t width, size_t height, size_t level) {
    updateSubData(0, 0, width, height, level, data);
}

void TextureMTL::updateCompressedData(const uint8_t* data, size_t width, size_t height,
                                      size_t dataLength, size_t level) {
    updateCompressedSubData(0, 0, width, height, dataLength, level, data);
}

// The other 2D uploads end up here. `data` must hold the whole region, tightly packed, because its
// length is not passed in.
void TextureMTL::updateSubData(size_t xoffset, size_t yoffset, size_t width, size_t height,
                               size_t level, const uint8_t* data) {
    if (!mtlTexture_ || data == nullptr) return;
    // Each offset is compared before it is subtracted, so the unsigned difference cannot wrap, and
    // no sum can overflow. On a 256-wide level, offset 200 with width 100 fails because 100
    // exceeds the remaining 56.
    if (level >= mtlTexture_->mipmapLevelCount() || xoffset > mtlTexture_->levelWidth(level) ||
        width > mtlTexture_->levelWidth(level) - xoffset ||
        yoffset > mtlTexture_->levelHeight(level) ||
        height > mtlTexture_->levelHeight(level) - yoffset) {
        log("TextureMTL: upload (%zu, %zu, %zu, %zu) at level %zu is outside the %ux%u texture",
            xoffset, yoffset, width, height, level, width_, height_);
        return;
    }

    std::vector<uint8_t> widened;
    const uint8_t* bytes = data;
    if (textureFormat_ == PixelFormat::RGB888) {
        widened = widenRGB888(data, width * height);
        bytes = widened.data();
    }
    // Based on the width of the region, not of the texture. For RGB888 it fits the widened bytes
    // because updateTextureDescriptor() set bitsPerElement_ to 32.
    const size_t bytesPerRow = uploadBytesPerRow(textureFormat_, width, bitsPerElement_);
    mtlTexture_->replaceRegion(mtl::RegionMake2D(xoffset, yoffset, width, height), level, bytes,
                               bytesPerRow);
    // Levels uploaded by the caller are not generated again.
    if (level != 0) hasMipmaps_ = true;
}

// The length is ignored: the row size follows from format and width, and the bounds check uses
// pixels.
void TextureMTL::updateCompressedSubData(size_t xoffset, size_t yoffset, size_t width,
                                         size_t height, size_t /*dataLength*/, size_t level,
                                         const uint8_t* data) {
    updateSubData(xoffset, yoffset, width, height, level, data);
}

// ---- Cube ----

TextureCubeMTL::TextureCubeMTL(mtl::Device* device, const TextureDescriptor& descriptor)
    : TextureCubemapBackend(descriptor), mtlDevice_(device) {
    updateTextureDescriptor(descriptor);
}

TextureCubeMTL::~TextureCubeMTL() = default;

// Same steps as for a 2D texture, but width_ alone sizes the faces, and a render target of any
// format gets private storage.
void TextureCubeMTL::updateTextureDescriptor(const TextureDescriptor& descriptor) {
    TextureBackend::updateTextureDescriptor(descriptor);

    const mtl::PixelFormat format = Utils::toMTLPixelFormat(textureFormat_);
    if (format != mtl::PixelFormat::Invalid && mtlDevice_ != nullptr) {
        mtlTexture_.reset();
        if (width_ > 0) {
            auto metal = mtl::TextureDescriptor::textureCubeDescriptor(format, width_, true);
            if (textureUsage_ == TextureUsage::RENDER_TARGET) {
                metal.usage = mtl::TextureUsage::ShaderRead | mtl::TextureUsage::RenderTarget;
                metal.resourceOptions = mtl::ResourceOptions::StorageModePrivate;
                metal.storageMode = mtl::StorageMode::Private;
            }
            mtlTexture_ = mtlDevice_->newTextureWithDescriptor(metal);
        }
    }

    updateSamplerDescriptor(descriptor.samplerDescriptor);
    if (textureFormat_ == PixelFormat::RGB888) bitsPerElement_ = 32;
    bytesPerRow_ = width_ * bitsPerElement_ / 8;
    // Faces are square, so width_ also serves as the row count: 64 pixels at 32 bits give 256
    // bytes per row and 16384 per face.
    bytesPerImage_ = width_ * bytesPerRow_;
    region_ = mtl::Region{mtl::OriginMake(0, 0, 0), mtl::SizeMake(width_, height_, 1)};
}

void TextureCubeMTL::updateSamplerDescriptor(const SamplerDescriptor& descriptor) {
    mtlSamplerState_ = sampler_.makeSampler(mtlDevice_, descriptor);
}

void TextureCubeMTL::getBytes(size_t x, size_t y, size_t width, size_t height, bool keepRowOrder,
                              BytesCallback callback) {
    readBack(mtlTexture_, x, y, width, height, keepRowOrder, std::move(callback));
}

void TextureCubeMTL::generateMipmaps() {
    if (textureUsage_ == TextureUsage::RENDER_TARGET || hasMipmaps_) return;
    if (!getsMipmaps(textureFormat_)) return;
    hasMipmaps_ = true;
    Utils::generateMipmaps(mtlTexture_);
}

// Replaces a whole face at level 0, using the region and sizes that updateTextureDescriptor()
// computed. `data` must hold width_ x height_ pixels, at three bytes each for RGB888.
void TextureCubeMTL::updateFaceData(uint32_t side, const void* data) {
    if (!mtlTexture_ || data == nullptr) return;
    if (side >= 6) {
        log("TextureCubeMTL: there is no face %u", side);
        return;
    }
    std::vector<uint8_t> widened;
    const void* bytes = data;
    if (textureFormat_ == PixelFormat::RGB888) {
        widened = widenRGB888(static_cast<const uint8_t*>(data), size_t(width_) * height_);
        bytes = widened.data();
    }
    // `side` is the slice index; a cube texture has slices 0 to 5, hence the check above.
    mtlTexture_->replaceRegion(region_, 0, side, bytes, bytesPerRow_, bytesPerImage_);
}

}  // namespace engine::backend
