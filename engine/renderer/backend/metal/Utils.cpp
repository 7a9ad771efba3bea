/*
 * Maps engine pixel formats to Metal ones and submits GPU copy work for textures. Both mipmap
 * generation and reading back take a command buffer from the shared device's queue and return
 * without waiting for it. A read copies the texture, then fetches the requested region in a
 * completion handler and passes it to the callback. When a read fails early, the callback gets
 * null bytes before the call returns.
 */
#include "engine/renderer/backend/metal/Utils.h"

#include <memory>
#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "system/metal/Metal.h"

namespace engine::backend {

// Invalid tells the texture classes to create nothing. Formats not listed, such as RGB565 and the
// S3TC family, end there.
mtl::PixelFormat Utils::toMTLPixelFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::AUTO:
        case PixelFormat::BGRA8888:
            return mtl::PixelFormat::BGRA8Unorm;
        case PixelFormat::RGBA8888:
        // RGB888 data is widened to four bytes per pixel on upload.
        case PixelFormat::RGB888:
            return mtl::PixelFormat::RGBA8Unorm;
        case PixelFormat::A8:
            return mtl::PixelFormat::A8Unorm;
        case PixelFormat::PVRTC4:
            return mtl::PixelFormat::PVRTC_RGB_4BPP;
        case PixelFormat::PVRTC4A:
            return mtl::PixelFormat::PVRTC_RGBA_4BPP;
        case PixelFormat::PVRTC2:
            return mtl::PixelFormat::PVRTC_RGB_2BPP;
        case PixelFormat::PVRTC2A:
            return mtl::PixelFormat::PVRTC_RGBA_2BPP;
        case PixelFormat::ETC:
            // ETC2 decoders also read ETC1 data, so the older format needs no Metal format of its
            // own.
            return mtl::PixelFormat::ETC2_RGB8;
        case PixelFormat::MTL_B5G6R5:
            return mtl::PixelFormat::B5G6R5Unorm;
        case PixelFormat::MTL_BGR5A1:
            return mtl::PixelFormat::BGR5A1Unorm;
        case PixelFormat::MTL_ABGR4:
            return mtl::PixelFormat::ABGR4Unorm;
        case PixelFormat::D24S8:
            return mtl::PixelFormat::Depth32Float_Stencil8;
        default:
            return mtl::PixelFormat::Invalid;
    }
}

// Gives 0 for formats not listed, including the compressed ones; readTextureRows() then computes
// an empty size and fetches no pixels.
size_t Utils::bitsPerPixelOf(mtl::PixelFormat format) {
    switch (format) {
        case mtl::PixelFormat::A8Unorm:
        case mtl::PixelFormat::R8Unorm:
            return 8;
        case mtl::PixelFormat::B5G6R5Unorm:
        case mtl::PixelFormat::A1BGR5Unorm:
        case mtl::PixelFormat::ABGR4Unorm:
        case mtl::PixelFormat::BGR5A1Unorm:
            return 16;
        case mtl::PixelFormat::RGBA8Unorm:
        case mtl::PixelFormat::BGRA8Unorm:
        case mtl::PixelFormat::Depth32Float:
            return 32;
        case mtl::PixelFormat::Depth32Float_Stencil8:
            return 64;
        default:
            return 0;
    }
}

void Utils::generateMipmaps(const mtl::Ptr<mtl::Texture>& texture) {
    auto* device = dynamic_cast<DeviceMTL*>(Device::getInstance());
    if (device == nullptr || !texture) return;
    mtl::Ptr<mtl::CommandBuffer> commandBuffer = device->getMTLCommandQueue()->commandBuffer();
    mtl::Ptr<mtl::BlitCommandEncoder> blit = commandBuffer->blitCommandEncoder();
    blit->generateMipmapsForTexture(texture);
    // An encoder has to be ended before its command buffer is committed.
    blit->endEncoding();
    commandBuffer->commit();
}

