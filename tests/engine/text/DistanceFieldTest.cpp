#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/text/DistanceField.h"

namespace {

struct Field {
    std::unique_ptr<unsigned char, decltype(&std::free)> bytes{nullptr, &std::free};
    int width = 0;
    int height = 0;
    int at(int x, int y) const { return bytes.get()[y * width + x]; }
};

Field makeField(const std::vector<unsigned char>& bitmap, int width, int height) {
    Field field;
    field.bytes.reset(engine::makeDistanceField(bitmap.data(), width, height));
    field.width = width + 6;
    field.height = height + 6;
    return field;
}

TEST(DistanceFieldTest, EmptyGlyphIsAllZero) {
    const Field field = makeField(std::vector<unsigned char>(10 * 12, 0), 10, 12);
    ASSERT_NE(field.bytes, nullptr);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) ASSERT_EQ(field.at(x, y), 0) << x << "," << y;
    }
}

TEST(DistanceFieldTest, FieldHasAThreePixelMarginOnEverySide) {
    const Field field = makeField(std::vector<unsigned char>(10 * 12, 255), 10, 12);
    ASSERT_NE(field.bytes, nullptr);
    EXPECT_EQ(field.width, 16);
    EXPECT_EQ(field.height, 18);
    // Bitmap pixel (x, y) is field pixel (x + 3, y + 3): the glyph's corner
    // pixels are inside, their outer neighbours outside.
    EXPECT_GT(field.at(3, 3), 128);
    EXPECT_GT(field.at(12, 14), 128);
    EXPECT_LT(field.at(2, 3), 128);
    EXPECT_LT(field.at(13, 14), 128);
    EXPECT_LT(field.at(12, 15), 128);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            const bool margin = x < 3 || y < 3 || x >= field.width - 3 || y >= field.height - 3;
            if (margin) {
                EXPECT_LT(field.at(x, y), 128) << x << "," << y;
            }
        }
    }
}

// A glyph whose left twelve columns are full, column 12 half covered and the
// rest empty: a straight vertical edge through column 12, far from the
// glyph's other edges.
TEST(DistanceFieldTest, ValuesFollowTheDistanceToTheEdge) {
    constexpr int kWidth = 20;
    constexpr int kHeight = 12;
    std::vector<unsigned char> bitmap(kWidth * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < 12; ++x) bitmap[y * kWidth + x] = 255;
        bitmap[y * kWidth + 12] = 128;
    }
    const Field field = makeField(bitmap, kWidth, kHeight);
    ASSERT_NE(field.bytes, nullptr);

    const int row = 6 + 3;
    EXPECT_NEAR(field.at(12 + 3, row), 128, 3) << "on the edge";
    EXPECT_NEAR(field.at(15 + 3, row), 80, 4) << "three pixels outside";
    EXPECT_NEAR(field.at(9 + 3, row), 176, 4) << "three pixels inside";
    // Sixteen per pixel of distance.
    EXPECT_NEAR(field.at(14 + 3, row) - field.at(15 + 3, row), 16, 2);
    EXPECT_NEAR(field.at(9 + 3, row) - field.at(10 + 3, row), 16, 2);
}

TEST(DistanceFieldTest, GradientIsLeftAloneAwayFromEdgesAndOnTinyImages) {
    // 3 x 3 with a half-covered pixel in the middle and a full one to its
    // left: only the middle pixel is an edge pixel away from the border.
    const double image[9] = {0, 0, 0, 1, 0.5, 0, 0, 0, 0};
    double gx[9], gy[9];
    for (int i = 0; i < 9; ++i) gx[i] = gy[i] = 7;
    engine::computeEdgeGradient(image, 3, 3, gx, gy);
    for (int i = 0; i < 9; ++i) {
        if (i == 4) continue;
        EXPECT_EQ(gx[i], 7) << i;
        EXPECT_EQ(gy[i], 7) << i;
    }
    // Coverage grows toward -x; the gradient has unit length.
    EXPECT_DOUBLE_EQ(gx[4], -1.0);
    EXPECT_DOUBLE_EQ(gy[4], 0.0);

    double small[4] = {0.5, 0.5, 0.5, 0.5};
    double sx[4] = {3, 3, 3, 3}, sy[4] = {3, 3, 3, 3};
    engine::computeEdgeGradient(small, 2, 2, sx, sy);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sx[i], 3);
}

}  // namespace
