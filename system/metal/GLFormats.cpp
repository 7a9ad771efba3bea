/*
 * Maps the device's pixel formats to the GL triple used to store and transfer them, with the bytes
 * per pixel and the roles each can play. Lookups return pointers to constants in this file, so
 * callers own nothing and may keep the pointer. A null result means there is no GL storage here,
 * and isCompressed then tells block-compressed formats from the rest.
 */
#include "system/metal/GLFormats.h"

namespace mtl::detail {

namespace {

// Packed 16-bit formats are named from the least significant bit: B5G6R5 has
// blue in bits 0-4 and red in 11-15, which GL spells RGB / 5_6_5.
constexpr GLPixelFormat kBGRA8{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, true, false, false, false};
constexpr GLPixelFormat kRGBA8{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true, false, false, false};
// Alpha is kept in the red channel, so the alphaOnly flag is what sets it apart from kR8, whose GL
// triple is identical. It is also not marked colour-renderable.
constexpr GLPixelFormat kA8{GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, false, false, true};
constexpr GLPixelFormat kR8{GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, true, false, false, false};
constexpr GLPixelFormat kB5G6R5{GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, true, false,
                                false,     false};
// Alpha is bit 0 and red is bits 11-15, so 0xF801 is opaque red.
constexpr GLPixelFormat kA1BGR5{GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2, true, false,
                                false,      false};
constexpr GLPixelFormat kABGR4{GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2, true, false,
                               false,    false};
// The _REV type with GL_BGRA puts blue in bits 0-4 and alpha in bit 15, so opaque red is 0xFC00
// here.
constexpr GLPixelFormat kBGR5A1{GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, true, false,
                                false,      false};
constexpr GLPixelFormat kDepth32{
    GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, false, true, false, false};
// Each pixel is a 32-bit float depth followed by a 32-bit word with the stencil in its low 8 bits,
// hence 8 bytes.
constexpr GLPixelFormat kDepth32Stencil8{GL_DEPTH32F_STENCIL8,
                                         GL_DEPTH_STENCIL,
                                         GL_FLOAT_32_UNSIGNED_INT_24_8_REV,
                                         8,
                                         false,
                                         true,
                                         true,
                                         false};

}  // namespace

const GLPixelFormat* glPixelFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::BGRA8Unorm:
            return &kBGRA8;
        case PixelFormat::RGBA8Unorm:
            return &kRGBA8;
        case PixelFormat::A8Unorm:
            return &kA8;
        case PixelFormat::R8Unorm:
            return &kR8;
        case PixelFormat::B5G6R5Unorm:
            return &kB5G6R5;
        case PixelFormat::A1BGR5Unorm:
            return &kA1BGR5;
        case PixelFormat::ABGR4Unorm:
            return &kABGR4;
        case PixelFormat::BGR5A1Unorm:
            return &kBGR5A1;
        case PixelFormat::Depth32Float:
            return &kDepth32;
        case PixelFormat::Depth32Float_Stencil8:
            return &kDepth32Stencil8;
        // The formats isCompressed accepts end up here too, so callers must test for null before
        // reading any field.
        default:
            return nullptr;
    }
}

bool isCompressed(PixelFormat format) {
    switch (format) {
        case PixelFormat::PVRTC_RGB_2BPP:
        case PixelFormat::PVRTC_RGB_4BPP:
        case PixelFormat::PVRTC_RGBA_2BPP:
        case PixelFormat::PVRTC_RGBA_4BPP:
        case PixelFormat::ETC2_RGB8:
            return true;
        default:
            return false;
    }
}

}  // namespace mtl::detail
