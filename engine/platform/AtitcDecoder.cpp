/*
 * Turns ATC texture data into RGBA pixels one 4 x 4 block at a time. atitcDecode reads the blocks
 * in order, unpacks each into a 64-byte scratch tile and copies the tile's four rows to their
 * place in the image. For the alpha kinds the colours must be decoded first, because that step
 * sets every alpha to 255 before the alpha decoder works on the same tile.
 */
#include "engine/platform/AtitcDecoder.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/S3tcDecoder.h"

namespace engine {

namespace {

uint16_t readLE16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readLE32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Repeats the top bits at the bottom so both ends of the range are exact: 31 gives 248 | 7 = 255,
// and 0 stays 0.
int widen5(unsigned c) {
    return static_cast<int>((c << 3) | (c >> 2));
}
int widen6(unsigned c) {
    return static_cast<int>((c << 2) | (c >> 4));
}

// The colour half of an ATC block. The first colour is 5-5-5 with the mode in
// its top bit, the second 5-6-5. Mode 0 blends the two at 3/8 and 5/8; mode 1
// keeps black, the first colour less a quarter of the second, and both colours.
void decodeColourBlock(const unsigned char* block, unsigned char* rgba) {
    const uint16_t c0 = readLE16(block);
    const uint16_t c1 = readLE16(block + 2);
    const uint32_t indices = readLE32(block + 4);

    const int first[3] = {widen5((c0 >> 10) & 31), widen5((c0 >> 5) & 31), widen5(c0 & 31)};
    const int second[3] = {widen5((c1 >> 11) & 31), widen6((c1 >> 5) & 63), widen5(c1 & 31)};
    int palette[4][3];
    for (int c = 0; c < 3; ++c) {
        if ((c0 & 0x8000) == 0) {
            palette[0][c] = first[c];
            // Integer division rounds down: 255 and 0 blend to 1275 / 8 = 159 here and 765 / 8 =
            // 95 in the next entry.
            palette[1][c] = (5 * first[c] + 3 * second[c]) / 8;
            palette[2][c] = (3 * first[c] + 5 * second[c]) / 8;
            palette[3][c] = second[c];
        } else {
            palette[0][c] = 0;
            // With 8 and 255 the difference is 8 - 63 = -55, which the cast to a byte would turn
            // into 201 without the clamp.
            palette[1][c] = std::max(0, first[c] - second[c] / 4);
            palette[2][c] = first[c];
            palette[3][c] = second[c];
        }
    }
    for (int i = 0; i < 16; ++i) {
        // Each pixel takes two bits, lowest first and row by row: pixel 5, second in the second
        // row, uses bits 10 and 11.
        const int* colour = palette[(indices >> (2 * i)) & 3];
        unsigned char* out = rgba + i * 4;
        out[0] = static_cast<unsigned char>(colour[0]);
        out[1] = static_cast<unsigned char>(colour[1]);
        out[2] = static_cast<unsigned char>(colour[2]);
        out[3] = 255;
    }
}

}  // namespace

int atitcBlockSize(ATITCDecodeFlag kind) {
    return kind == ATITCDecodeFlag::ATC_RGB ? 8 : 16;
}

void atitcDecode(const unsigned char* src, unsigned char* dst, int width, int height,
                 ATITCDecodeFlag kind) {
    if (width < 4 || height < 4) {
        return;
    }
    const int blockSize = atitcBlockSize(kind);
    unsigned char pixels[16 * 4];
    // Remainders are dropped: a width of 10 decodes two blocks per row and leaves columns 8 and 9
    // of dst untouched.
    for (int by = 0; by < height / 4; ++by) {
        for (int bx = 0; bx < width / 4; ++bx, src += blockSize) {
            if (kind == ATITCDecodeFlag::ATC_RGB) {
                decodeColourBlock(src, pixels);
            } else {
                // Alpha fills the first 8 bytes of a 16-byte block and colour the last 8.
                decodeColourBlock(src + 8, pixels);
                if (kind == ATITCDecodeFlag::ATC_EXPLICIT_ALPHA) {
                    decodeExplicitAlphaBlock(src, pixels);
                } else {
                    decodeInterpolatedAlphaBlock(src, pixels);
                }
            }
            for (int y = 0; y < 4; ++y) {
                // Counted in pixels: at width 16, block (1, 1) and y = 2 give row 6 * 16 = 96, so
                // the copy starts at byte (96 + 4) * 4 = 400.
                const size_t row = static_cast<size_t>(by * 4 + y) * static_cast<size_t>(width);
                std::memcpy(dst + (row + static_cast<size_t>(bx) * 4) * 4, pixels + y * 16, 16);
            }
        }
    }
}

}  // namespace engine
