#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Etc1Decoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Differential mode, flipped (top and bottom halves): base red 16 (132 at
// 8 bits) with offset -1 (15, 123 at 8 bits), blue 31 (255) in both halves,
// modifier table 1 for both; every pixel takes the large positive step (+17).
const Bytes kDifferentialBlock = {0x87, 0x00, 0xF8, 0x27, 0x00, 0x00, 0xFF, 0xFF};

TEST(Etc1DecoderTest, DifferentialFlippedBlock) {
    unsigned char rgb[48];
    engine::etc1DecodeBlock(kDifferentialBlock.data(), rgb);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const unsigned char* p = rgb + (y * 4 + x) * 3;
            const int red = y < 2 ? 149 : 140;
            EXPECT_EQ(p[0], red) << x << "," << y;
            EXPECT_EQ(p[1], 17) << x << "," << y;
            EXPECT_EQ(p[2], 255) << x << "," << y;  // 255 + 17 is clamped
        }
    }
}

TEST(Etc1DecoderTest, ImageWritesOnlyItsOwnPixelsInEitherPixelSize) {
    // A 5 x 1 image spans two blocks; the second contributes one pixel.
    const Bytes blocks = {0xF0, 0x00, 0x00, 0x00, 0, 0, 0, 0,   // red 255 (+2 clamps)
                          0x00, 0x00, 0xF0, 0x00, 0, 0, 0, 0};  // blue 255
    Bytes rgb(5 * 3 + 3, 0xAA);
    ASSERT_EQ(engine::etc1DecodeImage(blocks.data(), rgb.data(), 5, 1, 3, 15), 0);
    EXPECT_EQ(Bytes(rgb.begin(), rgb.begin() + 3), (Bytes{255, 2, 2}));
    EXPECT_EQ(Bytes(rgb.begin() + 12, rgb.begin() + 15), (Bytes{2, 2, 255}));
    EXPECT_EQ(Bytes(rgb.begin() + 15, rgb.end()), Bytes(3, 0xAA));

    // RGB565, low byte first: green's middle bits and blue, then red and
    // green's top bits.
    Bytes packed(5 * 2, 0);
    ASSERT_EQ(engine::etc1DecodeImage(blocks.data(), packed.data(), 5, 1, 2, 10), 0);
    EXPECT_EQ(packed[0], 0x00);
    EXPECT_EQ(packed[1], 0xF8);
    EXPECT_EQ(packed[8], 0x1F);
    EXPECT_EQ(packed[9], 0x00);

    EXPECT_EQ(engine::etc1DecodeImage(blocks.data(), packed.data(), 5, 1, 4, 20), -1);
}

TEST(Etc1DecoderTest, PkmHeaderValidity) {
    const Bytes good = {'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, 8, 0, 4, 0, 7, 0, 1};
    EXPECT_TRUE(engine::etc1PkmIsValid(good.data(), good.size()));
    EXPECT_EQ(engine::etc1PkmGetWidth(good.data()), 7u);
    EXPECT_EQ(engine::etc1PkmGetHeight(good.data()), 1u);
    EXPECT_FALSE(engine::etc1PkmIsValid(good.data(), 15));
    struct Case {
        const char* name;
        size_t at;
        unsigned char value;
    };
    const Case broken[] = {
        {"magic", 0, 'Q'},
        {"version", 5, '1'},
        {"format", 7, 1},
        {"encoded height", 11, 8},
    };
    for (const auto& c : broken) {
        Bytes header = good;
        header[c.at] = c.value;
        EXPECT_FALSE(engine::etc1PkmIsValid(header.data(), header.size())) << c.name;
    }
}

}  // namespace
