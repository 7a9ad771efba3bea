#pragma once

#include <cstdint>

// Software decoding of PVRTC (version 1, 2 and 4 bits per pixel) into RGBA8888.
namespace engine {

// Bytes of PVRTC data the decoder reads for a width x height image: 8-byte
// blocks of 4 x 4 pixels (8 x 4 in two-bit mode), at least 2 blocks across and
// down, the block counts rounded up to powers of two.
uint64_t pvrtcDataSize(uint32_t width, uint32_t height, bool twoBitMode);

// Decodes pvrtcDataSize(width, height, twoBitMode) bytes at `src` (blocks in
// Morton order) into width x height RGBA8888 pixels at `dst`. Each pixel
// blends two colours, each bilinearly upscaled from the four nearest blocks
// (wrapping at the edges), by its modulation weight; four-bit blocks in
// punch-through mode can make a pixel fully transparent. Answers
// width x height / 2.
int pvrtcDecompress(const unsigned char* src, uint32_t width, uint32_t height, unsigned char* dst,
                    bool twoBitMode);

}  // namespace engine
