/*
 * Draws short texts through Device into bitmaps and inspects the RGBA bytes, then checks device
 * queries and actions against a headless host. The text tests build a font with definition(), draw
 * with render() and look for ink, meaning pixels whose alpha is not zero, so they compare
 * positions and sizes rather than stored images. They count on the DejaVu fonts being available.
 * The host tests keep a HeadlessHost alive while they call Device, since that host is what the
 * calls read or change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Device.h"
#include "engine/text/FontDefinition.h"
#include "system/audiotoolbox/SystemSound.h"
#include "system/coretext/AttributedString.h"
#include "system/uikit/HeadlessHost.h"

namespace engine {
namespace {

// After a render() that drew nothing, width and height are -1, so the scans below make no pass and
// answer false or -1 without touching the data.
struct Bitmap {
    Data data;
    int width = 0;
    int height = 0;
    bool premultiplied = false;

    bool empty() const { return data.isNull(); }
    // Four bytes a pixel with no padding between rows; x and y are not checked against the size.
    const unsigned char* pixel(int x, int y) const {
        return data.getBytes() + (static_cast<size_t>(y) * width + x) * 4;
    }
    bool rowHasInk(int y) const {
        for (int x = 0; x < width; ++x) {
            if (pixel(x, y)[3] != 0) return true;
        }
        return false;
    }
    bool columnHasInk(int x) const {
        for (int y = 0; y < height; ++y) {
            if (pixel(x, y)[3] != 0) return true;
        }
        return false;
    }
    int firstInkRow() const {
        for (int y = 0; y < height; ++y) {
            if (rowHasInk(y)) return y;
        }
        return -1;
    }
    int lastInkRow() const {
        for (int y = height - 1; y >= 0; --y) {
            if (rowHasInk(y)) return y;
        }
        return -1;
    }
    int lastInkColumn() const {
        for (int x = width - 1; x >= 0; --x) {
            if (columnHasInk(x)) return x;
        }
        return -1;
    }
};

// The two values differ only in the high digit, and the test that uses both expects only the
// vertical place to change.
constexpr int kLeftTop = 0x11;
constexpr int kLeftCentre = 0x31;

// White at full alpha makes a pixel's alpha equal to its glyph coverage. Dimensions left at 0 make
// the bitmap fit the text.
FontDefinition definition(const std::string& font, int size, float width = 0, float height = 0) {
    FontDefinition result;
    result.fontName = font;
    result.fontSize = size;
    result.dimensions = Size(width, height);
    result.fontFillColor = Color3B(255, 255, 255);
    result.fontAlpha = 255;
    return result;
}

Bitmap render(const char* text, const FontDefinition& font, int align) {
    Bitmap bitmap;
    // No real bitmap has a size of -1, so a test can tell whether the call left the outputs alone.
    bitmap.width = -1;
    bitmap.height = -1;
    bitmap.data = Device::getTextureDataForText(text, font, align, bitmap.width, bitmap.height,
                                                bitmap.premultiplied);
    return bitmap;
}

TEST(DeviceTextTest, NothingToDrawGivesEmptyDataAndLeavesTheOutputs) {
    struct Case {
        const char* name;
        const char* text;
        FontDefinition font;
    };
    const Case cases[] = {
        {"null text", nullptr, definition("DejaVu Sans", 20)},
        {"empty text", "", definition("DejaVu Sans", 20)},
        {"invalid UTF-8", "ab\xff\xfe", definition("DejaVu Sans", 20)},
    };
    // The bytes ff and fe cannot occur in UTF-8, and they spoil the whole text: the valid ab
    // before them is not drawn either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap bitmap = render(c.text, c.font, kLeftTop);
        EXPECT_TRUE(bitmap.empty());
        EXPECT_EQ(bitmap.width, -1);
        EXPECT_EQ(bitmap.height, -1);
    }
}

TEST(DeviceTextTest, ZeroDimensionsGiveABitmapOfTheMeasuredText) {
    const FontDefinition font = definition("DejaVu Sans", 24);
    const Bitmap bitmap = render("Velmora", font, kLeftTop);
    ASSERT_FALSE(bitmap.empty());

    // Measures the text independently of Device, in a box large enough that it does not wrap.
    // Fractions of a pixel round up, so the bitmap is never smaller than the text.
    auto face = ct::Font::fontWithName("DejaVu Sans", 24);
    ASSERT_TRUE(face);
    ct::TextAttributes attributes;
    attributes.font = face;
    const ct::CGSize measured = ct::boundingRectWithSize(
        ct::AttributedString("Velmora", attributes), ct::CGSize{10000, 10000});
    EXPECT_EQ(bitmap.width, static_cast<int>(std::ceil(measured.width)));
    EXPECT_EQ(bitmap.height, static_cast<int>(std::ceil(measured.height)));
    EXPECT_EQ(bitmap.data.getSize(), static_cast<int64_t>(bitmap.width) * bitmap.height * 4);
    EXPECT_TRUE(bitmap.premultiplied);
    // Negative dimensions also fit the bitmap to the text.
    const Bitmap negative = render("Velmora", definition("DejaVu Sans", 24, -5, -5), kLeftTop);
    EXPECT_EQ(negative.width, bitmap.width);
    EXPECT_EQ(negative.height, bitmap.height);
    // One line of the font's height, with the ink starting at the left edge.
    EXPECT_NEAR(bitmap.height, face->lineHeight(), 1.0);
    EXPECT_TRUE(bitmap.columnHasInk(0) || bitmap.columnHasInk(1) || bitmap.columnHasInk(2));
}

TEST(DeviceTextTest, VerticalCentreMovesTheLineToTheMiddleOfTheBox) {
    const FontDefinition font = definition("DejaVu Sans", 16, 200, 50);
    const Bitmap top = render("Hello", font, kLeftTop);
    const Bitmap centred = render("Hello", font, kLeftCentre);
    ASSERT_FALSE(top.empty());
    ASSERT_FALSE(centred.empty());
    EXPECT_EQ(centred.width, 200);
    EXPECT_EQ(centred.height, 50);

    const int lineHeight = render("Hello", definition("DejaVu Sans", 16), kLeftTop).height;
    const int shift = centred.firstInkRow() - top.firstInkRow();
    EXPECT_NEAR(shift, (50 - lineHeight) / 2.0, 1.0);
    EXPECT_NEAR(centred.lastInkRow() - centred.firstInkRow(), top.lastInkRow() - top.firstInkRow(),
                1);
    // Blank rows above and below the ink.
    EXPECT_GT(centred.firstInkRow(), 5);
    EXPECT_LT(centred.lastInkRow(), 45);
}

TEST(DeviceTextTest, BytesArePremultipliedByTheFillAlpha) {
    FontDefinition font = definition("DejaVu Sans", 30);
    font.fontFillColor = Color3B(255, 0, 128);
    font.fontAlpha = 128;
    const Bitmap bitmap = render("Wave", font, kLeftTop);
    ASSERT_FALSE(bitmap.empty());
    int maxAlpha = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // A premultiplied channel is the colour times alpha / 255: red equals alpha, green is
            // 0 and blue is about half, 64 where alpha is 128. Blank pixels are checked too and
            // have to be close to zero throughout.
            const unsigned char* p = bitmap.pixel(x, y);
            maxAlpha = std::max<int>(maxAlpha, p[3]);
            EXPECT_NEAR(p[0], p[3], 1);
            EXPECT_EQ(p[1], 0);
            EXPECT_NEAR(p[2], p[3] * 128 / 255.0, 1);
        }
    }
    // Inside a glyph the coverage is full: alpha is the fill alpha.
    EXPECT_EQ(maxAlpha, 128);
}

TEST(DeviceTextTest, ShrinkToFitShrinksTheFontUntilTheTextFits) {
    const char* text = "Shrinking words";
    FontDefinition natural = definition("DejaVu Sans", 40);
    const Bitmap unbounded = render(text, natural, kLeftTop);
    ASSERT_FALSE(unbounded.empty());

    FontDefinition boxed = definition("DejaVu Sans", 40, 120, 60);
    // 2 asks for shrinking. With wrapping off, the text cannot be made to fit by breaking it into
    // lines, so only a smaller font helps.
    boxed.overflow = 2;
    boxed.enableWrap = false;
    const Bitmap shrunk = render(text, boxed, kLeftTop);
    ASSERT_FALSE(shrunk.empty());
    EXPECT_EQ(shrunk.width, 120);
    EXPECT_EQ(shrunk.height, 60);
    // The whole line is there, smaller: its ink ends inside the box.
    EXPECT_GT(shrunk.lastInkColumn(), 60);
    // Ink in the last column, 119, would suggest a line cut off at the edge.
    EXPECT_LT(shrunk.lastInkColumn(), 119);
    EXPECT_LT(shrunk.lastInkRow() - shrunk.firstInkRow(),
              unbounded.lastInkRow() - unbounded.firstInkRow());
}

TEST(DeviceTextTest, ShrinkToFitKeepsTextThatFitsAndDropsTextThatNeverFits) {
    FontDefinition roomy = definition("DejaVu Sans", 20, 400, 100);
    roomy.overflow = 2;
    FontDefinition plain = roomy;
    plain.overflow = 0;
    const Bitmap fitted = render("Fits", roomy, kLeftTop);
    const Bitmap reference = render("Fits", plain, kLeftTop);
    ASSERT_FALSE(fitted.empty());
    // The sizes have to match before the bytes are compared, since std::equal reads as many bytes
    // from the second range as the first one holds.
    ASSERT_EQ(fitted.data.getSize(), reference.data.getSize());
    EXPECT_TRUE(std::equal(fitted.data.getBytes(), fitted.data.getBytes() + fitted.data.getSize(),
                           reference.data.getBytes()));

    // No font size gets this text into one pixel, and the answer is then empty data rather than a
    // clipped picture.
    FontDefinition tiny = definition("DejaVu Sans", 20, 1, 1);
    tiny.overflow = 2;
    EXPECT_TRUE(render("Never fits", tiny, kLeftTop).empty());
}

TEST(DeviceTextTest, FontNamesGivenAsPathsUseTheBareFileName) {
    const Bitmap byName = render("Serif", definition("DejaVuSerif-Bold", 30), kLeftTop);
    // Directory and extension are dropped, which leaves the same name as above, so the bytes have
    // to be identical.
    const Bitmap byPath = render("Serif", definition("fonts/DejaVuSerif-Bold.ttf", 30), kLeftTop);
    const Bitmap system = render("Serif", definition("No Such Font", 30), kLeftTop);
    ASSERT_FALSE(byName.empty());
    ASSERT_EQ(byName.data.getSize(), byPath.data.getSize());
    EXPECT_TRUE(std::equal(byName.data.getBytes(), byName.data.getBytes() + byName.data.getSize(),
                           byPath.data.getBytes()));
    // An unknown name falls back to the system font, which is another face.
    ASSERT_FALSE(system.empty());
    // Different sizes already prove a different face; the && then stops before bytes of unequal
    // lengths are compared.
    EXPECT_FALSE(system.data.getSize() == byName.data.getSize() &&
                 std::equal(system.data.getBytes(), system.data.getBytes() + system.data.getSize(),
                            byName.data.getBytes()));
}

TEST(DeviceTextTest, StrokeOutlinesTheGlyphsWithoutFillingThem) {
    // At this size the stem is wide enough for a stroke of 2 to leave clear space between its
    // edges.
    FontDefinition font = definition("DejaVu Sans", 120);
    font.fontAlpha = 0;  // only the stroke shows
    font.stroke.strokeEnabled = true;
    font.stroke.strokeSize = 2;
    font.stroke.strokeColor = Color3B(0, 0, 255);
    font.stroke.strokeAlpha = 255;
    const Bitmap bitmap = render("I", font, kLeftTop);
    ASSERT_FALSE(bitmap.empty());
    // Along the middle row: ink at the stem's two edges, none inside it.
    const int y = (bitmap.firstInkRow() + bitmap.lastInkRow()) / 2;
    std::vector<int> inked;
    for (int x = 0; x < bitmap.width; ++x) {
        const unsigned char* p = bitmap.pixel(x, y);
        // Faint antialiased pixels are passed over. For a pure blue stroke, premultiplied blue
        // equals alpha and red stays 0.
        if (p[3] > 128) {
            EXPECT_EQ(p[2], p[3]);
            EXPECT_EQ(p[0], 0);
            inked.push_back(x);
        }
    }
    ASSERT_GE(inked.size(), 2u);
    // The first and last inked columns belong to the two sides of the outline, so the column
    // halfway between them lies inside the stem, where the fill alpha of 0 leaves nothing.
    const int stemMiddle = (inked.front() + inked.back()) / 2;
    EXPECT_EQ(bitmap.pixel(stemMiddle, y)[3], 0);
}

class DeviceHostTest : public ::testing::Test {
protected:
    // The record of played sounds is not tied to a test or a host, so without this a sound from an
    // earlier test would be counted.
    void SetUp() override { at::clearPlayedSystemSounds(); }
};

TEST_F(DeviceHostTest, DensityFollowsTheIdiomAndScale) {
    uik::HostDescription phone;
    phone.idiom = uik::UserInterfaceIdiom::Phone;
    phone.screenScale = 3;
    uik::HeadlessHost host(phone);
    // 489 is 163 times the screen scale of 3.
    EXPECT_EQ(Device::getDPI(), 489);
}

TEST_F(DeviceHostTest, VibrationPlaysThePhonesSoundOrTheAlert) {
    struct Case {
        const char* model;
        at::SystemSoundID sound;
        bool alert;
    };
    for (const Case& c :
         {Case{"iPhone", 1352, false}, Case{"iPad", 4095, true}, Case{"Linux", 4095, true}}) {
        SCOPED_TRACE(c.model);
        // Without this the second pass would find two sounds instead of one.
        at::clearPlayedSystemSounds();
        uik::HostDescription description;
        // Only the model changes between passes: iPhone gets 1352 as a plain sound, the other two
        // get 4095 as an alert.
        description.deviceModel = c.model;
        uik::HeadlessHost host(description);
        Device::vibrate(0.5f);
        const auto played = at::playedSystemSounds();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].sound, c.sound);
        EXPECT_EQ(played[0].alert, c.alert);
    }
}

TEST_F(DeviceHostTest, KeepingTheScreenOnDisablesTheScreenSaver) {
    uik::HeadlessHost host;
    // The setting is the reverse of the host's: keeping the screen on turns the screen saver off,
    // and releasing it has to turn the saver back on.
    Device::setKeepScreenOn(true);
    EXPECT_FALSE(host.isScreenSaverEnabled());
    Device::setKeepScreenOn(false);
    EXPECT_TRUE(host.isScreenSaverEnabled());
}

}  // namespace
}  // namespace engine
