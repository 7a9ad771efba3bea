/*
 * Decodes the built-in particle image through Image and checks its size, its white colour and the
 * way its alpha falls off from the centre.
 */
#include <gtest/gtest.h>

#include "engine/2d/DefaultParticleImage.h"
#include "engine/platform/Image.h"

namespace {

TEST(DefaultParticleImageTest, DecodesToASoftWhiteDot) {
    EXPECT_EQ(engine::getDefaultParticleImageLength(), 722);
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithImageData(engine::getDefaultParticleImage(),
                                         engine::getDefaultParticleImageLength()));
    ASSERT_EQ(image->getWidth(), 32);
    ASSERT_EQ(image->getHeight(), 32);
    ASSERT_EQ(image->getDataLen(), 32 * 32 * 4);
    const unsigned char* pixels = image->getData();
    // Four bytes per pixel with alpha last: (16, 22) is pixel 22 * 32 + 16 = 720, its alpha at
    // byte 2883.
    const auto alpha = [&](int x, int y) { return pixels[(y * 32 + x) * 4 + 3]; };
    // Premultiplied or not, a white pixel has its colour equal to its alpha
    // or to 255.
    for (int i = 0; i < 32 * 32; ++i) {
        const unsigned char a = pixels[i * 4 + 3];
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(pixels[i * 4 + c] == 255 || pixels[i * 4 + c] == a) << i;
        }
    }
    EXPECT_GE(alpha(16, 16), 235);
    EXPECT_LE(alpha(16, 16), 240);
    // The samples run along one column, 0, 6 and 12 rows from the first, so alpha has to shrink
    // with distance.
    EXPECT_GT(alpha(16, 16), alpha(16, 22));
    EXPECT_GT(alpha(16, 22), alpha(16, 28));
    EXPECT_EQ(alpha(16, 31), 0);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(31, 31), 0);
    image->release();
}

}  // namespace