// Same read, for callers that do not need the row size: rows are packed, so it follows from width
// and format.
void Utils::getTextureBytes(size_t x, size_t y, size_t width, size_t height,
                            const mtl::Ptr<mtl::Texture>& texture, ReadPixelsCallback callback) {
    readTextureRows(x, y, width, height, texture,
                    [callback = std::move(callback)](const unsigned char* bytes, size_t, size_t w,
                                                     size_t h) { callback(bytes, w, h); });
}

void Utils::readTextureRows(size_t x, size_t y, size_t width, size_t height,
                            const mtl::Ptr<mtl::Texture>& texture, ReadRowsCallback callback) {
    if (!callback) return;
    // Comparing the offset first keeps the unsigned subtraction from wrapping: at x = 300 in a
    // 256-wide texture the test stops before computing 256 - 300.
    if (!texture || x > texture->width() || width > texture->width() - x || y > texture->height() ||
        height > texture->height() - y) {
        log("Utils::getTextureBytes: region (%zu, %zu, %zu, %zu) is outside the texture", x, y,
            width, height);
        callback(nullptr, 0, width, height);
        return;
    }
    // Called from the main thread and from completion handlers (screen
    // capture): the device's queue is set once and only read here.
    auto* device = dynamic_cast<DeviceMTL*>(Device::getInstance());
    mtl::Device* mtlDevice = texture->device();
    if (device == nullptr || mtlDevice == nullptr) {
        callback(nullptr, 0, width, height);
        return;
    }

    // The copy has the source's full size, so x and y mean the same in both. It uses the
    // descriptor's default storage, while the source may be private and out of the CPU's reach.
    auto descriptor = mtl::TextureDescriptor::texture2DDescriptor(
        texture->pixelFormat(), texture->width(), texture->height(), false);
    mtl::Ptr<mtl::Texture> copy = mtlDevice->newTextureWithDescriptor(descriptor);
    if (!copy) {
        callback(nullptr, 0, width, height);
        return;
    }

    mtl::Ptr<mtl::CommandBuffer> commandBuffer = device->getMTLCommandQueue()->commandBuffer();
    // Reserves the buffer's place in the queue now, ahead of buffers enqueued or committed later.
    commandBuffer->enqueue();
    mtl::Ptr<mtl::BlitCommandEncoder> blit = commandBuffer->blitCommandEncoder();
    // Copies slice 0, level 0 only, which for a cube texture is face 0.
    blit->copyFromTexture(texture, 0, 0, mtl::OriginMake(0, 0, 0),
                          mtl::SizeMake(texture->width(), texture->height(), 1), copy, 0, 0,
                          mtl::OriginMake(0, 0, 0));
    blit->endEncoding();

    const mtl::PixelFormat format = texture->pixelFormat();
    // Capturing `copy` keeps it alive until the handler has read it. The handler must be added
    // before commit().
    commandBuffer->addCompletedHandler(
        [copy, format, x, y, width, height, callback = std::move(callback)](mtl::CommandBuffer*) {
            // Rows are packed to the region: 100 x 50 pixels at 32 bits give 400 bytes per row and
            // 20000 in total.
            const size_t bytesPerRow = width * bitsPerPixelOf(format) / 8;
            const size_t total = bytesPerRow * height;
            std::unique_ptr<unsigned char[]> bytes(
                new (std::nothrow) unsigned char[total > 0 ? total : 1]);
            if (!bytes) {
                callback(nullptr, 0, width, height);
                return;
            }
            if (total > 0) {
                copy->getBytes(bytes.get(), bytesPerRow, mtl::RegionMake2D(x, y, width, height), 0);
            }
            // Callers receive RGBA order, so blue and red trade places: bytes 10, 20, 30, 255
            // become 30, 20, 10, 255. Other formats are passed on as stored.
            if (format == mtl::PixelFormat::BGRA8Unorm) {
                for (size_t i = 0; i + 4 <= total; i += 4) {
                    std::swap(bytes[i], bytes[i + 2]);
                }
            }
            // The buffer is freed when the handler ends, so the pointer is good only during this
            // call.
            callback(bytes.get(), bytesPerRow, width, height);
        });
    commandBuffer->commit();
}

}  // namespace engine::backend
