/*
 * Checks fonts cut from a grid image: how many letters an atlas gets from the image and cell
 * sizes, where a letter's cell lies, and which inputs give an empty atlas or no font at all. The
 * fixture registers an image of a chosen size under a fixed name, builds a font on it and returns
 * the atlas, which the test must release. The property list test skips that helper and loads its
 * sizes from a file in a temporary directory.
 */
#include <gtest/gtest.h>

#include "engine/text/FontAtlas.h"
#include "engine/text/FontCharMap.h"
#include "tests/engine/text/FakeFontTextures.h"
#include "tests/support/TempDir.h"

namespace {

using engine::FontAtlas;
using engine::FontCharMap;
using engine::LetterDefinition;
using test::FakeFontTextures;

class FontCharMapTest : public test::FontTest {
protected:
    FontAtlas* atlasFor(float width, float height, int itemWidth, int itemHeight, int first) {
        test::FakeTexture* image = textures.addKnownImage("chars.png", width, height);
        FontCharMap* font =
            FontCharMap::create(FakeFontTextures::handle(image), itemWidth, itemHeight, first);
        // EXPECT rather than ASSERT, because ASSERT_NE needs a function that returns void; the
        // check on the next line keeps a failed create from being dereferenced.
        EXPECT_NE(font, nullptr);
        return font ? font->createAtlas() : nullptr;
    }
};

TEST_F(FontCharMapTest, CellsFollowCharacterOrder) {
    struct Case {
        float scale;
        float u, v, width;
    };
    // Character 49 is index 17 from 32, so column 17 % 16 = 1 and row 17 / 16 = 1: pixel 16, which
    // is 8 at scale 2. The advance and line height stay 16 at both scales.
    for (const Case c : {Case{1, 16, 16, 16}, Case{2, 8, 8, 8}}) {
        engine::Director::getInstance()->setContentScaleFactor(c.scale);
        FontAtlas* atlas = atlasFor(256, 64, 16, 16, 32);
        ASSERT_NE(atlas, nullptr);
        // 16 columns and 4 rows: characters 32 to 95.
        EXPECT_EQ(atlas->getLetters().size(), 64u);
        LetterDefinition letter;
        // 31 and 96 lie one step outside either end of the range.
        EXPECT_FALSE(atlas->getLetter(31, letter));
        EXPECT_FALSE(atlas->getLetter(96, letter));
        ASSERT_TRUE(atlas->getLetter(49, letter));  // row 1, column 1
        EXPECT_EQ(letter.u, c.u);
        EXPECT_EQ(letter.v, c.v);
        EXPECT_EQ(letter.width, c.width);
        EXPECT_EQ(letter.xAdvance, 16);
        EXPECT_EQ(letter.pageIndex, 0);
        EXPECT_EQ(atlas->getLineHeight(), 16);
        EXPECT_NE(atlas->getTexture(0), nullptr);
        atlas->release();
    }
}

TEST_F(FontCharMapTest, PartialCellsAndBadCellSizesMakeNoLetters) {
    FontAtlas* atlas = atlasFor(250, 16, 16, 16, 65);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getLetters().size(), 15u);  // the last 10 pixels are unused
    atlas->release();

    // Zero, negative and wider than the 256-pixel image: in each case the atlas exists but holds
    // no letters.
    for (const auto& [w, h] : {std::pair{0, 16}, std::pair{16, -1}, std::pair{300, 16}}) {
        atlas = atlasFor(256, 64, w, h, 32);
        ASSERT_NE(atlas, nullptr);
        EXPECT_TRUE(atlas->getLetters().empty()) << w << "x" << h;
        atlas->release();
    }
    EXPECT_EQ(FontCharMap::create(static_cast<engine::Texture2D*>(nullptr), 16, 16, 32), nullptr);
    EXPECT_EQ(FontCharMap::create("missing.png", 16, 16, 32), nullptr);
}

TEST_F(FontCharMapTest, PropertyListNamesTheImageBesideIt) {
    test::TempDir dir;
    const std::string plist = dir.write("digits.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>textureFilename</key><string>digits.png</string>
    <key>itemWidth</key><integer>12</integer>
    <key>itemHeight</key><integer>32</integer>
    <key>firstChar</key><integer>46</integer>
</dict>
</plist>
)");
    // The list gives a bare file name, so the image is registered under the list's own directory.
    // 120 / 12 gives ten cells in one row, '.' (46) to '7' (55).
    textures.addKnownImage(dir.str() + "digits.png", 120, 32);

    FontCharMap* font = FontCharMap::create(plist);
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->createAtlas();
    ASSERT_NE(atlas, nullptr);
    // Item sizes are image pixels, whatever the content scale.
    EXPECT_EQ(atlas->getLetters().size(), 10u);
    LetterDefinition five;
    ASSERT_TRUE(atlas->getLetter(U'5', five));  // the eighth cell from '.'
    EXPECT_EQ(five.u, 12 * 7);
    EXPECT_EQ(five.height, 32);
    atlas->release();

    EXPECT_EQ(FontCharMap::create(dir.str() + "missing.plist"), nullptr);
}

}  // namespace
