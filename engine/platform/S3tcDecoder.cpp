/*
 * Expands S3TC data into RGBA pixels one 4 x 4 block at a time. s3tcDecode walks the source in
 * order, decodes each block into a 64-byte scratch buffer and copies its four rows into place in
 * the image. The colour step fills all four channels; for DXT3 and DXT5 an alpha step then
 * overwrites the alpha bytes.
 */
#include "engine/platform/S3tcDecoder.h"

#include <cstring>

namespace engine {

namespace {

uint16_t readLE16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readLE32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint64_t readLE64(const unsigned char* p) {
    return uint64_t{readLE32(p)} | (uint64_t{readLE32(p + 4)} << 32);
}

struct Rgba {
    unsigned r, g, b, a;
};

Rgba expand565(uint16_t c) {
    const unsigned g6 = (c >> 5) & 63;
    return {static_cast<unsigned>((c >> 11) << 3), (g6 << 2) | (g6 >> 4),
            static_cast<unsigned>((c & 31) << 3), 255};
}

// Decodes the colour half of a block; alpha is 255 except for DXT1's
// transparent fourth colour.
void decodeColourBlock(const unsigned char* block, unsigned char* rgba, bool dxt1) {
    const uint16_t c0 = readLE16(block);
    const uint16_t c1 = readLE16(block + 2);
    const uint32_t indices = readLE32(block + 4);

    Rgba palette[4];
    palette[0] = expand565(c0);
    palette[1] = expand565(c1);
    const Rgba& a = palette[0];
    const Rgba& b = palette[1];
    // The order of the two raw 16-bit colours picks the palette: in DXT1, c0 not above c1, equal
    // included, gives one midpoint and a transparent black entry.
    if (dxt1 && c0 <= c1) {
        palette[2] = {(a.r + b.r) >> 1, (a.g + b.g) >> 1, (a.b + b.b) >> 1, 255};
        palette[3] = {0, 0, 0, 0};
    } else {
        // 21 / 64 stands in for one third and lands slightly low: 248 and 0 give 496 * 21 >> 6 =
        // 162.
        palette[2] = {(2 * a.r + b.r) * 21 >> 6, (2 * a.g + b.g) * 21 >> 6,
                      (2 * a.b + b.b) * 21 >> 6, 255};
        palette[3] = {(a.r + 2 * b.r) * 21 >> 6, (a.g + 2 * b.g) * 21 >> 6,
                      (a.b + 2 * b.b) * 21 >> 6, 255};
    }
    for (int i = 0; i < 16; ++i) {
        const Rgba& c = palette[(indices >> (2 * i)) & 3];
        unsigned char* out = rgba + i * 4;
        out[0] = static_cast<unsigned char>(c.r);
        out[1] = static_cast<unsigned char>(c.g);
        out[2] = static_cast<unsigned char>(c.b);
        out[3] = static_cast<unsigned char>(c.a);
    }
}

}  // namespace

int s3tcBlockSize(S3TCDecodeFlag kind) {
    return kind == S3TCDecodeFlag::DXT1 ? 8 : 16;
}

void decodeExplicitAlphaBlock(const unsigned char* block, unsigned char* rgba) {
    const uint64_t bits = readLE64(block);
    for (int i = 0; i < 16; ++i) {
        // Multiplying by 17 spreads 0 to 15 over the whole byte: 8 becomes 136, 15 becomes 255.
        rgba[i * 4 + 3] = static_cast<unsigned char>(((bits >> (4 * i)) & 0xF) * 17);
    }
}

void decodeInterpolatedAlphaBlock(const unsigned char* block, unsigned char* rgba) {
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    unsigned values[8] = {a0, a1};
    // With a0 above a1, six steps lie between them: 255 and 0 give 1530 / 7 = 218 at index 2.
    // Otherwise, equal values included, there are four steps, and indices 6 and 7 are fixed.
    if (a0 > a1) {
        for (unsigned k = 1; k <= 6; ++k) {
            values[k + 1] = ((7 - k) * a0 + k * a1) / 7;
        }
    } else {
        for (unsigned k = 1; k <= 4; ++k) {
            values[k + 1] = ((5 - k) * a0 + k * a1) / 5;
        }
        values[6] = 0;
        values[7] = 255;
    }
    // 16 three-bit indices in the 48 bits after the two reference values.
    const uint64_t bits = readLE64(block) >> 16;
    for (int i = 0; i < 16; ++i) {
        rgba[i * 4 + 3] = static_cast<unsigned char>(values[(bits >> (3 * i)) & 7]);
    }
}

void s3tcDecode(const unsigned char* src, unsigned char* dst, int width, int height,
                S3TCDecodeFlag kind) {
    if (width < 4 || height < 4) {
        return;
    }
    const int blockSize = s3tcBlockSize(kind);
    unsigned char pixels[16 * 4];
    for (int by = 0; by < height / 4; ++by) {
        for (int bx = 0; bx < width / 4; ++bx, src += blockSize) {
            if (kind == S3TCDecodeFlag::DXT1) {
                decodeColourBlock(src, pixels, true);
            } else {
                // Colour sits in the second half and must be decoded first: it writes 255 into
                // each alpha byte and would wipe out alpha decoded earlier.
                decodeColourBlock(src + 8, pixels, false);
                if (kind == S3TCDecodeFlag::DXT3) {
                    decodeExplicitAlphaBlock(src, pixels);
                } else {
                    decodeInterpolatedAlphaBlock(src, pixels);
                }
            }
            for (int y = 0; y < 4; ++y) {
                // The stride is the full image width: at width 10, row 1 starts at pixel 10
                // although two blocks cover only 8 columns.
                const size_t row = static_cast<size_t>(by * 4 + y) * static_cast<size_t>(width);
                std::memcpy(dst + (row + static_cast<size_t>(bx) * 4) * 4, pixels + y * 16, 16);
            }
        }
    }
}

}  // namespace engine
