/*
 * Checks the text side of GVUtils: loading and looking up localized texts, choosing fonts by
 * language, changing case, and building labels with colour tags or a shadow. Much of this depends
 * on global state, namely the player's language, the loaded text table and the file search paths,
 * so guards and fixtures set it and put it back. Label tests read the result from the label
 * itself: its string, the colour of each letter's sprite and the font atlas it draws with.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RendererTestSupport.h"
#include "engine/base/Color.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "engine/text/LabelLetter.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"
#include "tests/support/TempDir.h"
#include "system/foundation/SourceTree.h"

namespace {

// An absolute path, so the labels made with it don't need the game's bundle or a search path; the
// font has to be installed on the host.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Puts the player's language back (and the labels' default direction with
// it) however a test ends.
class LanguageGuard {
public:
    // The old language is read in the initialiser, before the body sets the new one; in the other
    // order the guard would only put back its own value.
    explicit LanguageGuard(int language) : saved_(GameSave::getInstance()->getLanguage()) {
        GameSave::getInstance()->setLanguage(language);
    }
    ~LanguageGuard() { GameSave::getInstance()->setLanguage(saved_); }

private:
    int saved_;
};

// The text table is global and keeps the first definition of a key, so it is emptied before each
// test, as older texts would win over the test's own, and after it, so that none are left behind.
class LocalizationTest : public testing::Test {
protected:
    void SetUp() override { GVUtils::resetLocalization(); }
    void TearDown() override { GVUtils::resetLocalization(); }
    // Writes the text to a file and loads that, so the tests go through the same reading and
    // parsing as a real table.
    void load(const std::string& text) { GVUtils::loadLocalizationFile(dir.write("table", text)); }

    test::TempDir dir;
};

TEST_F(LocalizationTest, ReadsTextsListsAndSkipsComments) {
    load("/* header comment */\n"
         "// a comment line\n"
         "\"PLAIN\" = \"Plain text\";\n"
         "\t\"TABBED\"\t= \"Two\\nlines with \\\"quotes\\\"\" ;\n"
         "\"COMMENTED\" = \"gone\"; // trailing comment skips the line\n"
         "\"LIST\" = \"[\"a\", \"b\"]\";\n"
         "\"GAPPED\" = \"[\"x\",,\"y\"]\";\n"
         "no equals sign here\n"
         "\"NUMBER\" = 12;\n"
         "\"PLAIN\" = \"second definition\";\n");

    EXPECT_EQ(GVUtils::localize("PLAIN"), "Plain text") << "the first definition wins";
    EXPECT_EQ(GVUtils::localize("TABBED"), "Two\nlines with \"quotes\"");
    // A looked-up key without a text gives the key itself, which is how skipped or rejected lines
    // show up in these checks.
    EXPECT_EQ(GVUtils::localize("COMMENTED"), "COMMENTED");
    EXPECT_EQ(GVUtils::localize("NUMBER"), "NUMBER") << "an unquoted value is ignored";
    EXPECT_EQ(GVUtils::localize("MISSING"), "MISSING");

    std::set<std::string> seen;
    // A list answers with one of its entries at random, so the lookup is repeated often enough for
    // each entry to turn up; the order of picks does not matter.
    for (int i = 0; i < 200; ++i) seen.insert(GVUtils::localize("LIST"));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
    // The empty piece between two commas stays in the list; an empty pick
    // falls back to the key.
    seen.clear();
    for (int i = 0; i < 300; ++i) seen.insert(GVUtils::localize("GAPPED"));
    EXPECT_EQ(seen, (std::set<std::string>{"x", "y", "GAPPED"}));
}

TEST_F(LocalizationTest, SecondKeyWinsWhenItHasAText) {
    load("\"FIRST\" = \"one\";\n\"SECOND\" = \"two\";\n\"ONLY_LIST\" = \"[\"c\"]\";\n");
    // The second key is tried first and the first one is the fallback. If neither has a text, the
    // first key is shown. A list counts as a text, so ONLY_LIST gives its one entry.
    EXPECT_EQ(GVUtils::localize("FIRST", "SECOND"), "two");
    EXPECT_EQ(GVUtils::localize("FIRST", "ABSENT"), "one");
    EXPECT_EQ(GVUtils::localize("FIRST", "ONLY_LIST"), "c");
    EXPECT_EQ(GVUtils::localize("ABSENT", "ALSO_ABSENT"), "ABSENT");
}

