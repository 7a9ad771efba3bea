/*
 * Checks how an atlas places letters on pages, uploads them and reports them back, using real
 * TrueType rendering and fake textures. prepareLetters renders the letters not yet known into a
 * page buffer and sends the changed rows to the page's texture; getLetter then gives the
 * rectangle, which the tests compare with the pixels that arrived. Letter positions are in points,
 * so tests at content scale 2 multiply them to reach pixels. Each test releases the atlas it made,
 * and the fake textures stay readable after that.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontFreeType.h"
#include "tests/engine/text/FakeFontTextures.h"
#include "tests/support/MissingAssetLog.h"

namespace {

using engine::FontAtlas;
using engine::FontFreeType;
using engine::GlyphSet;
using engine::LetterDefinition;
using test::FakeFontTextures;
using test::FakeTexture;

// Shortens making an atlas and looking at its pages; the atlas returned by makeAtlas has to be
// released by the test.
class FontAtlasTest : public test::FontTest {
protected:
    // A TrueType atlas held by the test (the font is held by the atlas).
    FontAtlas* makeAtlas(float size, bool distanceField = false, float outline = 0,
                         GlyphSet glyphs = GlyphSet::DYNAMIC) {
        FontFreeType* font =
            FontFreeType::create(test::kDejaVuSans, size, glyphs, nullptr, distanceField, outline);
        // ASSERT needs a function returning void, so the failure is recorded with EXPECT and null
        // is returned for the caller to check.
        EXPECT_NE(font, nullptr);
        if (!font) return nullptr;
        return font->createAtlas();
    }

    // True when the page texture holds coverage inside the letter's
    // rectangle (in pixels at the current content scale).
    static bool letterHasPixels(const FakeTexture* page, const LetterDefinition& letter,
                                float scale, int channel = 0) {
        // Converts points to pixels: u 10.5 at scale 2 starts at pixel 21. The end is exclusive,
        // so a letter without width or height has no pixels and gives false.
        const int x0 = static_cast<int>(letter.u * scale);
        const int y0 = static_cast<int>(letter.v * scale);
        const int x1 = static_cast<int>((letter.u + letter.width) * scale);
        const int y1 = static_cast<int>((letter.v + letter.height) * scale);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (page->pixel(x, y)[channel] != 0) return true;
            }
        }
        return false;
    }

    FakeTexture* page(FontAtlas* atlas, int index) {
        return FakeFontTextures::fake(atlas->getTexture(index));
    }
};

TEST_F(FontAtlasTest, PreparesNewLettersOnceAndUploadsTheirRows) {
    FontAtlas* atlas = makeAtlas(20);
    ASSERT_NE(atlas, nullptr);
    // A new dynamic atlas has no page; the first letters prepared create it.
    EXPECT_EQ(atlas->getPageCount(), 0);

    EXPECT_TRUE(atlas->prepareLetters(U"abba"));
    ASSERT_EQ(atlas->getPageCount(), 1);
    // The whole text goes up in one upload, not one per letter.
    ASSERT_EQ(textures.uploads.size(), 1u);
    EXPECT_EQ(textures.uploads[0].y, 0);

    LetterDefinition a, b;
    ASSERT_TRUE(atlas->getLetter(U'a', a));
    ASSERT_TRUE(atlas->getLetter(U'b', b));
    // Each letter once, side by side with one pixel between them.
    EXPECT_EQ(atlas->getLetters().size(), 2u);
    EXPECT_EQ(a.pageIndex, 0);
    EXPECT_FALSE(a.rotated);
    EXPECT_EQ(b.v, a.v);
    // Which of the two was placed first is not assumed. The one with the smaller u is the left
    // one, and the other must start at its right edge plus one.
    EXPECT_FLOAT_EQ(std::max(a.u, b.u), std::min(a.u, b.u) + (a.u < b.u ? a.width : b.width) + 1);
    EXPECT_TRUE(letterHasPixels(page(atlas, 0), a, 1));

    // Everything known: nothing processed, nothing uploaded.
    EXPECT_FALSE(atlas->prepareLetters(U"baab"));
    EXPECT_FALSE(atlas->prepareLetters(U""));
    EXPECT_EQ(textures.uploads.size(), 1u);

    // A new letter only sends the rows written since.
    EXPECT_TRUE(atlas->prepareLetters(U"abc"));
    ASSERT_EQ(textures.uploads.size(), 2u);
    EXPECT_EQ(atlas->getLetters().size(), 3u);
    atlas->release();
}

TEST_F(FontAtlasTest, SpaceIsValidWithItsAdvanceAndNoRectangle) {
    FontAtlas* atlas = makeAtlas(20);
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(atlas->prepareLetters(U" x"));
    LetterDefinition space, x;
    ASSERT_TRUE(atlas->getLetter(U' ', space));
    ASSERT_TRUE(atlas->getLetter(U'x', x));
    EXPECT_GT(space.xAdvance, 0);
    EXPECT_EQ(space.width, 0);
    EXPECT_EQ(space.height, 0);
    // The space moved the cursor by one pixel before the x.
    EXPECT_EQ(x.u, 1);

    // A known but invalid letter is copied out, answers false and is not
    // prepared again.
    LetterDefinition invalid;
    invalid.xAdvance = 0;
    invalid.valid = false;
    invalid.u = 9;
    atlas->addLetter(U'\u0378', invalid);
    LetterDefinition out;
    // The answer is the letter's valid flag, but the definition is filled in either way, as u 9
    // shows.
    EXPECT_FALSE(atlas->getLetter(U'\u0378', out));
    EXPECT_EQ(out.u, 9);
    // An invalid entry still counts as known, which keeps a letter the font lacks from being
    // rendered again with every text.
    EXPECT_FALSE(atlas->prepareLetters(U"\u0378"));
    atlas->release();
}

TEST_F(FontAtlasTest, FullPageRollsOverAndLettersNameTheirTruePage) {
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    FontAtlas* atlas = makeAtlas(40);  // 80 pixels per em
    ASSERT_NE(atlas, nullptr);

    std::u32string text;
    // 94 ASCII characters and 64 accented or related ones, at 80 pixels per em, are too many for
    // one page of 512 by 512. Spaces are left out since each letter here must show pixels.
    for (char32_t ch = 0x21; ch <= 0x7E; ++ch) text.push_back(ch);
    for (char32_t ch = 0xC0; ch <= 0xFF; ++ch) text.push_back(ch);
    ASSERT_TRUE(atlas->prepareLetters(text));
    ASSERT_GE(atlas->getPageCount(), 2);

    std::set<int> pagesUsed;
    bool someLetterAtPageOneCorner = false;
    for (const char32_t ch : text) {
        LetterDefinition letter;
        ASSERT_TRUE(atlas->getLetter(ch, letter)) << static_cast<unsigned>(ch);
        pagesUsed.insert(letter.pageIndex);
        ASSERT_LT(letter.pageIndex, atlas->getPageCount());
        FakeTexture* texture = page(atlas, letter.pageIndex);
        // A letter written to one page but recorded under another would fail here, the mistake
        // most likely around a page change.
        ASSERT_NE(texture, nullptr);
        // The letter's pixels are on the page it names.
        EXPECT_TRUE(letterHasPixels(texture, letter, 2.0f))
            << "letter " << static_cast<unsigned>(ch) << " page " << letter.pageIndex;
        // Twice the bottom edge in points is the edge in pixels, which must stay inside the page's
        // 512 rows.
        EXPECT_LE((letter.v + letter.height) * 2, 512);
        // The first letter after a page change has to start at the top left corner, so both cursor
        // positions must be reset.
        if (letter.pageIndex == 1 && letter.u == 0 && letter.v == 0) {
            someLetterAtPageOneCorner = true;
        }
    }
    EXPECT_TRUE(pagesUsed.count(0));
    EXPECT_TRUE(pagesUsed.count(1));
    EXPECT_TRUE(someLetterAtPageOneCorner);
    EXPECT_EQ(atlas->getCurrentPage(), atlas->getPageCount() - 1);
    // The atlas holds the one reference of each page.
    for (int i = 0; i < atlas->getPageCount(); ++i) EXPECT_EQ(page(atlas, i)->references, 1);
    atlas->release();
    // Works after the atlas is gone because the fake still owns the textures; each page must have
    // been released exactly once.
    for (const auto& texture : textures.textures) EXPECT_EQ(texture->references, 0);
}

TEST_F(FontAtlasTest, OutlinePagesSendOutlineAsRedAndGlyphAsAlpha) {
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    FontAtlas* atlas = makeAtlas(16, false, 1);
    ASSERT_NE(atlas, nullptr);
    auto* font = static_cast<FontFreeType*>(atlas->getFont());
    // The line grows by twice the outline (2 pixels).
    EXPECT_EQ(atlas->getLineHeight(), static_cast<float>(font->getLineHeight() + 4));
    ASSERT_TRUE(atlas->prepareLetters(U"O"));
    // The page buffer has two bytes per pixel, outline and glyph, while the uploaded texture has
    // four, so the data is expanded on the way.
    EXPECT_EQ(atlas->getCurrentPageDataSize(), 512u * 512u * 2u);

    FakeTexture* texture = page(atlas, 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->rgba);
    bool redOnly = false, alpha = false;
    for (size_t i = 0; i < texture->pixels.size(); i += 4) {
        EXPECT_EQ(texture->pixels[i + 1], 0);
        EXPECT_EQ(texture->pixels[i + 2], 0);
        // A pixel with red but no alpha belongs to the outline alone. Finding one shows that the
        // outline reaches past the glyph and that the two channels are not copies of each other.
        if (texture->pixels[i] > 0 && texture->pixels[i + 3] == 0) redOnly = true;
        if (texture->pixels[i + 3] > 0) alpha = true;
    }
    EXPECT_TRUE(redOnly);
    EXPECT_TRUE(alpha);
    atlas->release();
}

TEST_F(FontAtlasTest, LettersArePaddedByEdgeAndDistanceFieldMargins) {
    for (const bool distanceField : {false, true}) {
        FontAtlas* atlas = makeAtlas(20, distanceField);
        ASSERT_NE(atlas, nullptr);
        auto* font = static_cast<FontFreeType*>(atlas->getFont());
        long width, height;
        engine::Rect rect;
        int advance;
        // Gives the glyph's own box, without any padding, as the base for the expected values
        // below.
        ASSERT_NE(font->renderGlyph(U'H', width, height, rect, advance), nullptr);

        ASSERT_TRUE(atlas->prepareLetters(U"H"));
        LetterDefinition letter;
        ASSERT_TRUE(atlas->getLetter(U'H', letter));
        // Two pixels of edge, and six of field margin for a distance field.
        const float padding = distanceField ? 6.0f : 0.0f;
        // The padding is split evenly between both sides. For a distance field that is 3 + 1
        // pixels on each: a box 14 wide becomes 14 + 6 + 2 = 22, and the offset moves back by 4 so
        // that the glyph itself stays where it was.
        EXPECT_EQ(letter.width, rect.size.width + padding + 2) << distanceField;
        EXPECT_EQ(letter.height, rect.size.height + padding + 2) << distanceField;
        EXPECT_EQ(letter.offsetX, rect.origin.x - padding / 2 - 1) << distanceField;
        // The ascender is added because the letter's offset counts from the top of the line, while
        // the glyph's box is relative to the baseline.
        EXPECT_EQ(letter.offsetY, rect.origin.y + font->getAscender() - padding / 2 - 1)
            << distanceField;
        EXPECT_TRUE(letterHasPixels(page(atlas, 0), letter, 1)) << distanceField;
        atlas->release();
    }
}

// A letter the font lacks is said once for the run, whatever asks for it
// again: another atlas of the same file, another text, a later frame.
TEST_F(FontAtlasTest, AMissingGlyphIsLoggedOncePerFontAndLetter) {
    // Each run of the test takes letters of its own, as the reports are
    // remembered for the whole process.
    static char32_t nextLetter = 0x4E00;
    // The first run takes U+4E00 and U+4E01, ideographs this font does not have; a repeated run in
    // the same process takes the next two.
    const char32_t lacking = nextLetter++;
    const char32_t alsoLacking = nextLetter++;
    char expected[16];
    std::snprintf(expected, sizeof expected, "U+%04X", static_cast<unsigned>(lacking));

    // Has to exist before the letters are prepared to collect their log lines.
    test::LogLines log;
    FontAtlas* small = makeAtlas(20);
    FontAtlas* large = makeAtlas(30, false, 2);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // The newline and the direction mark U+200F must not be reported, and the lacking letter
    // appears twice within this one text.
    small->prepareLetters(std::u32string(U"a\n\u200F") + lacking + U"b" + lacking);
    large->prepareLetters(std::u32string(U"ab") + lacking);
    small->prepareLetters(std::u32string(U"c") + alsoLacking);
    std::vector<std::string> reports;
    for (const std::string& line : log.take()) {
        if (line.find("missing glyph") != std::string::npos) reports.push_back(line);
    }
    // The first letter was asked for three times through two atlases and gives one line; the
    // second letter gives the other.
    ASSERT_EQ(reports.size(), 2u) << "one line per letter, none for letters the font has";
    EXPECT_NE(reports[0].find(expected), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("DejaVuSans.ttf"), std::string::npos) << reports[0];
    EXPECT_TRUE(test::isMissingAssetLine(reports[0])) << "launched programs' checks see it";
    small->release();
    large->release();
}

TEST_F(FontAtlasTest, GlyphSetsArePreparedWithTheAtlas) {
    FontAtlas* atlas = makeAtlas(12, false, 0, GlyphSet::PRINTABLE_ASCII);
    ASSERT_NE(atlas, nullptr);
    // The characters from 0x20 to 0x7E, space included: 0x7E - 0x20 + 1 = 95.
    EXPECT_EQ(atlas->getLetters().size(), 95u);
    EXPECT_FALSE(atlas->prepareLetters(U"Hello, world!"));
    atlas->release();

    // The custom set is UTF-8, and its first three bytes are the euro sign, U+20AC. The literal is
    // split because a hex escape takes in all hex digits that follow, and a and b are hex digits.
    FontFreeType* font = FontFreeType::create(test::kDejaVuSans, 12, GlyphSet::CUSTOM,
                                              "\xE2\x82\xAC"
                                              "ab");
    ASSERT_NE(font, nullptr);
    FontAtlas* custom = font->createAtlas();
    // A font hands out the atlas it already has instead of making a second one.
    EXPECT_EQ(font->createAtlas(), custom);
    EXPECT_EQ(custom->getLetters().size(), 3u);
    LetterDefinition euro;
    EXPECT_TRUE(custom->getLetter(0x20AC, euro));
    custom->release();
}

TEST_F(FontAtlasTest, LettersAndPagesByHand) {
    FontFreeType* font =
        FontFreeType::create("/some/dir/DejaVu.ttf", 12, GlyphSet::DYNAMIC, nullptr);
    EXPECT_EQ(font, nullptr);

    FontAtlas* atlas = makeAtlas(12);
    ASSERT_NE(atlas, nullptr);
    // The name is the last part of the font's path, without its directory.
    EXPECT_EQ(atlas->getFontName(), "DejaVuSans.ttf");

    LetterDefinition letter;
    letter.width = 10;
    letter.height = 20;
    letter.offsetX = 2;
    letter.offsetY = -4;
    letter.xAdvance = 7;
    letter.u = 5;
    letter.valid = true;
    atlas->addLetter(U'q', letter);
    // Scales size, offsets and advance, which concern layout; u stays because the letter's place
    // on the page does not move.
    atlas->scaleLetters(1.5f);
    LetterDefinition scaled;
    ASSERT_TRUE(atlas->getLetter(U'q', scaled));
    EXPECT_EQ(scaled.width, 15);
    EXPECT_EQ(scaled.height, 30);
    EXPECT_EQ(scaled.offsetX, 3);
    EXPECT_EQ(scaled.offsetY, -6);
    EXPECT_EQ(scaled.xAdvance, 10);  // 10.5 truncated
    EXPECT_EQ(scaled.u, 5);

    // No page: null, and none is made by asking.
    EXPECT_EQ(atlas->getTexture(3), nullptr);
    EXPECT_EQ(atlas->getPageCount(), 0);
    atlas->release();
}

TEST_F(FontAtlasTest, ResetForgetsLettersAndStartsAFreshPage) {
    FontAtlas* atlas = makeAtlas(20);
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(atlas->prepareLetters(U"xyz"));
    // Kept as a pointer for later: the fake does not free the page, so its count can be read after
    // the reset.
    FakeTexture* first = page(atlas, 0);
    atlas->reset();
    EXPECT_TRUE(atlas->getLetters().empty());
    // Unlike a newly made dynamic atlas, which starts with no page, a reset one has its first page
    // at once.
    EXPECT_EQ(atlas->getPageCount(), 1);
    EXPECT_NE(page(atlas, 0), first);
    EXPECT_EQ(first->references, 0);
    // The fresh page buffer is blank.
    for (size_t i = 0; i < atlas->getCurrentPageDataSize(); ++i) {
        ASSERT_EQ(atlas->getCurrentPageData()[i], 0);
    }
    // True shows that x counts as new again, although it had been prepared before the reset.
    EXPECT_TRUE(atlas->prepareLetters(U"x"));
    atlas->release();
}

}  // namespace
