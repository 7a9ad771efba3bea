/*
 * Feeds short texts to the point, size and rect parsers and compares the numbers they give. Texts
 * that must be rejected expect zeros in all fields. One row checks both parsePoint and parseSize,
 * so the two must read a text alike. The splitting step is also tested on its own, because zeros
 * cannot tell a rejected text from one that reads as zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/GeometryParsing.h"

namespace {

struct PointCase {
    const char* text;
    float x;
    float y;
};

class ParsePointTest : public ::testing::TestWithParam<PointCase> {};

// A piece that is no number becomes 0 on its own, so {7,x} reads as (7, 0), while a third piece or
// an empty one, as in {1,2,3} and {1,}, zeroes both fields.
TEST_P(ParsePointTest, ReadsTheBracedPairOrGivesZero) {
    const PointCase& c = GetParam();
    const engine::Vec2 point = engine::parsePoint(c.text);
    EXPECT_FLOAT_EQ(point.x, c.x) << c.text;
    EXPECT_FLOAT_EQ(point.y, c.y) << c.text;
    const engine::Size size = engine::parseSize(c.text);
    EXPECT_FLOAT_EQ(size.width, c.x) << c.text;
    EXPECT_FLOAT_EQ(size.height, c.y) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParsePointTest,
    ::testing::Values(PointCase{"{3.5,-2}", 3.5f, -2.0f}, PointCase{"{ 10 , 20 }", 10.0f, 20.0f},
                      PointCase{"  {1,2} and more", 1.0f, 2.0f}, PointCase{"{a,b}", 0.0f, 0.0f},
                      PointCase{"{7,x}", 7.0f, 0.0f}, PointCase{"{1,2,3}", 0.0f, 0.0f},
                      PointCase{"{1,}", 0.0f, 0.0f}, PointCase{"{,2}", 0.0f, 0.0f},
                      PointCase{"{}", 0.0f, 0.0f}, PointCase{"1,2", 0.0f, 0.0f},
                      PointCase{"}1,2{", 0.0f, 0.0f}, PointCase{"{{1,2}", 0.0f, 0.0f},
                      PointCase{"", 0.0f, 0.0f}, PointCase{"{0.123456789,1}", 0.1234567f, 1.0f}));

struct RectCase {
    const char* text;
    float x, y, w, h;
};

class ParseRectTest : public ::testing::TestWithParam<RectCase> {};

// A surplus closing brace at the end is tolerated, but an inner pair of one or three numbers, or a
// missing comma between the pairs, zeroes all four fields.
TEST_P(ParseRectTest, ReadsOriginAndSizeOrGivesZero) {
    const RectCase& c = GetParam();
    const engine::Rect rect = engine::parseRect(c.text);
    EXPECT_FLOAT_EQ(rect.origin.x, c.x) << c.text;
    EXPECT_FLOAT_EQ(rect.origin.y, c.y) << c.text;
    EXPECT_FLOAT_EQ(rect.size.width, c.w) << c.text;
    EXPECT_FLOAT_EQ(rect.size.height, c.h) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRectTest,
    ::testing::Values(RectCase{"{{1,2},{3,4}}", 1, 2, 3, 4}, RectCase{"{{1,2},{3,4}}}", 1, 2, 3, 4},
                      RectCase{"{{-1.5, 2}, {30, 40.25}}", -1.5f, 2, 30, 40.25f},
                      RectCase{"{1,2},{3,4}", 0, 0, 0, 0}, RectCase{"{{1,2}{3,4}}", 0, 0, 0, 0},
                      RectCase{"{{1,2},{3}}", 0, 0, 0, 0}, RectCase{"{{1,2,5},{3,4}}", 0, 0, 0, 0},
                      RectCase{"}}}{", 0, 0, 0, 0}, RectCase{"", 0, 0, 0, 0}));

// The splitter does not judge the pieces: b is accepted although it is no number.
TEST(SplitBracedPairTest, GivesBothPiecesUntrimmedOrAnEmptyList) {
    std::vector<std::string> pieces;
    EXPECT_TRUE(engine::splitBracedPair("x{ 1,b }y", pieces));
    EXPECT_EQ(pieces, (std::vector<std::string>{" 1", "b "}));

    std::vector<std::string> failed;
    EXPECT_FALSE(engine::splitBracedPair("{1,2,3}", failed));
    EXPECT_TRUE(failed.empty());
}

}  // namespace
