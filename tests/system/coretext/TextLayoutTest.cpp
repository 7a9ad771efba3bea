/*
 * Checks font lookup and loading, the measuring and drawing of laid-out text, and the arguments a
 * bitmap context accepts. Measured sizes are compared with numbers worked out from the font: lines
 * times line height, and characters times the fixed advance of a monospaced face. Drawing is
 * judged by where the first visible pixel lands. The results depend on the DejaVu faces being
 * installed and on a Noto font in the source tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "system/coretext/AttributedString.h"
#include "system/coretext/BitmapContext.h"
#include "system/foundation/SourceTree.h"
#include "tests/support/TempDir.h"

namespace ct {
namespace {

// The fixed-width face lets a test predict a line's width from its number of characters alone.
AttributedString text(const std::string& utf8, double size = 20,
                      TextAlignment alignment = TextAlignment::Left) {
    TextAttributes attributes;
    attributes.font = Font::fontWithName("DejaVu Sans Mono", size);
    attributes.paragraphStyle.alignment = alignment;
    return AttributedString(utf8, attributes);
}

TEST(FontTest, NamesFindFacesAndUnknownNamesFindNothing) {
    struct Case {
        const char* name;
        const char* postScriptName;
    };
    // A face can be named by its PostScript name, by family and style, or by the family alone,
    // which gives the regular face.
    for (const Case& c :
         {Case{"DejaVuSans-Bold", "DejaVuSans-Bold"}, Case{"DejaVu Sans Bold", "DejaVuSans-Bold"},
          Case{"DejaVu Serif", "DejaVuSerif"}}) {
        auto font = Font::fontWithName(c.name, 12);
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->postScriptName(), c.postScriptName);
    }
    // An unknown name gives nothing rather than falling back to the system font, so a caller has
    // to choose its own substitute.
    EXPECT_FALSE(Font::fontWithName("Not A Font At All", 12));
    auto system = Font::systemFontOfSize(12);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->postScriptName(), "DejaVuSans");
}

TEST(FontTest, AFontFileIsReadWholeAndWhatIsNoFontGivesNone) {
    auto system = Font::systemFontOfSize(12);
    ASSERT_TRUE(system);
    // A directory of its own: two runs of this program side by side must not
    // empty each other's.
    const test::TempDir folder;
    const std::filesystem::path& directory = folder.path();
    const std::filesystem::path copy = directory / "copy.ttf";
    std::filesystem::copy_file(system->filePath(), copy);
    const std::filesystem::path empty = directory / "empty.ttf";
    // Opening the stream creates the file and closing it at once leaves it with no bytes.
    std::ofstream(empty).close();

    auto loaded = Font::fontWithFile(copy.string(), 12);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->postScriptName(), system->postScriptName());
    EXPECT_TRUE(loaded->hasGlyph(U'\u00e9'));
    EXPECT_DOUBLE_EQ(loaded->ascender(), system->ascender());
    for (const std::filesystem::path& path : {empty, directory, directory / "missing.ttf"}) {
        EXPECT_FALSE(Font::fontWithFile(path.string(), 12)) << path;
    }
}

TEST(TextLayoutTest, LinesBreakBetweenWordsOrInsideWordsTooLongForALine) {
    auto mono = Font::fontWithName("DejaVu Sans Mono", 20);
    ASSERT_TRUE(mono);
    // The factor is rounded, which the width tolerance below allows for: seven characters come to
    // 84.294 here against 84.287 exactly.
    const double advance = 20 * 0.6021;  // DejaVu Sans Mono's advance is 1233/2048 em
    const double line = mono->lineHeight();
    struct Case {
        const char* name;
        const char* text;
        double width;
        int lines;
        int widestInCharacters;
    };
    // At five advances "abc d" would fit, but the line goes back to the space and ends as "abc",
    // whose width leaves the space out. The empty line between two hard breaks counts as a full
    // line, and "abcdefgh" at 3.5 advances splits into "abc", "def" and "gh".
    const Case cases[] = {
        {"one line", "abc def", 10000, 1, 7},
        {"at the space", "abc def", advance * 5, 2, 3},
        {"hard breaks", "ab\ncdef\n\nx", 10000, 4, 4},
        {"long word", "abcdefgh", advance * 3.5, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CGSize size = boundingRectWithSize(text(c.text), CGSize{c.width, 10000});
        EXPECT_NEAR(size.height, c.lines * line, 1e-6);
        EXPECT_NEAR(size.width, c.widestInCharacters * advance, 0.05);
    }
    // Only the lines that fit the height count, and at least one.
    EXPECT_NEAR(boundingRectWithSize(text("a\nb\nc"), CGSize{100, line * 2.5}).height, line * 2,
                1e-6);
    EXPECT_NEAR(boundingRectWithSize(text("a\nb\nc"), CGSize{100, 1}).height, line, 1e-6);
    // The minimum of one line holds for text that has lines; empty text has no height at all.
    EXPECT_EQ(boundingRectWithSize(text(""), CGSize{100, 100}).height, 0);
}

TEST(TextLayoutTest, CJKLinesKeepTheirMarksAndKoreanBreaksAtSpaces) {
    // Noto's kana and ideographs are one em wide, its Hangul a little less.
    auto font =
        Font::fontWithFile(fnd::sourceTreePath() + "/bundle/fonts/NotoSansCJKjp-Black.otf", 20);
    ASSERT_TRUE(font);
    const double em = 20;
    struct Case {
        const char* text;
        double widthInEms;
        int lines;
    };
    // Simply packing characters would give the first two cases two lines each: two per line at 2.5
    // ems and three per line at 3.5. The third line comes from moving a character down to keep a
    // mark in its proper place.
    const Case cases[] = {
        // ス / テー / ジ: the prolonged mark stays with テ.
        {"ステージ", 2.5, 3},
        // 道道 / 「道道 / 道: the opening mark goes with the letter after it.
        {"道道「道道道", 3.5, 3},
        // 다시 / 오기 / 전에: lines end at spaces only.
        {"다시 오기 전에", 3.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextAttributes attributes;
        attributes.font = font;
        const CGSize size = boundingRectWithSize(AttributedString(c.text, attributes),
                                                 CGSize{c.widthInEms * em, 10000});
        EXPECT_NEAR(size.height, c.lines * font->lineHeight(), 1e-6);
    }
}

// Scans column by column from the left and looks at the fourth byte of each pixel, its alpha. A
// bitmap with nothing drawn gives -1.
int firstInkColumn(const std::vector<unsigned char>& pixels, int width, int height) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (pixels[(y * width + x) * 4 + 3] != 0) return x;
        }
    }
    return -1;
}

TEST(TextLayoutTest, AlignmentPlacesEachLineInTheRectangle) {
    const int width = 200, height = 40;
    std::vector<int> starts;
    for (TextAlignment alignment :
         {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        // A fresh transparent buffer for each alignment, since ink from the round before would
        // hide the new starting column.
        std::vector<unsigned char> pixels(width * height * 4, 0);
        auto context = BitmapContext::create(pixels.data(), width, height, width * 4);
        ASSERT_TRUE(context);
        // Together the two calls map y to 40 - y, which turns the vertical axis over. In the
        // opposite order the text would land outside the bitmap.
        context->translateCTM(0, height);
        context->scaleCTM(1, -1);
        drawAttributedString(*context, text("||", 20, alignment),
                             CGRect{{0, 0}, {double(width), double(height)}});
        starts.push_back(firstInkColumn(pixels, width, height));
    }
    const double lineWidth = 2 * 20 * 0.6021;
    // Taking the differences from the left-aligned start cancels the blank space before the first
    // bar. The shifts should be about 87.96 and 175.92 columns; the tolerance covers rounding to
    // whole pixels.
    EXPECT_NEAR(starts[1] - starts[0], (width - lineWidth) / 2, 1.5);
    EXPECT_NEAR(starts[2] - starts[0], width - lineWidth, 1.5);
}

TEST(TextLayoutTest, CharactersMissingFromTheFontComeFromAnother) {
    auto mono = Font::fontWithName("DejaVu Sans Mono", 20);
    ASSERT_TRUE(mono);
    // U+2200 is in DejaVu Sans Mono; U+1D400 (bold A) only in another face.
    EXPECT_TRUE(mono->hasGlyph(U'\u2200'));
    // Which faces hold this character depends on the machine, so the checks run just where this
    // font lacks it and another one has it.
    if (!mono->hasGlyph(U'\U0001D400')) {
        auto other = mono->fontForCharacter(U'\U0001D400');
        if (other) {
            EXPECT_TRUE(other->hasGlyph(U'\U0001D400'));
            EXPECT_NE(other->postScriptName(), mono->postScriptName());
        }
    }
    // A character that the font already has needs no other font, so the answer is empty and not
    // the font itself.
    EXPECT_FALSE(mono->fontForCharacter(U'a'));
}

TEST(BitmapContextTest, RefusesMemoryItCannotDrawIn) {
    std::vector<unsigned char> pixels(16);
    // Refused in turn are missing memory, a width of zero, and rows of 4 bytes where two pixels
    // need 8. The last call fits exactly: two rows of 8 bytes in the 16 available.
    EXPECT_FALSE(BitmapContext::create(nullptr, 2, 2, 8));
    EXPECT_FALSE(BitmapContext::create(pixels.data(), 0, 2, 8));
    EXPECT_FALSE(BitmapContext::create(pixels.data(), 2, 2, 4));
    EXPECT_TRUE(BitmapContext::create(pixels.data(), 2, 2, 8));
}

}  // namespace
}  // namespace ct
