#include <gtest/gtest.h>


#include <limits>
#include <vector>

#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/platform/NinePatchImageParser.h"

namespace {

using engine::Image;
using engine::NinePatchImageParser;
using engine::Rect;

// An RGBA image, transparent except for the opaque pixels listed.
struct Canvas {
    int width;
    int height;
    std::vector<unsigned char> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 4, 0) {}

    Canvas& opaque(int x0, int y0, int x1, int y1) {  // inclusive
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                pixels[(size_t(y) * width + x) * 4 + 3] = 255;
            }
        }
        return *this;
    }

    void into(Image& image) const {
        ASSERT_TRUE(image.initWithRawData(pixels.data(), int64_t(pixels.size()), width, height, 8));
    }
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

class NinePatchImageParserTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::getInstance()->setContentScaleFactor(1.0f); }
    void TearDown() override { engine::Director::getInstance()->setContentScaleFactor(1.0f); }
};

TEST_F(NinePatchImageParserTest, MarksGiveCapInsetsInPoints) {
    Image image;
    Canvas(10, 10).opaque(3, 0, 6, 0).opaque(0, 2, 0, 7).into(image);
    NinePatchImageParser parser(&image, Rect(0, 0, 10, 10), false);
    expectRect(parser.parseCapInset(), 3, 2, 4, 6);

    // The insets are in the points of the Director's content scale factor.
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    expectRect(parser.parseCapInset(), 1.5f, 1, 2, 3);
}

TEST_F(NinePatchImageParserTest, RunsAtTheEdgesAndMissingRuns) {
    struct Case {
        const char* name;
        Canvas canvas;
        Rect expected;
    };
    const Case cases[] = {
        // The run reaches the line's last pixel: the pixel after it, outside
        // the image, ends it.
        {"run to the edge", Canvas(10, 10).opaque(5, 0, 9, 0).opaque(0, 1, 0, 9), Rect(5, 1, 5, 9)},
        {"no vertical run", Canvas(10, 10).opaque(3, 0, 6, 0), Rect(3, 0, 4, 0)},
        {"no marks", Canvas(10, 10), Rect(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        Image image;
        c.canvas.into(image);
        NinePatchImageParser parser(&image, Rect(0, 0, 10, 10), false);
        SCOPED_TRACE(c.name);
        expectRect(parser.parseCapInset(), c.expected.origin.x, c.expected.origin.y,
                   c.expected.size.width, c.expected.size.height);
    }
}

TEST_F(NinePatchImageParserTest, SpriteFramesAreReadWithinTheirSheet) {
    // A 6 x 5 frame at (10, 4) in a 20 x 12 sheet.
    Image image;
    Canvas(20, 12).opaque(12, 4, 13, 4).opaque(10, 6, 10, 8).into(image);
    NinePatchImageParser parser;
    parser.setSpriteFrameInfo(&image, Rect(10.7f, 4.2f, 6.9f, 5.5f), false);
    expectRect(parser.parseCapInset(), 2, 2, 2, 3);
}

TEST_F(NinePatchImageParserTest, RotatedFramesReadTheirRightColumn) {
    // A 6 x 4 frame stored turned: 4 pixels wide and 6 tall at (2, 1). Its top
    // row is marked over region columns 1-2, its rightmost column (x = 5) over
    // region rows 2-4.
    Image image;
    Canvas(10, 10).opaque(3, 1, 4, 1).opaque(5, 3, 5, 5).into(image);
    NinePatchImageParser parser(&image, Rect(2, 1, 6, 4), true);
    // Horizontal run (1, 3), vertical run (2, 5): origin (5, 4 - 3), size (3, 2).
    expectRect(parser.parseCapInset(), 5, 1, 3, 2);
}

TEST_F(NinePatchImageParserTest, NeverReadsOutsideTheImage) {
    Image image;
    Canvas(4, 4).opaque(0, 0, 3, 0).opaque(0, 0, 0, 3).into(image);
    const Rect frames[] = {Rect(2, 2, 100, 100), Rect(-5, -5, 8, 8), Rect(-50, 1, 3, 3),
                           Rect(1e12f, 0, 4, 4), Rect(0, 0, -4, -4)};
    for (const Rect& frame : frames) {
        for (bool rotated : {false, true}) {
            NinePatchImageParser(&image, frame, rotated).parseCapInset();
        }
    }
    // A frame that is no rectangle at all gives no caps.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Rect& frame : {Rect(nan, 0, 4, 4), Rect(0, nan, 4, 4), Rect(0, 0, nan, 4),
                              Rect(0, 0, 4, nan), Rect(inf, 0, 4, 4), Rect(0, 0, 4, -inf)}) {
        for (bool rotated : {false, true}) {
            expectRect(NinePatchImageParser(&image, frame, rotated).parseCapInset(), 0, 0, 0, 0);
        }
    }
    // Without RGBA pixels there are no marks to read.
    Image empty;
    expectRect(NinePatchImageParser(&empty, Rect(0, 0, 4, 4), false).parseCapInset(), 0, 0, 0, 0);
    expectRect(NinePatchImageParser(nullptr, Rect(0, 0, 4, 4), false).parseCapInset(), 0, 0, 0, 0);
}

TEST_F(NinePatchImageParserTest, NinePatchNames) {
    struct Case {
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        {"a.9.png", true}, {"button.9.png", true}, {".9.png", false},      {"a.9.PNG", false},
        {"a.png", false},  {"a.9.png.bak", false}, {"dir.9.png/a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NinePatchImageParser::isNinePatchImage(c.name), c.expected) << c.name;
    }
}

}  // namespace
