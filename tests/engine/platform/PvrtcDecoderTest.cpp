/*
 * Builds small PVRTC images by hand, decodes them to RGBA and compares pixels with values worked
 * out beforehand. Eight-byte blocks are composed from a modulation word and a colour word, then go
 * through a decoding helper that also checks the return value. Where neighbouring blocks share
 * their colours, interpolation between blocks has no effect, so a wrong pixel points at
 * modulation, bit layout or block order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/PvrtcDecoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Colour words: A opaque red in the low half (bit 0 the mode flag), B opaque
// blue in the high half.
constexpr uint32_t kRedBlue = 0x801FFC00;
// Differs from kRedBlue in bit 0 alone. At four bits per pixel that flag selects punch-through; at
// two bits it selects the checkerboard mode.
constexpr uint32_t kRedBluePunchThrough = 0x801FFC01;

// Writes both words least significant byte first, whatever the host's byte order, so kRedBlue ends
// the block as 00 FC 1F 80.
Bytes block(uint32_t modulation, uint32_t colours) {
    Bytes b(8);
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<unsigned char>(modulation >> (8 * i));
        b[4 + i] = static_cast<unsigned char>(colours >> (8 * i));
    }
    return b;
}

Bytes blocks(size_t count, uint32_t modulation, uint32_t colours) {
    Bytes out;
    for (size_t i = 0; i < count; ++i) {
        const Bytes b = block(modulation, colours);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// The expected return value is width * height / 2 in both modes: 16 x 8 gives 64 even with twoBit,
// where pvrtcDataSize gives 32.
Bytes decode(const Bytes& data, uint32_t width, uint32_t height, bool twoBit) {
    // The filler is 170, a value in none of the expected pixels, so a pixel the decoder skips
    // shows up as a mismatch.
    Bytes out(width * height * 4, 0xAA);
    EXPECT_EQ(engine::pvrtcDecompress(data.data(), width, height, out.data(), twoBit),
              static_cast<int>(width * height / 2));
    return out;
}

Bytes pixel(const Bytes& image, uint32_t width, uint32_t x, uint32_t y) {
    const size_t at = (y * width + x) * 4;
    return Bytes(image.begin() + at, image.begin() + at + 4);
}

TEST(PvrtcDecoderTest, ModulationBlendsTheTwoColours) {
    struct Case {
        const char* name;
        uint32_t modulation;
        uint32_t colours;
        Bytes expected;
    };
    // Modulation has two bits per pixel, so 0x55555555 is 01 everywhere and 0xAAAAAAAA is 10. For
    // 01, red is 255 * 5/8 = 159.4, giving 159, and blue 255 * 3/8 = 95.6, giving 96. With
    // punch-through both values mean an even mix, 127.5 giving 128, and 10 also clears alpha.
    const Case cases[] = {
        {"all A", 0x00000000, kRedBlue, {255, 0, 0, 255}},
        {"all B", 0xFFFFFFFF, kRedBlue, {0, 0, 255, 255}},
        {"3/8 of B", 0x55555555, kRedBlue, {159, 0, 96, 255}},
        {"5/8 of B", 0xAAAAAAAA, kRedBlue, {96, 0, 159, 255}},
        {"punch-through", 0xAAAAAAAA, kRedBluePunchThrough, {128, 0, 128, 0}},
        {"punch-through half", 0x55555555, kRedBluePunchThrough, {128, 0, 128, 255}},
    };
    for (const auto& c : cases) {
        // Every block alike, so the upscaled colours are the same everywhere.
        const Bytes image = decode(blocks(4, c.modulation, c.colours), 8, 8, false);
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                ASSERT_EQ(pixel(image, 8, x, y), c.expected) << c.name << " " << x << "," << y;
            }
        }
    }
}

TEST(PvrtcDecoderTest, TranslucentColoursCarryTheirAlpha) {
    // A: alpha 3 of 7 (6 of 15 at four bits), red and green 8 of 15, blue 4
    // of 7; B (unused here) translucent white.
    const uint32_t a = (3u << 12) | (8u << 8) | (8u << 4) | (4u << 1);
    const uint32_t b = (7u << 12) | (15u << 8) | (15u << 4) | 15u;
    const Bytes image = decode(blocks(4, 0, (b << 16) | a), 8, 8, false);
    // Widened to five bits by repeating the top bits, red 8 becomes 17 and blue 4 becomes 18; 17 *
    // 255 / 31 rounds to 140 and 18 * 255 / 31 to 148. Alpha is 6 * 255 / 15 = 102.
    EXPECT_EQ(pixel(image, 8, 3, 3), (Bytes{140, 140, 148, 102}));
}

TEST(PvrtcDecoderTest, BlocksAreInMortonOrder) {
    // 16 x 8 pixels: 4 x 2 blocks. Only the block stored at `index` shows B.
    struct Case {
        size_t index;
        uint32_t bx;
        uint32_t by;
    };
    // Bit 0 of the index is the row and bit 1 the column; with just two rows, bit 2 goes to the
    // column as well. Index 7 is thus row 1, column 1 + 2 = 3.
    for (const Case c : {Case{1, 0, 1}, Case{2, 1, 0}, Case{4, 2, 0}, Case{7, 3, 1}}) {
        Bytes data = blocks(8, 0, kRedBlue);
        const Bytes onlyB = block(0xFFFFFFFF, kRedBlue);
        std::copy(onlyB.begin(), onlyB.end(), data.begin() + c.index * 8);
        const Bytes image = decode(data, 16, 8, false);
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                const bool inside = x / 4 == c.bx && y / 4 == c.by;
                EXPECT_EQ(pixel(image, 16, x, y)[0], inside ? 0 : 255)
                    << "block " << c.index << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(PvrtcDecoderTest, TwoBitModes) {
    struct Case {
        const char* name;
        uint32_t modulation;
        uint32_t colours;
        Bytes expected;
    };
    const Case cases[] = {
        {"one bit per pixel, all A", 0x00000000, kRedBlue, {255, 0, 0, 255}},
        {"one bit per pixel, all B", 0xFFFFFFFF, kRedBlue, {0, 0, 255, 255}},
        // Checkerboard of stored values, the others filled from neighbours.
        {"filled, all A", 0x00000000, kRedBluePunchThrough, {255, 0, 0, 255}},
        {"filled, all B", 0xFFFFFFFF, kRedBluePunchThrough, {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        const Bytes image = decode(blocks(4, c.modulation, c.colours), 16, 8, true);
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                ASSERT_EQ(pixel(image, 16, x, y), c.expected) << c.name << " " << x << "," << y;
            }
        }
    }
}

TEST(PvrtcDecoderTest, SmallImagesReadTwoByTwoBlocks) {
    EXPECT_EQ(engine::pvrtcDataSize(1, 1, false), 32u);
    EXPECT_EQ(engine::pvrtcDataSize(8, 8, false), 32u);
    EXPECT_EQ(engine::pvrtcDataSize(16, 8, false), 64u);
    EXPECT_EQ(engine::pvrtcDataSize(16, 8, true), 32u);
    // One row of blocks also becomes two, so the size is 4 x 2 blocks of 8 bytes.
    EXPECT_EQ(engine::pvrtcDataSize(12, 4, false), 64u);  // 3 blocks across round up to 4
    // A 2 x 2 image reads 2 x 2 blocks and writes only its own 4 pixels.
    const Bytes image = decode(blocks(4, 0, kRedBlue), 2, 2, false);
    EXPECT_EQ(image.size(), 16u);
    EXPECT_EQ(pixel(image, 2, 1, 1), (Bytes{255, 0, 0, 255}));
}

}  // namespace
