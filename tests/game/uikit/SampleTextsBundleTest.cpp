// The bundle's texts as a player reads them: the lessons name the stage's
// currency as the HUD does, and every enemy's name is a text of each
// language table, not an English word shown in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "system/foundation/SourceTree.h"

namespace {

using engine::Value;
using engine::ValueMap;

std::filesystem::path bundlePath() { return std::filesystem::path(fnd::sourceTreePath()) / "bundle"; }

// A language table's texts by key: lines of the form "KEY" = "text";
std::map<std::string, std::string> readTable(const std::filesystem::path& path) {
    std::map<std::string, std::string> texts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find("\" = \"");
        if (line.rfind("\"", 0) != 0 || equals == std::string::npos) continue;
        const size_t end = line.rfind("\";");
        if (end == std::string::npos || end < equals + 4) continue;
        texts.emplace(line.substr(1, equals - 1), line.substr(equals + 4, end - equals - 4));
    }
    return texts;
}

std::map<std::string, std::map<std::string, std::string>> everyTable() {
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const auto& entry : std::filesystem::directory_iterator(bundlePath() / "localization")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Localized_", 0) == 0) tables[name] = readTable(entry.path());
    }
    return tables;
}

// The stage's currency is gold in the HUD, the shop and the refusals; a
// lesson or quest that calls it anything else names a currency the player
// never sees.
TEST(SampleTextsBundleTest, EnglishTextsCallTheStagesCurrencyGold) {
    for (const char* table : {"Localized_en", "Localized_en-gb"}) {
        const auto texts = readTable(bundlePath() / "localization" / table);
        ASSERT_GT(texts.size(), 100u) << table << " read no texts";
        for (const auto& [key, value] : texts) {
            std::string text = value;
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            EXPECT_EQ(text.find("junk"), std::string::npos) << table << ": " << key << " = " << value;
        }
    }
}

// The info panel, the encyclopedia, the wave tooltips and the quests show
// an enemy's "display_name" through the language table: a name no table
// holds shows as written, in English, whatever the player's language.
TEST(SampleTextsBundleTest, EveryEnemysNameIsATextOfEveryLanguage) {
    const auto tables = everyTable();
    ASSERT_GE(tables.size(), 2u);
    ValueMap units = engine::FileUtils::getInstance()->getValueMapFromFile((bundlePath() / "units_settings.plist").string());
    ASSERT_EQ(units.count("enemies"), 1u);
    int named = 0;
    for (const auto& [enemy, value] : units["enemies"].asValueMap()) {
        const ValueMap& record = value.asValueMap();
        const auto info = record.find("info");
        if (info == record.end() || info->second.getType() != Value::Type::MAP) continue;
        const ValueMap& infoMap = info->second.asValueMap();
        const auto name = infoMap.find("display_name");
        if (name == infoMap.end()) continue;  // a hero shows its card's name
        ++named;
        const std::string key = name->second.asString();
        for (const auto& [table, texts] : tables) {
            const auto text = texts.find(key);
            EXPECT_TRUE(text != texts.end() && !text->second.empty())
                << enemy << "'s name " << key << " is not a text of " << table;
        }
    }
    EXPECT_GT(named, 10) << "the scan finds no enemy names";
}

}  // namespace
