/*
 * Runs bitmap font descriptions through real files: text ones from a fixture or inline strings,
 * binary ones assembled in memory block by block. The parsed configurations are checked first on
 * their own, then through fonts and the atlases made from them. A page image counts as present
 * when it was registered with the fake textures under the directory plus the page's file name, so
 * that step comes before making an atlas. Parsed descriptions are kept per file path, which is why
 * tests either use a new name for each description or purge the cache. The last test feeds
 * randomly damaged files through the same path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontFNT.h"
#include "tests/engine/text/FakeFontTextures.h"
#include "tests/support/TempDir.h"

namespace {

using engine::BMFontCharacter;
using engine::BMFontConfiguration;
using engine::FontAtlas;
using engine::FontFNT;
using engine::LetterDefinition;

// Builds binary .fnt files block by block.
class BinaryFnt {
public:
    // The letters BMF and a version byte of 3 form the whole header; the blocks follow directly,
    // with no count or table of contents.
    BinaryFnt() : bytes_("BMF\x03", 4) {}

    // A block is one type byte, a 32-bit size and the data. The size leaves out the five bytes in
    // front of the data: the 15 bytes of common() are written as size 15 and take 20 bytes in the
    // file. Returning the builder lets calls be chained in file order.
    BinaryFnt& block(uint8_t type, const std::string& data) {
        bytes_.push_back(static_cast<char>(type));
        u32(bytes_, static_cast<uint32_t>(data.size()));
        bytes_ += data;
        return *this;
    }
    // Low byte first whatever the host's byte order: 0x1234 becomes 34 12.
    static void u16(std::string& out, uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    static void u32(std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    // The block comes to 21 bytes: 2 for the size, 5 zeros, 4 of padding, 3 zeros and 7 of name.
    // The zero runs must keep their lengths, because the reader finds the padding by its offset,
    // bytes 7 to 10.
    static std::string info(int16_t size, uint8_t top, uint8_t right, uint8_t bottom,
                            uint8_t left) {
        std::string data;
        // The cast keeps the two's complement bits, so -32 is written as 0xFFE0, bytes E0 FF, and
        // must be read back as a signed value.
        u16(data, static_cast<uint16_t>(size));
        data += std::string(5, '\0');  // bit field, charset, stretchH, aa
        data += {static_cast<char>(top), static_cast<char>(right), static_cast<char>(bottom),
                 static_cast<char>(left)};
        data += std::string(3, '\0');  // spacing, outline
        // The explicit length keeps the terminating zero as part of the data: six letters and one
        // zero.
        data += std::string("Sample\0", 7);
        return data;
    }
    // 15 bytes, of which just the line height is filled in; the other fields stay zero.
    static std::string common(uint16_t lineHeight) {
        std::string data;
        u16(data, lineHeight);
        data += std::string(13, '\0');
        return data;
    }
    // One record is 20 bytes: 4 for the id, 8 for the rectangle, 6 for the signed offsets and
    // advance, and 2 at the end. A block holds records back to back without a count, so their
    // number follows from the block size: six records make 120 bytes.
    static std::string character(uint32_t id, uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                                 int16_t xOffset, int16_t yOffset, int16_t xAdvance) {
        std::string data;
        u32(data, id);
        for (uint16_t v : {x, y, w, h}) u16(data, v);
        for (int16_t v : {xOffset, yOffset, xAdvance}) u16(data, static_cast<uint16_t>(v));
        // The length has to be given because the first byte is zero. Without it the literal would
        // end there, and the record would be 18 bytes, shifting each record after it.
        data += std::string("\0\x0f", 2);
        return data;
    }
    // A record is 10 bytes, and the order of the two ids matters: the first is the left letter of
    // the pair.
    static std::string kerning(uint32_t first, uint32_t second, int16_t amount) {
        std::string data;
        u32(data, first);
        u32(data, second);
        u16(data, static_cast<uint16_t>(amount));
        return data;
    }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The binary twin of tests/fixtures/text/sample.fnt.
std::string sampleBinary() {
    // These values have to change together with the text fixture, since the two are compared entry
    // by entry. Id 70000 does not fit in 16 bits, and negative offsets and kernings exercise the
    // signed fields. bytes() refers into the temporary builder, so the result is returned by
    // value, copied before the builder goes away at the end of the statement.
    return BinaryFnt()
        .block(1, BinaryFnt::info(-32, 1, 2, 3, 4))
        .block(2, BinaryFnt::common(38))
        .block(3, std::string("sample.png\0", 11))
        .block(4, BinaryFnt::character(65, 0, 0, 20, 24, -2, 6, 18) +
                      BinaryFnt::character(86, 20, 0, 21, 24, 0, 6, 20) +
                      BinaryFnt::character(32, 0, 30, 0, 0, 0, 30, 9) +
                      BinaryFnt::character(67, 10, 20, 30, 40, 1, -5, 31) +
                      BinaryFnt::character(70000, 50, 30, 10, 10, 1, 2, 11) +
                      BinaryFnt::character(66, 60, 0, 20, 24, 0, 6, 19))
        .block(5, BinaryFnt::kerning(65, 86, -3) + BinaryFnt::kerning(86, 65, -2) +
                      BinaryFnt::kerning(32, 65, 1))
        .bytes();
}

// Adds a temporary directory to the font fixture, because the loaders take paths rather than
// bytes.
class BMFontTest : public test::FontTest {
protected:
    // Both forms side by side in one directory, so that their page images
    // have the same path.
    std::string textFile() {
        // Overwriting lets one test call this more than once, as the rotation test does; by
        // default copy_file fails when the target exists.
        std::filesystem::copy_file(test::fixturePath("text/sample.fnt"), dir.path() / "text.fnt",
                                   std::filesystem::copy_options::overwrite_existing);
        return dir.str() + "text.fnt";
    }
    std::string binaryFile() { return dir.write("binary.fnt", sampleBinary()); }

    test::TempDir dir;
};

// Uses EXPECT so that one run shows each field that differs, with the letter's id in the message.
void expectSameCharacter(const BMFontCharacter& a, const BMFontCharacter& b) {
    EXPECT_EQ(a.charId, b.charId);
    EXPECT_TRUE(a.rect.equals(b.rect)) << a.charId;
    EXPECT_EQ(a.xOffset, b.xOffset) << a.charId;
    EXPECT_EQ(a.yOffset, b.yOffset) << a.charId;
    EXPECT_EQ(a.xAdvance, b.xAdvance) << a.charId;
}

TEST_F(BMFontTest, TextAndBinaryFormsGiveEqualConfigurations) {
    BMFontConfiguration* text = BMFontConfiguration::create(textFile());
    BMFontConfiguration* binary = BMFontConfiguration::create(binaryFile());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(binary, nullptr);

    // Both are held against literal values first. Comparing them just with each other would miss a
    // mistake that both readers share.
    for (BMFontConfiguration* c : {text, binary}) {
        EXPECT_EQ(c->getFontSize(), -32);
        EXPECT_EQ(c->getCommonHeight(), 38);
        EXPECT_EQ(c->getPadding().top, 1);
        EXPECT_EQ(c->getPadding().right, 2);
        EXPECT_EQ(c->getPadding().bottom, 3);
        EXPECT_EQ(c->getPadding().left, 4);
        EXPECT_EQ(c->getAtlasName(), dir.str() + "sample.png");
        // The text file's last line (letter 66) has no newline and is read.
        EXPECT_EQ(*c->getCharacterSet(), (std::set<uint32_t>{32, 65, 66, 67, 86, 70000}));
        EXPECT_EQ(c->getCharacters().at(65).xOffset, -2);
    }
    // With equal sizes, walking the ids of one side is enough: an id found in the binary alone
    // would mean that another is missing there, and at() would throw for it.
    ASSERT_EQ(text->getCharacters().size(), binary->getCharacters().size());
    for (const auto& [id, character] : text->getCharacters()) {
        expectSameCharacter(character, binary->getCharacters().at(id));
    }
    EXPECT_EQ(text->getKerning(), binary->getKerning());
    // Three entries show that the pair 65, 86 and its reverse 86, 65 have separate keys; a key
    // blind to the order would merge them and leave two.
    EXPECT_EQ(text->getKerning().size(), 3u);
    EXPECT_EQ(text->getKerning().at(BMFontConfiguration::kerningKey(65, 86)), -3);
}

TEST_F(BMFontTest, AtlasTakesLettersFromThePageImage) {
    // The path must equal the atlas name the parser builds, directory included, or the fake finds
    // no image and no atlas is made.
    textures.addKnownImage(dir.str() + "sample.png", 256, 256);
    FontFNT* font = FontFNT::create(textFile());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFileFontSize(), -32);

    int count = 0;
    // There is one kerning per letter, and each belongs to the pair formed with the letter before
    // it. A has none before it and gets 0; V gets the -3 of the pair 65, 86.
    auto kernings = font->getKerningsForText(U"AV", count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(kernings[0], 0);
    EXPECT_EQ(kernings[1], -3);

    FontAtlas* atlas = font->createAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getLineHeight(), 38);
    EXPECT_EQ(atlas->getPageCount(), 1);
    EXPECT_NE(atlas->getTexture(0), nullptr);
    LetterDefinition a;
    ASSERT_TRUE(atlas->getLetter(U'A', a));
    EXPECT_EQ(a.u, 0);
    EXPECT_EQ(a.width, 20);
    EXPECT_EQ(a.offsetX, -2);
    EXPECT_EQ(a.xAdvance, 18);
    // Ids from 65536 on are read but get no letter.
    LetterDefinition big;
    EXPECT_FALSE(atlas->getLetter(70000, big));
    // createAtlas leaves a reference with the caller, so a test that makes an atlas this way has
    // to give it back.
    atlas->release();
}

TEST_F(BMFontTest, RotatedImageRectangleTurnsLetterPositions) {
    textures.addKnownImage(dir.str() + "sample.png", 1024, 1024);
    // The rectangle's size is that of the image before it was turned: 200 by 300 here covers 300
    // across and 200 down in the page image.
    FontFNT* font = FontFNT::create(textFile(), engine::Rect(100, 50, 200, 300), true);
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->createAtlas();
    ASSERT_NE(atlas, nullptr);
    LetterDefinition c;
    ASSERT_TRUE(atlas->getLetter(U'C', c));
    // In the file, letter C is at x 10, y 20 and is 30 by 40. In a turned rectangle, y is measured
    // back from the far side along the image's x, less the letter's height: 100 + 300 - 20 - 40 =
    // 340. The letter's x runs down the image instead: 50 + 10 = 60.
    EXPECT_EQ(c.u, 100 + 300 - 20 - 40);
    EXPECT_EQ(c.v, 50 + 10);
    EXPECT_TRUE(c.rotated);
    atlas->release();

    // At content scale 2 the same rectangle and letters are in points.
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    FontFNT* scaled = FontFNT::create(textFile(), engine::Rect(100, 50, 200, 300), false);
    atlas = scaled->createAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(atlas->getLetter(U'C', c));
    // Not turned, each position is half the pixel value: (100 + 10) / 2 = 55 across and (50 + 20)
    // / 2 = 35 down.
    EXPECT_EQ(c.u, 50 + 5);
    EXPECT_EQ(c.v, 25 + 10);
    EXPECT_EQ(c.width, 15);
    // The advance keeps the 31 given in the file, while the width of 30 pixels has become 15
    // points.
    EXPECT_EQ(c.xAdvance, 31);
    atlas->release();
}

TEST_F(BMFontTest, ConfigurationIsParsedOncePerFile) {
    textures.addKnownImage(dir.str() + "sample.png", 256, 256);
    const std::string file = textFile();
    // The atlases here belong to the cache and are not released by the test; the fixture's
    // TearDown purges them.
    FontAtlas* first =
        engine::FontAtlasCache::getBitmapFontAtlas(file, engine::Rect(0, 0, 10, 10), false);
    FontAtlas* second =
        engine::FontAtlasCache::getBitmapFontAtlas(file, engine::Rect(5, 0, 10, 10), false);
    // The same origin as the first call, but another size and the rotation flag set: the first
    // atlas comes back as it was made.
    FontAtlas* again =
        engine::FontAtlasCache::getBitmapFontAtlas(file, engine::Rect(0, 0, 99, 99), true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Only the rectangle's position tells bitmap atlases apart.
    EXPECT_EQ(first, again);
    auto* firstFont = static_cast<FontFNT*>(first->getFont());
    auto* secondFont = static_cast<FontFNT*>(second->getFont());
    // Two atlases and two fonts, yet one configuration object: parsed data is shared by file path,
    // not by image rectangle.
    EXPECT_EQ(firstFont->getConfiguration(), secondFont->getConfiguration());
    EXPECT_EQ(FontFNT::getCachedConfiguration(file), firstFont->getConfiguration());
}

// Each row is a complete little file together with the check of what must be left of it after
// parsing.
TEST_F(BMFontTest, TextLinesAreReadKeyByKey) {
    struct Case {
        const char* name;
        std::string text;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*check)(const BMFontConfiguration&);
    };
    const Case cases[] = {
        {"char line without id is ignored", "char x=1 y=2\n",
         [](const BMFontConfiguration& c) { EXPECT_TRUE(c.getCharacters().empty()); }},
        {"missing key ends the line", "char id=70 x=3 y=4 height=5 xoffset=6\n",
         [](const BMFontConfiguration& c) {
             // Reading takes the keys in a fixed order and stops at the first one absent, here
             // width. The x and y before it are kept, while height=5 and xoffset=6 stay unread
             // although they are in the line. The letter still counts as present.
             const BMFontCharacter& ch = c.getCharacters().at(70);
             EXPECT_EQ(ch.rect.origin.x, 3);
             EXPECT_EQ(ch.rect.origin.y, 4);
             EXPECT_EQ(ch.rect.size.height, 0);
             EXPECT_EQ(ch.xOffset, 0);
             EXPECT_EQ(c.getCharacterSet()->count(70), 1u);
         }},
        {"kerning line missing a key is ignored", "kerning first=1 amount=4\n",
         [](const BMFontConfiguration& c) { EXPECT_TRUE(c.getKerning().empty()); }},
        {"kernings count line is not a kerning", "kernings first=1 second=2 amount=3\n",
         [](const BMFontConfiguration& c) { EXPECT_TRUE(c.getKerning().empty()); }},
        {"case matters", "Char id=5\nCOMMON lineHeight=3\n",
         [](const BMFontConfiguration& c) {
             EXPECT_TRUE(c.getCharacters().empty());
             EXPECT_EQ(c.getCommonHeight(), 0);
         }},
        {"short padding list keeps what it read", "info face=\"x\" padding=7,8\n",
         [](const BMFontConfiguration& c) {
             // Values fill the sides in the order top, right, bottom, left, so 7,8 sets the first
             // two and leaves the others at zero.
             EXPECT_EQ(c.getPadding().top, 7);
             EXPECT_EQ(c.getPadding().right, 8);
             EXPECT_EQ(c.getPadding().bottom, 0);
         }},
        {"later page replaces earlier", "page id=0 file=\"a.png\"\npage id=1 file=\"b.png\"\n",
         [](const BMFontConfiguration& c) {
             // The atlas name carries the directory of the description, so just its last part is
             // compared.
             EXPECT_EQ(std::filesystem::path(c.getAtlasName()).filename(), "b.png");
         }},
        {"page image name too long is refused",
         "page id=0 file=\"a.png\"\npage id=1 file=\"" + std::string(300, 'n') + "\"\n",
         [](const BMFontConfiguration& c) {
             // Refusing the 300-letter name leaves the name from the earlier page line in place,
             // neither cut nor cleared.
             EXPECT_EQ(std::filesystem::path(c.getAtlasName()).filename(), "a.png");
         }},
        {"over-long line is cut at 511 characters",
         "char id=9 " + std::string(520, ' ') + "x=4\ncommon lineHeight=12\n",
         [](const BMFontConfiguration& c) {
             // The text before x=4 is 10 + 520 = 530 characters, so the key lies past the cut and
             // x stays 0. The cut-off rest must be skipped up to the newline, not taken for a line
             // of its own, and the common line after it is read normally.
             EXPECT_EQ(c.getCharacters().at(9).rect.origin.x, 0);
             EXPECT_EQ(c.getCommonHeight(), 12);
         }},
        {"a file without any newline is one line", "common lineHeight=12",
         [](const BMFontConfiguration& c) { EXPECT_EQ(c.getCommonHeight(), 12); }},
        {"a last line without newline is read",
         "common lineHeight=12\nkerning first=1 second=2 amount=-4",
         [](const BMFontConfiguration& c) {
             EXPECT_EQ(c.getKerning().at(BMFontConfiguration::kerningKey(1, 2)), -4);
         }},
    };
    for (const auto& c : cases) {
        // The checks run inside lambdas, so without this a failure would not say which case it
        // belongs to.
        SCOPED_TRACE(c.name);
        // One file name serves all the cases because this call parses the file anew each time; the
        // cache by path is reached through FontFNT.
        BMFontConfiguration* configuration =
            BMFontConfiguration::create(dir.write("case.fnt", c.text));
        ASSERT_NE(configuration, nullptr);
        c.check(*configuration);
    }
}

TEST_F(BMFontTest, BadFilesFailCleanly) {
    // Unreadable, empty or zero-led files make no configuration.
    EXPECT_EQ(BMFontConfiguration::create(dir.str() + "missing.fnt"), nullptr);
    EXPECT_EQ(BMFontConfiguration::create(dir.write("empty.fnt", "")), nullptr);
    // The length is needed: without it the literal would end at its leading zero and repeat the
    // empty file case.
    EXPECT_EQ(BMFontConfiguration::create(dir.write("zero.fnt", std::string("\0info", 5))),
              nullptr);
    EXPECT_EQ(FontFNT::create(dir.str() + "missing.fnt"), nullptr);
    EXPECT_EQ(FontFNT::getCachedConfiguration(dir.str() + "missing.fnt"), nullptr);

    // A description without line height or without characters makes no
    // atlas, and neither does a missing page image.
    textures.addKnownImage(dir.str() + "sample.png", 256, 256);
    // Adjacent literals join, so these are three descriptions, each lacking one thing: the line
    // height, the characters, and the page line.
    const char* noAtlas[] = {
        "char id=65 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=2\npage id=0 "
        "file=\"sample.png\"\n",
        "common lineHeight=10\npage id=0 file=\"sample.png\"\n",
        "common lineHeight=10\nchar id=65 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 "
        "xadvance=2\n",
    };
    // Numbers the file names. With one shared name, the second font would get the description
    // cached for the first.
    int n = 0;
    for (const char* text : noAtlas) {
        FontFNT* font = FontFNT::create(dir.write("no-atlas" + std::to_string(n++) + ".fnt", text));
        // The description itself is accepted; it is making the atlas that has to fail.
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->createAtlas(), nullptr) << text;
    }

    // Binary blocks that run past the end are used as far as they go.
    std::string truncated = BinaryFnt()
                                .block(2, BinaryFnt::common(40))
                                .block(4, BinaryFnt::character(65, 1, 2, 3, 4, 5, 6, 7) +
                                              BinaryFnt::character(66, 1, 2, 3, 4, 5, 6, 7))
                                .bytes();
    // The character block announces 40 bytes but 35 are left: one full record of 20 and 15 bytes
    // of the next. The incomplete record is dropped, so letter 66 does not appear.
    truncated.resize(truncated.size() - 5);
    BMFontConfiguration* partial = BMFontConfiguration::create(dir.write("cut.fnt", truncated));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getCommonHeight(), 40);
    EXPECT_EQ(*partial->getCharacterSet(), std::set<uint32_t>{65});

    // A header with no blocks is a valid, empty description rather than a failure.
    BMFontConfiguration* headerOnly =
        BMFontConfiguration::create(dir.write("header.fnt", std::string("BMF\x03", 4)));
    ASSERT_NE(headerOnly, nullptr);
    EXPECT_TRUE(headerOnly->getCharacterSet()->empty());
    // One byte short of the header, and still an empty configuration rather than null.
    BMFontConfiguration* magicOnly = BMFontConfiguration::create(dir.write("magic.fnt", "BMF"));
    ASSERT_NE(magicOnly, nullptr);
    EXPECT_TRUE(magicOnly->getCharacters().empty());
}

// Random damage to both forms of the sample: every result must be a clean
// failure or a configuration, whatever the bytes (the sanitizers watch the
// reads). Deterministic: a fixed seed and the engine's raw output.
TEST_F(BMFontTest, MutatedFilesNeverReadOutOfBounds) {
    textures.addKnownImage(dir.str() + "sample.png", 256, 256);
    std::string text;
    {
        std::ifstream in(test::fixturePath("text/sample.fnt"), std::ios::binary);
        // The second iterator is default-built, which marks the end of the stream; binary mode
        // above keeps line endings as they are in the file.
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string seeds[] = {text, sampleBinary()};
    // Characters the text form gives a meaning to, plus two bytes above 127, which are negative
    // where char is signed.
    const std::string interesting = "=\"-,\n 0123456789\xff\x80";
    std::mt19937 random(20240611u);
    const std::string path = dir.str() + "fuzz.fnt";
    for (int round = 0; round < 1500; ++round) {
        // Each round starts from an undamaged copy, text in even rounds and binary in odd ones, so
        // damage does not add up over rounds.
        std::string bytes = seeds[round % 2];
        const int mutations = 1 + static_cast<int>(random() % 8);
        // The emptiness test guards the modulo below: cutting or erasing can leave no bytes, and
        // the remainder by zero is undefined.
        for (int m = 0; m < mutations && !bytes.empty(); ++m) {
            const size_t at = random() % bytes.size();
            switch (random() % 5) {
                case 0:
                    bytes[at] = static_cast<char>(random() & 0xFF);
                    break;
                case 1:
                    bytes[at] = interesting[random() % interesting.size()];
                    break;
                case 2:
                    // The position is below the size, so this drops at least one byte and may drop
                    // all of them.
                    bytes.resize(at);
                    break;
                case 3:
                    // Removes up to 15 bytes; erase stops at the end by itself when fewer are
                    // left.
                    bytes.erase(at, random() % 16);
                    break;
                default:
                    // Repeats up to 31 bytes from elsewhere in the file. substr makes a copy
                    // first, so inserting into the same string does not disturb the source.
                    bytes.insert(at, bytes.substr(random() % bytes.size(), random() % 32));
                    break;
            }
        }
        dir.write("fuzz.fnt", bytes);
        // Each round writes to the same path, so without the purge later rounds would get the
        // configuration of an earlier one and test nothing new.
        FontFNT::purgeCache();
        FontFNT* font = FontFNT::create(path);
        if (!font) continue;
        int count = 0;
        // The result does not matter; the call makes the damaged kerning data be read.
        font->getKerningsForText(U"AVA C", count);
        if (FontAtlas* atlas = font->createAtlas()) atlas->release();
        // Empties the autorelease pool now and then so that 1500 rounds do not pile up objects. A
        // round that produced no font skips this, and TearDown clears whatever remains.
        if (round % 100 == 0) drainPool();
    }
}

}  // namespace
