// The text tables of the bundle against English and against the fonts their
// language draws in: a key left out shows the player its key, a placeholder
// or colour tag changed prints garbage or a wrong number, and a letter the
// font lacks draws as an empty box.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Label.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"
#include "tests/support/MissingAssetLog.h"

namespace {

constexpr int kLanguages = 16;

// The font styles the screens ask GVUtils::getFontPath for.
const char* const kStyles[] = {
    "DejaVuSans-Bold.ttf", "ObelixPro.ttf",          "Comic_Book.ttf",
    "Summer Blaster.otf",  "Summer Blaster Italic.otf", "Freeroad Regular.ttf",
    "Freeroad Bold.ttf",   "Freeroad Bold Italic.ttf", "Freeroad-Black.ttf",
    "FranklinGothic.ttf",
};

std::string bundlePath() { return fnd::sourceTreePath() + "/bundle/"; }

// A table's keys and raw values (what follows the "="), in file order, read
// as the game reads them: comment lines and lines without "=" are skipped.
std::vector<std::pair<std::string, std::string>> readTable(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::ifstream in(bundlePath() + "localization/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("//") != std::string::npos || line.find("/*") != std::string::npos) continue;
        const size_t equals = line.find('=');
        const size_t open = line.find('"');
        if (equals == std::string::npos || open > equals) continue;
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos || close > equals) continue;
        entries.emplace_back(line.substr(open + 1, close - open - 1), line.substr(equals + 1));
    }
    return entries;
}

// Placeholders (%d, %s, %@, %1$s, %.1f, %%...) and colour tags of a text,
// sorted: a translation may move them, not change them.
std::vector<std::string> marks(const std::string& text) {
    static const std::regex mark(
        R"(%(\d+\$)?[-+#0]*\d*(\.\d+)?(l|ll|h)?[diufeEgGxXsc@%]|<color=[^>]*>|</color>)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark);
         it != std::sregex_iterator(); ++it) {
        out.push_back(it->str());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += item + " ";
    return out;
}

class LocalizationBundleTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(bundlePath());
        engine::FileUtils::getInstance()->addSearchPath(bundlePath() + "localization");
        savedLanguage_ = GameSave::getInstance()->getLanguage();
        GVUtils::resetLocalization();
    }
    void TearDown() override {
        GameSave::getInstance()->setLanguage(savedLanguage_);
        GVUtils::resetLocalization();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        GpuTest::TearDown();
        engine::FontAtlasCache::purge();
    }
    void choose(int language) {
        GameSave::getInstance()->setLanguage(language);
        GVUtils::resetLocalization();
    }

private:
    std::vector<std::string> savedPaths_;
    int savedLanguage_ = 0;
};

TEST_F(LocalizationBundleTest, EveryTableHasEveryEnglishTextWithItsPlaceholdersAndTags) {
    const auto english = readTable(GVUtils::getLocalizationFileName(0));
    ASSERT_GT(english.size(), 100u);
    std::map<std::string, std::string> englishValues(english.begin(), english.end());

    for (int language = 1; language < kLanguages; ++language) {
        const std::string file = GVUtils::getLocalizationFileName(language);
        SCOPED_TRACE(file);
        const auto entries = readTable(file);
        ASSERT_FALSE(entries.empty()) << "no table";
        std::map<std::string, std::string> values(entries.begin(), entries.end());
        choose(language);
        std::string missing;
        std::string unread;
        for (const auto& [key, text] : english) {
            const auto found = values.find(key);
            if (found == values.end()) {
                missing += key + " ";
                continue;
            }
            // Read through the game's own reader, as the screens read it.
            if (GVUtils::localize(key) == key) unread += key + " ";
            EXPECT_EQ(joined(marks(found->second)), joined(marks(text)))
                << key << ": " << found->second;
        }
        EXPECT_EQ(missing, "") << "keys of English the table lacks";
        EXPECT_EQ(unread, "") << "keys whose line the game cannot read";
        std::string extra;
        for (const auto& [key, text] : entries) {
            if (englishValues.count(key) == 0) extra += key + " ";
        }
        EXPECT_EQ(extra, "") << "keys English does not have";
    }
}

// Every letter a table uses is in every font its language draws with.
TEST_F(LocalizationBundleTest, EachLanguagesFontsHaveEveryLetterOfItsTable) {
    std::map<std::string, engine::FontFreeType*> fonts;
    for (int language = 0; language < kLanguages; ++language) {
        const std::string file = GVUtils::getLocalizationFileName(language);
        SCOPED_TRACE(file);
        std::set<char32_t> letters;
        for (const auto& [key, text] : readTable(file)) {
            std::u32string wide;
            ASSERT_TRUE(engine::StringUtils::UTF8ToUTF32(text, wide)) << key << " is not UTF-8";
            for (const char32_t c : wide) {
                if (c >= 0x20 && c != 0x200F && c != 0x200E) letters.insert(c);
            }
        }
        choose(language);
        std::set<std::string> paths;
        for (const char* style : kStyles) paths.insert(GVUtils::getFontPath(style));
        for (const std::string& path : paths) {
            engine::FontFreeType*& font = fonts[path];
            if (font == nullptr) {
                font = engine::FontFreeType::create(
                    engine::FileUtils::getInstance()->fullPathForFilename(path), 20,
                    engine::GlyphSet::DYNAMIC, nullptr);
                if (font != nullptr) font->retain();
            }
            ASSERT_NE(font, nullptr) << path << " is not in the bundle";
            std::string lacking;
            for (const char32_t c : letters) {
                if (font->hasGlyph(c)) continue;
                std::string letter;
                engine::StringUtils::UTF32ToUTF8(std::u32string(1, c), letter);
                lacking += letter + " ";
            }
            EXPECT_EQ(lacking, "") << path << " lacks letters the table uses";
        }
    }
    for (auto& [path, font] : fonts) {
        if (font != nullptr) font->release();
    }
}

// Arabic is drawn in its joined forms, right to left: every text laid out as
// a label does draws each of its letters.
TEST_F(LocalizationBundleTest, ArabicTextsDrawEveryJoinedLetter) {
    choose(GVUtils::kLanguageArabic);
    const std::string font = GVUtils::getFontPath("Summer Blaster.otf");
    test::LogLines log;
    for (const auto& [key, text] : readTable(GVUtils::getLocalizationFileName(GVUtils::kLanguageArabic))) {
        engine::Label* label =
            GVUtils::createLabel(GVUtils::localize(key), font, 24, engine::Color3B(255, 255, 255),
                                 engine::Size(300, 0), 0, 0, 0, 0);
        ASSERT_NE(label, nullptr) << key;
        label->getContentSize();
    }
    std::string boxes;
    for (const std::string& line : log.take()) {
        if (line.find("missing glyph") != std::string::npos) boxes += line;
    }
    EXPECT_EQ(boxes, "");
}

}  // namespace
