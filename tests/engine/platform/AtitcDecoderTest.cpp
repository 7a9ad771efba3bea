/*
 * Decodes hand-made 4x4 ATITC blocks and compares the first row of RGBA bytes with expected
 * values, for plain colour and both alpha kinds, and checks that an image smaller than a block is
 * not written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/AtitcDecoder.h"

namespace {

using Bytes = std::vector<unsigned char>;
using engine::ATITCDecodeFlag;

Bytes colourBlock(uint16_t c0, uint16_t c1, uint32_t indices) {
    Bytes b(8);
    b[0] = static_cast<unsigned char>(c0);
    b[1] = static_cast<unsigned char>(c0 >> 8);
    b[2] = static_cast<unsigned char>(c1);
    b[3] = static_cast<unsigned char>(c1 >> 8);
    // Low byte first, one byte a row, two bits a pixel from the low end: 0xE4 is 11 10 01 00,
    // which reads 0, 1, 2, 3.
    for (int i = 0; i < 4; ++i) {
        b[4 + i] = static_cast<unsigned char>(indices >> (8 * i));
    }
    return b;
}

Bytes firstRow(const Bytes& block, ATITCDecodeFlag kind) {
    Bytes out(4 * 4 * 4, 0);
    engine::atitcDecode(block.data(), out.data(), 4, 4, kind);
    return Bytes(out.begin(), out.begin() + 16);
}

TEST(AtitcDecoderTest, ColourModes) {
    struct Case {
        const char* name;
        Bytes block;
        Bytes row;
    };
    // Indices 0, 1, 2, 3 along every row.
    const uint32_t ramp = 0xE4E4E4E4;
    // The top bit of the first colour picks the mode. Fractions are cut, not rounded: 5/8 of 255
    // gives 159 and 3/8 gives 95. In mode 1 a quarter of white is 63, so red drops to 192 while
    // green and blue stop at 0.
    const Case cases[] = {
        // Mode 0: red (5-5-5) to blue (5-6-5) at 3/8 and 5/8.
        {"blend",
         colourBlock(0x7C00, 0x001F, ramp),
         {255, 0, 0, 255, 159, 0, 95, 255, 95, 0, 159, 255, 0, 0, 255, 255}},
        // Mode 1: black, red less a quarter of white, red, white.
        {"mode bit",
         colourBlock(0xFC00, 0xFFFF, ramp),
         {0, 0, 0, 255, 192, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}},
        // The first colour's 5-bit green widens like the others.
        {"green",
         colourBlock(0x03E0, 0, 0),
         {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstRow(c.block, ATITCDecodeFlag::ATC_RGB), c.row) << c.name;
    }
}

TEST(AtitcDecoderTest, AlphaKinds) {
    const Bytes colours = colourBlock(0x7C00, 0, 0);
    // Four bits a pixel, low half first: 0x10 gives 0 and 1, 0x32 gives 2 and 3, each times 17.
    // The alpha bytes precede the colours.
    Bytes explicitAlpha = {0x10, 0x32, 0, 0, 0, 0, 0, 0};
    explicitAlpha.insert(explicitAlpha.end(), colours.begin(), colours.end());
    const Bytes row = firstRow(explicitAlpha, ATITCDecodeFlag::ATC_EXPLICIT_ALPHA);
    EXPECT_EQ(row[3], 0);
    EXPECT_EQ(row[7], 17);
    EXPECT_EQ(row[11], 34);
    EXPECT_EQ(row[15], 51);

    // Reference alphas 200 and 100, indices 0 and 1 alternating.
    Bytes interpolated = {200, 100, 0x08, 0x82, 0x20, 0x08, 0x82, 0x20};
    // Three bits a pixel, low end first: 0x08, 0x82, 0x20 set bits 3, 9, 15 and 21, the lowest bit
    // of every second index.
    interpolated.insert(interpolated.end(), colours.begin(), colours.end());
    const Bytes row2 = firstRow(interpolated, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA);
    EXPECT_EQ(row2[3], 200);
    EXPECT_EQ(row2[7], 100);
    EXPECT_EQ(row2[11], 200);
    EXPECT_EQ(row2[0], 255);
}

TEST(AtitcDecoderTest, ImagesBelowOneBlockAreLeftAlone) {
    const Bytes block = colourBlock(0x7C00, 0, 0);
    // Nine pixels take 36 bytes but a decoded block takes 64, so writing a whole block would run
    // past this buffer.
    Bytes out(3 * 3 * 4, 0xAA);
    engine::atitcDecode(block.data(), out.data(), 3, 3, ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(out, Bytes(3 * 3 * 4, 0xAA));
}

}  // namespace