TEST_F(LocalizationTest, BadInputGivesSafeResults) {
    load("\"UNCLOSED\" = \"no closing quote;\n\"GOOD\" = \"fine\";\n");
    EXPECT_EQ(GVUtils::localize("UNCLOSED"), "UNCLOSED");
    // The broken line costs only itself; reading goes on with the next one.
    EXPECT_EQ(GVUtils::localize("GOOD"), "fine");

    GVUtils::resetLocalization();
    // A file that can't be found leaves the table empty and lookups still answer with the first
    // key.
    GVUtils::loadLocalizationFile(dir.str() + "does-not-exist");
    EXPECT_EQ(GVUtils::localize("GOOD", "OTHER"), "GOOD");
}

TEST_F(LocalizationTest, LoadsTheTableOfTheChosenLanguageOnly) {
    auto* files = engine::FileUtils::getInstance();
    const auto saved = files->getSearchPaths();
    dir.write("Localized_en", "\"MUSIC\" = \"Music\";\n\"WAVE\" = \"Wave\";\n");
    dir.write("Localized_ar", "\"MUSIC\" = \"\u0645\u0648\u0633\u064A\u0642\u0649\";\n");
    // Replaces the whole list of paths, so the only tables that can be found are the two written
    // above.
    files->setSearchPaths({dir.str()});
    {
        // Each guard has its own block, so one language is put back before the next is chosen, and
        // all of them are done before the search paths return.
        LanguageGuard english(0);
        EXPECT_EQ(GVUtils::localize("MUSIC"), "Music");
    }
    // Choosing another language reloads the texts by itself.
    {
        LanguageGuard arabic(GVUtils::kLanguageArabic);
        EXPECT_EQ(GVUtils::localize("MUSIC"), "\u0645\u0648\u0633\u064A\u0642\u0649");
        EXPECT_EQ(GVUtils::localize("WAVE"), "WAVE")
            << "a text the chosen table lacks shows its key, not the English text";
    }
    {
        // A language whose table is missing shows keys, and says so.
        LanguageGuard spanish(2);
        EXPECT_EQ(GVUtils::localize("MUSIC"), "MUSIC");
    }
    files->setSearchPaths(saved);
}

