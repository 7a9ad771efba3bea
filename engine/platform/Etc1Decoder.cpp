/*
 * Checks PKM headers and decodes ETC1 texture data into RGB888 or RGB565 pixels. An image is
 * decoded block by block: each 8-byte block is expanded into a 4 x 4 RGB scratch block, and the
 * part of it that lies inside the image is then copied or packed into the destination. The
 * functions keep no state between calls. The size getters do not check their input, so a header
 * should pass the validity check before they are used.
 */
#include "engine/platform/Etc1Decoder.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Modifier magnitudes per table code word: the small and the large step.
constexpr int kModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                  {18, 60}, {24, 80}, {33, 106}, {47, 183}};

uint32_t readBig32(const unsigned char* p) {
    // The casts to uint32_t come before the shifts because a byte promotes to int, where shifting
    // a value of 128 or more by 24 would not fit.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t readBig16(const unsigned char* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

int expand4(uint32_t c) {
    // Repeats the four bits so the range reaches both ends: 0 gives 0, 8 gives 0x88 and 15 gives
    // 255.
    return static_cast<int>((c << 4) | c);
}
int expand5(uint32_t c) {
    // Fills the low three bits from the top ones: 16 gives 128 + 4 = 132 and 31 gives 248 + 7 =
    // 255.
    return static_cast<int>((c << 3) | (c >> 2));
}

// A 3-bit two's-complement delta.
int delta3(uint32_t d) {
    // Raw 0 to 3 stay as they are and 4 to 7 become -4 to -1, so 5 gives -3.
    return d >= 4 ? static_cast<int>(d) - 8 : static_cast<int>(d);
}

unsigned char clampByte(int v) {
    return static_cast<unsigned char>(std::clamp(v, 0, 255));
}

}  // namespace

bool etc1PkmIsValid(const unsigned char* header, size_t length) {
    // The length is checked first because the reads below go up to byte 15.
    if (header == nullptr || length < ETC_PKM_HEADER_SIZE) {
        return false;
    }
    if (std::memcmp(header, "PKM 10", 6) != 0 || readBig16(header + 6) != 0) {
        return false;
    }
    const uint32_t encodedWidth = readBig16(header + 8);
    const uint32_t encodedHeight = readBig16(header + 10);
    const uint32_t width = readBig16(header + 12);
    const uint32_t height = readBig16(header + 14);
    // The sizes are unsigned, so each >= test has to come before its subtraction, which would
    // otherwise wrap. A width of 130 passes with an encoded width of 132 (difference 2) but not
    // with 136 (difference 6).
    return encodedWidth >= width && encodedWidth - width < 4 && encodedHeight >= height &&
           encodedHeight - height < 4;
}

uint32_t etc1PkmGetWidth(const unsigned char* header) {
    return readBig16(header + 12);
}

uint32_t etc1PkmGetHeight(const unsigned char* header) {
    return readBig16(header + 14);
}

uint64_t etc1DataSize(uint32_t width, uint32_t height) {
    // Widening before the + 3 keeps sizes near the 32-bit limit from wrapping. A 5 x 5 image takes
    // 2 x 2 blocks, so 32 bytes.
    return ((uint64_t{width} + 3) / 4) * ((uint64_t{height} + 3) / 4) * 8;
}

