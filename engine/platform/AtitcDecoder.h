#pragma once

#include <cstdint>

// Software decoding of ATC (ATITC) blocks into RGBA8888.
namespace engine {

enum class ATITCDecodeFlag : int32_t {
    ATC_RGB = 1,
    ATC_EXPLICIT_ALPHA = 3,
    ATC_INTERPOLATED_ALPHA = 5
};

// Bytes of one 4 x 4 block: 8 for ATC_RGB, 16 for the two alpha kinds.
int atitcBlockSize(ATITCDecodeFlag kind);

// Decodes (width / 4) x (height / 4) blocks, stored in rows, into width x height
// RGBA8888 pixels (R first, A last), exactly as s3tcDecode walks its blocks.
// Sizes below 4 write nothing.
void atitcDecode(const unsigned char* src, unsigned char* dst, int width, int height,
                 ATITCDecodeFlag kind);

}  // namespace engine