TEST(TextFunctionsTest, FontPathsFollowStyleAndLanguage) {
    struct Case {
        int language;
        const char* style;
        const char* path;
    };
    // The number styles keep their own font even in languages 14 and 9. Any other font name is
    // swapped for one that fits the language, as 14, 9, 11 and 13 show. An unknown language such
    // as 99 keeps the name it was given, and its table falls back to the English one.
    const Case cases[] = {
        {0, "numbers", "fonts/Freeroad Regular.ttf"},
        {14, "numbers-bold", "fonts/Freeroad Bold.ttf"},
        {9, "numbers-bold-italic", "fonts/Freeroad Bold Italic.ttf"},
        {0, "DejaVuSans-Bold.ttf", "fonts/DejaVuSans-Bold.ttf"},
        {14, "DejaVuSans-Bold.ttf", "fonts/NotoSansArabic-Bold.ttf"},
        {9, "DejaVuSans-Bold.ttf", "fonts/PTSans-Bold.ttf"},
        {11, "DejaVuSans-Bold.ttf", "fonts/NotoSansCJKjp-Black.otf"},
        {13, "DejaVuSans-Bold.ttf", "fonts/NotoSansCJKsc-Black.otf"},
        {99, "DejaVuSans-Bold.ttf", "fonts/DejaVuSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the language is in force while the path is asked for
        // and put back before the next case.
        LanguageGuard language(c.language);
        EXPECT_EQ(GVUtils::getFontPath(c.style), c.path) << c.language << " " << c.style;
    }
    EXPECT_EQ(GVUtils::getLocalizationFileName(99), "Localized_en");
    EXPECT_EQ(GVUtils::getLocalizationFileName(14), "Localized_ar");
}

TEST(TextFunctionsTest, ArabicOffsetOnlyForTheArabicFontInArabic) {
    {
        LanguageGuard english(0);
        EXPECT_EQ(GVUtils::getArabicOffsetForFont("fonts/NotoSansArabic-Bold.ttf", 20), 0);
    }
    LanguageGuard arabic(GVUtils::kLanguageArabic);
    // The offset is minus half the font size: 20 gives -10 and 30 gives -15. The font is
    // recognised with or without its folder; in another language, or for another font, the offset
    // is 0.
    EXPECT_EQ(GVUtils::getArabicOffsetForFont("fonts/NotoSansArabic-Bold.ttf", 20), -10);
    EXPECT_EQ(GVUtils::getArabicOffsetForFont("NotoSansArabic-Bold.ttf", 30), -15);
    EXPECT_EQ(GVUtils::getArabicOffsetForFont("fonts/DejaVuSans.ttf", 20), 0);
}

TEST(TextFunctionsTest, CapitalisesAndUpperCasesAccents) {
    std::string words = "hello big world";
    // Works on the string in place: a letter is raised when it is the first one or follows a
    // blank.
    GVUtils::capitalizeWords(words);
    EXPECT_EQ(words, "Hello Big World");
    std::string leading = " a b";
    GVUtils::capitalizeWords(leading);
    // Only the changes beyond ASCII are made here: the a after ç stays small, while dotless ı
    // becomes a plain I.
    EXPECT_EQ(leading, " a B") << "a blank at index 0 does not count";
    EXPECT_EQ(GVUtils::upperCaseAccentedLetters("ça à ıSTANBUL ğ"), "Ça À ISTANBUL Ğ")
        << "plain letters are left alone";
}

// Banners and name tags are upper-cased letter by letter, never byte by
// byte: a UTF-8 sequence stays whole, letters beyond ASCII change too, and
// the accents stay (SPÄHERIN, not SPAHERIN).
TEST(TextFunctionsTest, UpperCasesByCodePointKeepingAccents) {
    struct Case {
        int language;
        const char* text;
        const char* upper;
    };
    for (const Case& c : {
             Case{0, "victory!", "VICTORY!"},
             Case{4, "défaite éclaireuse", "DÉFAITE ÉCLAIREUSE"},
             Case{3, "niederlage über spähérin", "NIEDERLAGE ÜBER SPÄHÉRIN"},
             Case{7, "İzci yenilgi ışık ğş", "İZCI YENILGI IŞIK ĞŞ"},
             Case{9, "поражение ёж", "ПОРАЖЕНИЕ ЁЖ"},
             Case{0, "νίκη", "ΝΊΚΗ"},
             Case{14, "هزيمة", "هزيمة"},
             Case{11, "勝利 ok", "勝利 OK"},
             Case{0, "zwycięstwo łódź", "ZWYCIĘSTWO ŁÓDŹ"},
         }) {
        SCOPED_TRACE(c.text);
        const LanguageGuard language(c.language);
        const std::string upper = GVUtils::toUpperCase(c.text);
        EXPECT_EQ(upper, c.upper);
        // Running the accent function over the result must change nothing, which shows that no
        // small accented letter was left.
        EXPECT_EQ(GVUtils::upperCaseAccentedLetters(upper), c.upper);
    }
    // Bytes that are not UTF-8 keep their place; only ASCII letters change.
    const std::string broken = std::string("ab\xC3\xFF") + "cd";
    EXPECT_EQ(GVUtils::toUpperCase(broken), std::string("AB\xC3\xFF") + "CD");
}

class ColourTagTest : public render_test::GpuTest {
protected:
    // The labels go with the autorelease pool first, then their atlases.
    void TearDown() override {
        GpuTest::TearDown();
        engine::FontAtlasCache::purge();
    }
    // The base colour is white, so any letter that is not white got its colour from a tag. The
    // size of 0 by 0 sets no box for the text.
    engine::Label* make(const std::string& text) {
        return GVUtils::createLabel(text, kFont, 20, engine::Color3B(255, 255, 255),
                                    engine::Size(0, 0), 0, 0, 0, 0);
    }
    // The letters (by index) whose sprite is not white.
    static std::set<int> coloured(engine::Label* label) {
        std::set<int> out;
        for (int i = 0; i < 64; ++i) {
            engine::LabelLetter* letter = label->getLetterSprite(i);
            if (letter == nullptr) continue;
            const engine::Color3B c = letter->getColor();
            if (c.r != 255 || c.g != 255 || c.b != 255) out.insert(i);
        }
        return out;
    }
};

TEST_F(ColourTagTest, TagsColourTheirLettersAndAreRemoved) {
    LanguageGuard english(0);
    engine::Label* label = make("Get <color=255,000,000>10</color> gold");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Get 10 gold");
    // Indices count in the text without its tags: "Get " takes 0 to 3, so "10" is 4 and 5.
    EXPECT_EQ(coloured(label), (std::set<int>{4, 5}));
    const engine::Color3B red = label->getLetterSprite(4)->getColor();
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);

    // The second run is measured after the first run's tags came out.
    engine::Label* two = make("<color=000,255,000>ab</color>c<color=000,000,255>de</color>");
    EXPECT_EQ(two->getString(), "abcde");
    // Without tags the text is "abcde": ab is 0 and 1, the untagged c at 2 stays white, and de is
    // 3 and 4. Positions taken from the tagged text would miss the second run.
    EXPECT_EQ(coloured(two), (std::set<int>{0, 1, 3, 4}));
    EXPECT_EQ(two->getLetterSprite(3)->getColor().b, 255);
}