void etc1DecodeBlock(const unsigned char* block, unsigned char* rgb) {
    const uint32_t high = readBig32(block);
    const uint32_t low = readBig32(block + 4);

    // Indexed by sub-block, then by channel in the order red, green, blue.
    int base[2][3];
    if ((high & 2) != 0) {
        // Differential mode: a 5-bit base colour and a 3-bit signed offset to
        // the second sub-block's colour.
        const uint32_t r = (high >> 27) & 31, g = (high >> 19) & 31, b = (high >> 11) & 31;
        const int dr = delta3((high >> 24) & 7), dg = delta3((high >> 16) & 7),
                  db = delta3((high >> 8) & 7);
        base[0][0] = expand5(r);
        base[0][1] = expand5(g);
        base[0][2] = expand5(b);
        // The mask keeps the sum within the five bits that expand5 takes.
        base[1][0] = expand5(static_cast<uint32_t>(static_cast<int>(r) + dr) & 31);
        base[1][1] = expand5(static_cast<uint32_t>(static_cast<int>(g) + dg) & 31);
        base[1][2] = expand5(static_cast<uint32_t>(static_cast<int>(b) + db) & 31);
    } else {
        // Individual mode: two independent 4-bit colours.
        base[0][0] = expand4((high >> 28) & 15);
        base[1][0] = expand4((high >> 24) & 15);
        base[0][1] = expand4((high >> 20) & 15);
        base[1][1] = expand4((high >> 16) & 15);
        base[0][2] = expand4((high >> 12) & 15);
        base[1][2] = expand4((high >> 8) & 15);
    }
    // Each sub-block picks its own row of kModifiers, so the two halves can differ in contrast.
    const uint32_t tables[2] = {(high >> 5) & 7, (high >> 2) & 7};
    const bool flip = (high & 1) != 0;

    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Pixels are numbered down the columns; each has one bit in the
            // low half (LSB) and one in the high half (MSB) of the index word.
            const int i = x * 4 + y;
            // The pixel at x 2, y 1 has number 9, so its bits are 9 and 25 of the low word.
            const uint32_t index = (((low >> (i + 16)) & 1) << 1) | ((low >> i) & 1);
            // With flip set the halves lie one above the other, otherwise side by side.
            const int sub = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const int* steps = kModifiers[tables[sub]];
            const int modifier = (index & 1) != 0 ? steps[1] : steps[0];
            // The low index bit picks the step size and the high one the sign. With table 0,
            // indexes 0 to 3 give +2, +8, -2 and -8.
            const int signedModifier = (index & 2) != 0 ? -modifier : modifier;
            // Output goes row by row although the indexes run down the columns.
            unsigned char* out = rgb + (y * 4 + x) * 3;
            for (int c = 0; c < 3; ++c) {
                // One modifier is added to all three channels, so it shifts brightness; the clamp
                // is needed because the steps reach 183.
                out[c] = clampByte(base[sub][c] + signedModifier);
            }
        }
    }
}

int etc1DecodeImage(const unsigned char* src, unsigned char* dst, uint32_t width, uint32_t height,
                    uint32_t pixelSize, uint32_t stride) {
    if (pixelSize != 2 && pixelSize != 3) {
        return -1;
    }
    unsigned char block[4 * 4 * 3];
    const uint32_t blocksDown = (height + 3) / 4;
    const uint32_t blocksAcross = (width + 3) / 4;
    for (uint32_t by = 0; by < blocksDown; ++by) {
        // Cuts off blocks that hang over the bottom edge: with a height of 6 the second block row
        // writes only 2 rows.
        const uint32_t rows = std::min<uint32_t>(4, height - by * 4);
        for (uint32_t bx = 0; bx < blocksAcross; ++bx, src += 8) {
            const uint32_t columns = std::min<uint32_t>(4, width - bx * 4);
            // The scratch block takes all 16 pixels, so an edge block never writes outside the
            // image.
            etc1DecodeBlock(src, block);
            for (uint32_t r = 0; r < rows; ++r) {
                unsigned char* out =
                    dst + (uint64_t{by} * 4 + r) * stride + uint64_t{bx} * 4 * pixelSize;
                const unsigned char* in = block + r * 12;
                for (uint32_t c = 0; c < columns; ++c, in += 3, out += pixelSize) {
                    if (pixelSize == 3) {
                        out[0] = in[0];
                        out[1] = in[1];
                        out[2] = in[2];
                    } else {
                        const unsigned red = in[0], green = in[1], blue = in[2];
                        // The low byte holds the lower three of green's six bits above blue's
                        // five; the high byte holds red's five above green's upper three. Red 255,
                        // green 128, blue 0 gives the bytes 0x00 and 0xFC, which is 0xFC00.
                        out[0] = static_cast<unsigned char>(((green & 0x1C) << 3) | (blue >> 3));
                        out[1] = static_cast<unsigned char>((red & 0xF8) | (green >> 5));
                    }
                }
            }
        }
    }
    return 0;
}

}  // namespace engine
