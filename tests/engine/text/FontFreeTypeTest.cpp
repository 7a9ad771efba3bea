#include <ft2build.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include FT_FREETYPE_H

#include "engine/base/Director.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontFreeType.h"
#include "tests/engine/text/FakeFontTextures.h"
#include "tests/support/TempDir.h"

namespace {

using engine::FontFreeType;
using engine::GlyphSet;

class FontFreeTypeTest : public test::FontTest {};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FontFreeTypeTest, SizeIsFontSizeTimesContentScaleIn26Dot6) {
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    FontFreeType* font = FontFreeType::create(test::kDejaVuSans, 20, GlyphSet::DYNAMIC, nullptr);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->getFace(), nullptr);
    // 20 points x 64 x 2 = 2560 in 26.6 at 72 dpi: 40 pixels per em.
    EXPECT_EQ(font->getFace()->size->metrics.x_ppem, 40);
    EXPECT_EQ(font->getFace()->size->metrics.y_ppem, 40);
    const FT_Size_Metrics& metrics = font->getFace()->size->metrics;
    EXPECT_EQ(font->getLineHeight(), (metrics.ascender - metrics.descender) >> 6);
    EXPECT_EQ(font->getAscender(), metrics.ascender >> 6);
    EXPECT_EQ(font->getEncoding(), static_cast<uint32_t>(FT_ENCODING_UNICODE));
}

TEST_F(FontFreeTypeTest, RendersGlyphMetricsInWholePixels) {
    FontFreeType* font = FontFreeType::create(test::kDejaVuSans, 32, GlyphSet::DYNAMIC, nullptr);
    ASSERT_NE(font, nullptr);
    long width = 0, height = 0;
    engine::Rect rect;
    int advance = 0;
    const unsigned char* bitmap = font->renderGlyph(U'H', width, height, rect, advance);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_GT(width, 10);
    EXPECT_GT(height, 15);
    EXPECT_GT(advance, width);
    // The origin's y is measured down from the baseline, so a capital
    // standing on the baseline starts its height above it.
    EXPECT_EQ(rect.origin.y, -rect.size.height);

    bitmap = font->renderGlyph(U' ', width, height, rect, advance);
    EXPECT_GT(advance, 0);
    EXPECT_EQ(width, 0);
}

TEST_F(FontFreeTypeTest, KerningsHaveOneEntryPerLetterAndStartWithZero) {
    FontFreeType* font = FontFreeType::create(test::kDejaVuSans, 24, GlyphSet::DYNAMIC, nullptr);
    ASSERT_NE(font, nullptr);
    int count = -1;
    EXPECT_EQ(font->getKerningsForText(U"", count), nullptr);
    EXPECT_EQ(count, 0);

    const std::u32string text = U"AVAWAT";
    auto kernings = font->getKerningsForText(text, count);
    ASSERT_NE(kernings, nullptr);
    ASSERT_EQ(count, 6);
    EXPECT_EQ(kernings[0], 0);
    const bool hasKerning = FT_HAS_KERNING(font->getFace());
    for (int i = 1; i < count; ++i) {
        EXPECT_EQ(kernings[i], hasKerning ? font->getPairKerning(text[i - 1], text[i]) : 0);
    }
}

TEST_F(FontFreeTypeTest, OutlineGlyphsBlendOutlineAndGlyphCoverage) {
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    FontFreeType* plain = FontFreeType::create(test::kDejaVuSans, 16, GlyphSet::DYNAMIC, nullptr);
    FontFreeType* outlined =
        FontFreeType::create(test::kDejaVuSans, 16, GlyphSet::DYNAMIC, nullptr, false, 1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    // One point at content scale 2 is two pixels of outline.
    EXPECT_EQ(outlined->getOutlineSize(), 2.0f);

    long plainWidth = 0, plainHeight = 0, width = 0, height = 0;
    engine::Rect plainRect, rect;
    int plainAdvance = 0, advance = 0;
    plain->renderGlyph(U'O', plainWidth, plainHeight, plainRect, plainAdvance);
    unsigned char* image = outlined->renderGlyph(U'O', width, height, rect, advance);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(advance, plainAdvance);
    // The stroke adds about its width on every side.
    EXPECT_GE(width, plainWidth + 3);
    EXPECT_GE(height, plainHeight + 3);
    EXPECT_EQ(rect.size.width, width);
    EXPECT_EQ(rect.size.height, height);
    // y is the outline size minus the box's top, which the stroke raised by
    // about the outline size: the letter stays on its line.
    EXPECT_NEAR(rect.origin.y, plainRect.origin.y, 1.0f);

    bool outlineOnly = false, glyphCovered = false;
    for (long i = 0; i < width * height; ++i) {
        if (image[i * 2] > 0 && image[i * 2 + 1] == 0) outlineOnly = true;
        if (image[i * 2 + 1] == 255) glyphCovered = true;
    }
    EXPECT_TRUE(outlineOnly);
    EXPECT_TRUE(glyphCovered);
    std::free(image);

    // A space has no bitmap to stroke: it keeps its advance.
    const unsigned char* space = outlined->renderGlyph(U' ', width, height, rect, advance);
    EXPECT_GT(advance, 0);
    EXPECT_TRUE(space == nullptr || width == 0);
}

TEST_F(FontFreeTypeTest, BadFontFilesFailCleanly) {
    test::TempDir dir;
    const std::string font = readFile(test::kDejaVuSans);
    ASSERT_GT(font.size(), 1000u);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", dir.str() + "missing.ttf"},
        {"empty", dir.write("empty.ttf", "")},
        {"truncated", dir.write("truncated.ttf", font.substr(0, font.size() / 3))},
        {"header only", dir.write("header.ttf", font.substr(0, 12))},
        {"not a font", dir.write("text.ttf", "this is not a font file at all\n")},
    };
    for (const auto& c : cases) {
        FontFreeType* loaded = FontFreeType::create(c.path, 20, GlyphSet::DYNAMIC, nullptr);
        if (loaded) {
            // FreeType opens some truncated files lazily; glyphs then fail
            // one by one, never past the bytes.
            long width, height;
            engine::Rect rect;
            int advance;
            for (char32_t ch = U'A'; ch <= U'z'; ++ch)
                loaded->renderGlyph(ch, width, height, rect, advance);
        }
        EXPECT_TRUE(loaded == nullptr || std::string(c.name) == "truncated") << c.name;
    }
}

TEST_F(FontFreeTypeTest, FontsOutlivingTheLibraryRenderNothing) {
    FontFreeType* font = FontFreeType::create(test::kDejaVuSans, 20, GlyphSet::DYNAMIC, nullptr);
    ASSERT_NE(font, nullptr);
    font->retain();
    FontFreeType::releaseLibrary();
    // A new library and a new font of the same file before the old one dies.
    FontFreeType* newer = FontFreeType::create(test::kDejaVuSans, 20, GlyphSet::DYNAMIC, nullptr);
    ASSERT_NE(newer, nullptr);

    long width = 0, height = 0;
    engine::Rect rect;
    int advance = 1;
    EXPECT_EQ(font->renderGlyph(U'A', width, height, rect, advance), nullptr);
    EXPECT_EQ(advance, 0);
    EXPECT_EQ(font->getFace(), nullptr);
    font->release();
    drainPool();

    // The newer font's bytes are still there.
    newer = FontFreeType::create(test::kDejaVuSans, 20, GlyphSet::DYNAMIC, nullptr);
    ASSERT_NE(newer, nullptr);
    EXPECT_NE(newer->renderGlyph(U'A', width, height, rect, advance), nullptr);
}

}  // namespace