// A banner's text too long for its box shrinks; its shadow copy keeps to the
// size the text is drawn at and lies over the text's upper half, inside the
// box.
TEST_F(ColourTagTest, AShadowCopyFollowsItsShrunkLabel) {
    LanguageGuard english(0);
    const engine::Size box(120, 40);
    engine::Label* label = GVUtils::createLabelWithShadow(
        "Build your defences", kFont, 40, engine::Color3B(255, 217, 38),
        engine::Color3B(255, 235, 144), engine::Color4B(0, 0, 0, 255), box, 2, 0, 0, 1);
    ASSERT_NE(label, nullptr);
    // The shadow hangs on the label as its only child, and this check has to pass before child 0
    // is read.
    ASSERT_EQ(label->getChildrenCount(), 1u);
    auto* copy = dynamic_cast<engine::Label*>(label->getChildren().at(0));
    ASSERT_NE(copy, nullptr);
    const float drawn = label->getRenderingFontSize();
    EXPECT_LT(drawn, 40.0f) << "the text shrinks into its box";
    // The copy uses the drawn size cut to a whole number, not the 40 asked for; a text drawn at
    // 11.6 would get a copy of size 11.
    EXPECT_EQ(copy->getRenderingFontSize(), float(int(drawn)));
    const engine::Rect shadow = copy->getBoundingBox();
    // One unit of slack on each side allows for rounding of the copy's size and place.
    EXPECT_GE(shadow.getMinX(), -1.0f);
    EXPECT_LE(shadow.getMaxX(), box.width + 1.0f);
    // The copy's lower edge sits at half the label's height, so it covers the upper half.
    EXPECT_NEAR(shadow.getMinY(), label->getContentSize().height / 2, 1.0f);
}

