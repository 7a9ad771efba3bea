#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "system/metal/Types.h"

namespace mtl::detail {

// How a pixel format is stored in GL and moved in and out of it. Uploads and
// read-backs use the same (format, type), so bytes round-trip unchanged.
struct GLPixelFormat {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bytesPerPixel;
    bool colorRenderable;
    bool depth;
    bool stencil;
    bool alphaOnly;  // sampled as (0, 0, 0, r)
};

// Null for formats this device does not store (Invalid, the compressed ones).
const GLPixelFormat* glPixelFormat(PixelFormat format);

bool isCompressed(PixelFormat format);

}  // namespace mtl::detail
