#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/renderer/backend/PixelFormat.h"
#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {
class Texture;
}

namespace engine::backend {

// Helpers of the Metal backend shared by textures and the command buffer.
class Utils {
public:
    // Receives the pixels (null when they could not be read), the width and
    // the height.
    using ReadPixelsCallback = std::function<void(const unsigned char*, size_t, size_t)>;
    // The same with the bytes between the starts of two rows.
    using ReadRowsCallback =
        std::function<void(const unsigned char*, size_t bytesPerRow, size_t, size_t)>;

    // The Metal format a texture of `format` is stored in; Invalid for the
    // formats the device has no texture for.
    static mtl::PixelFormat toMTLPixelFormat(PixelFormat format);

    // Generates the texture's mipmap levels on the GPU without waiting.
    static void generateMipmaps(const mtl::Ptr<mtl::Texture>& texture);

    // Reads the region (x, y, width, height) of level 0 back asynchronously:
    // the texture is copied on the GPU, and the callback gets the pixels on a
    // GPU-owned thread once the copy has completed. BGRA textures are handed
    // over as R, G, B, A; other formats as stored. A region outside the
    // texture gives null pixels.
    static void getTextureBytes(size_t x, size_t y, size_t width, size_t height,
                                const mtl::Ptr<mtl::Texture>& texture, ReadPixelsCallback callback);
    // As getTextureBytes, also handing over the row size.
    static void readTextureRows(size_t x, size_t y, size_t width, size_t height,
                                const mtl::Ptr<mtl::Texture>& texture, ReadRowsCallback callback);

    // Bits per pixel of a Metal format as read back; 0 for formats that are
    // not read back.
    static size_t bitsPerPixelOf(mtl::PixelFormat format);
};

}  // namespace engine::backend