TEST_F(ColourTagTest, RightToLeftKeepsOneColour) {
    LanguageGuard arabic(GVUtils::kLanguageArabic);
    engine::Label* label = make("Get <color=255,000,000>10</color> gold");
    ASSERT_NE(label, nullptr);
    // The tags are still taken out in a right-to-left language; only the colouring is left undone.
    EXPECT_EQ(label->getString(), "Get 10 gold");
    EXPECT_TRUE(coloured(label).empty());

    // The bundle carries the Arabic font that every style uses.
    auto* files = engine::FileUtils::getInstance();
    const auto saved = files->getSearchPaths();
    files->addSearchPath(fnd::sourceTreePath() + "/bundle");
    engine::Label* arabicText = GVUtils::createLabel(
        "<color=255,000,000>الموسيقى</color>", GVUtils::getFontPath("title"), 20,
        engine::Color3B(255, 255, 255), engine::Size(0, 0), 0, 0, 0, 0);
    // Put back as soon as the label is made and before the checks that can end the test early, so
    // a failure there can't leave the bundle on the path.
    files->setSearchPaths(saved);
    ASSERT_NE(arabicText, nullptr);
    ASSERT_NE(arabicText->getFontAtlas(), nullptr);
    EXPECT_EQ(arabicText->getFontAtlas()->getFontName(), "NotoSansArabic-Bold.ttf");
    // Font size 20 gives -10, the same half-size rule as for the font's path.
    EXPECT_FLOAT_EQ(GVUtils::getArabicLabelOffset(arabicText), -10);
    EXPECT_TRUE(coloured(arabicText).empty());
}

TEST_F(ColourTagTest, BrokenTagsShowTheTextAsWritten) {
    LanguageGuard english(0);
    // A tag pair counts only when it is complete and in order; otherwise nothing is removed and
    // nothing coloured, so the player sees the raw text and not a half-parsed one.
    const char* const cases[] = {
        "Get <color=255,000,000>10 gold",  // no closing tag
        "Get <color=255,0",                 // cut off inside the tag
        "</color> x <color=255,000,000>",   // closing tag before the opening one
    };
    for (const char* text : cases) {
        engine::Label* label = make(text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->getString(), text);
        EXPECT_TRUE(coloured(label).empty()) << text;
    }
}

// A font file that can't be found must not lose the label: the caller still gets one, with its
// text and its position of (5, 6).
TEST_F(ColourTagTest, MissingFontGivesASystemFontLabel) {
    engine::Label* label = GVUtils::createLabel("text", "fonts/none.ttf", 12,
                                                engine::Color3B(1, 2, 3), engine::Size(0, 0), 5,
                                                6, 0.5f, 0.5f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "text");
    EXPECT_EQ(label->getPosition(), engine::Vec2(5, 6));
}

// Every font the HUD, pops and menus name is in the bundle, so their labels
// draw with it instead of falling back to the system font.
TEST_F(ColourTagTest, FontsTheGameNamesComeFromTheBundle) {
    // English keeps the font names as given; other languages swap the fonts that are not number
    // styles, and the file names below would not match.
    LanguageGuard english(0);
    auto* files = engine::FileUtils::getInstance();
    const auto saved = files->getSearchPaths();
    files->addSearchPath(fnd::sourceTreePath() + "/bundle");
    const struct {
        const char* style;
        const char* file;
    } cases[] = {
        {"numbers", "Freeroad Regular.ttf"},
        {"numbers-bold", "Freeroad Bold.ttf"},
        {"numbers-bold-italic", "Freeroad Bold Italic.ttf"},
        {"Comic_Book.ttf", "Comic_Book.ttf"},
        {"Summer Blaster.otf", "Summer Blaster.otf"},
        {"Summer Blaster Italic.otf", "Summer Blaster Italic.otf"},
    };
    for (const auto& c : cases) {
        engine::Label* label =
            GVUtils::createLabel("Wave 12", GVUtils::getFontPath(c.style), 20,
                                 engine::Color3B(255, 255, 255), engine::Size(0, 0), 0, 0, 0, 0);
        ASSERT_NE(label, nullptr) << c.style;
        // A label in the system font has no atlas, so this tells a font that was found from a
        // silent fallback, and it must hold before the name is read.
        ASSERT_NE(label->getFontAtlas(), nullptr) << c.style << " fell back to the system font";
        EXPECT_EQ(label->getFontAtlas()->getFontName(), c.file);
        // A width above zero shows that the font really laid out letters of the text.
        EXPECT_GT(label->getContentSize().width, 0) << c.style;
    }
    files->setSearchPaths(saved);
}

}  // namespace
