#pragma once

#include <cstdint>
#include <map>

namespace engine::backend {

// Pixel-format codes shared by image decoding, textures and the backend. The
// numbers are stored in image records and texture descriptors and compared
// numerically, so they never change.
enum class PixelFormat : int32_t {
    NONE = -1,
    AUTO = 0,
    BGRA8888 = 1,
    RGBA8888 = 2,
    RGB888 = 3,
    RGB565 = 4,
    A8 = 5,
    I8 = 6,
    AI88 = 7,
    RGBA4444 = 8,
    RGB5A1 = 9,
    PVRTC4 = 10,
    PVRTC4A = 11,
    PVRTC2 = 12,
    PVRTC2A = 13,
    ETC1 = 14,
    DXT1 = 15,
    DXT3 = 16,
    DXT5 = 17,
    ATC_RGB = 18,
    ATC_EXPLICIT_ALPHA = 19,
    ATC_INTERPOLATED_ALPHA = 20,
    MTL_B5G6R5 = 21,
    MTL_BGR5A1 = 22,
    MTL_ABGR4 = 23,
    D24S8 = 24,

    // The texture code names the block-compressed formats after their families.
    ETC = ETC1,
    S3TC_DXT1 = DXT1,
    S3TC_DXT3 = DXT3,
    S3TC_DXT5 = DXT5,
};

// What a format that can be uploaded costs and carries. Field order matters to
// callers that brace-initialise it.
struct PixelFormatInfo {
    int32_t bitsPerPixel;
    bool compressed;
    bool alpha;
};

using PixelFormatInfoMap = std::map<PixelFormat, PixelFormatInfo>;

// The formats a texture can take, with their sizes. Formats without a row
// (NONE, AUTO, the S3TC and ATC codes, D24S8) must not be looked up with at();
// use find() or pixelFormatInfo() where a code may lack a row. Built on first
// use, read-only afterwards, so any thread may read it.
inline const PixelFormatInfoMap& getPixelFormatInfoMap() {
    static const PixelFormatInfoMap table = {
        {PixelFormat::BGRA8888, {32, false, true}},    {PixelFormat::RGBA8888, {32, false, true}},
        {PixelFormat::RGB888, {24, false, false}},     {PixelFormat::RGB565, {16, false, false}},
        {PixelFormat::A8, {8, false, false}},          {PixelFormat::I8, {8, false, false}},
        {PixelFormat::AI88, {16, false, true}},        {PixelFormat::RGBA4444, {16, false, true}},
        {PixelFormat::RGB5A1, {16, false, true}},      {PixelFormat::PVRTC4, {4, true, false}},
        {PixelFormat::PVRTC4A, {4, true, true}},       {PixelFormat::PVRTC2, {2, true, false}},
        {PixelFormat::PVRTC2A, {2, true, true}},       {PixelFormat::ETC1, {4, true, false}},
        {PixelFormat::MTL_B5G6R5, {16, false, false}}, {PixelFormat::MTL_BGR5A1, {16, false, true}},
        {PixelFormat::MTL_ABGR4, {16, false, true}},
    };
    return table;
}

// The row of `format`, or null when the format has none.
inline const PixelFormatInfo* pixelFormatInfo(PixelFormat format) {
    const auto& table = getPixelFormatInfoMap();
    const auto it = table.find(format);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace engine::backend
