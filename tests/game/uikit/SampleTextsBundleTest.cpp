// The bundle's texts as a player reads them: the lessons name the stage's
// currency as the HUD does, every unit's, tower's and hero's name and the wave
// tooltip's title are texts of each language table, not English words
// shown in every language, no text names another platform's service, and
// no stage is named for a road its map lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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
// a unit's or a tower's "display_name" through the language table: a name
// no table holds shows as written, in English, whatever the player's
// language.
struct NamedRecords {
    const char* file;
    const char* group;  // a group of records, or null for every group of the file
    int atLeast;        // names the scan must find, so a moved group is noticed
};

TEST(SampleTextsBundleTest, EveryUnitsAndTowersNameIsATextOfEveryLanguage) {
    const auto tables = everyTable();
    ASSERT_GE(tables.size(), 2u);
    const NamedRecords cases[] = {
        {"units_settings.plist", "enemies", 11},
        {"units_settings.plist", "allies", 3},
        {"towers_settings.plist", nullptr, 8},
    };
    for (const NamedRecords& source : cases) {
        SCOPED_TRACE(std::string(source.file) + " " + (source.group ? source.group : "every group"));
        ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile((bundlePath() / source.file).string());
        std::vector<const ValueMap*> groups;
        for (const auto& [group, value] : file) {
            if (value.getType() != Value::Type::MAP) continue;
            if (source.group == nullptr || group == source.group) groups.push_back(&value.asValueMap());
        }
        ASSERT_FALSE(groups.empty());
        int named = 0;
        for (const ValueMap* group : groups) {
            for (const auto& [record, value] : *group) {
                if (value.getType() != Value::Type::MAP) continue;
                const ValueMap& recordMap = value.asValueMap();
                const auto info = recordMap.find("info");
                if (info == recordMap.end() || info->second.getType() != Value::Type::MAP) continue;
                const ValueMap& infoMap = info->second.asValueMap();
                const auto name = infoMap.find("display_name");
                if (name == infoMap.end()) continue;  // a hero shows its card's name
                ++named;
                const std::string key = name->second.asString();
                for (const auto& [table, texts] : tables) {
                    const auto text = texts.find(key);
                    EXPECT_TRUE(text != texts.end() && !text->second.empty())
                        << record << "'s name " << key << " is not a text of " << table;
                }
            }
        }
        EXPECT_GE(named, source.atLeast) << "the scan finds too few names";
    }
}

ValueMap settings(const char* file) {
    return engine::FileUtils::getInstance()->getValueMapFromFile((bundlePath() / file).string());
}

const Value& at(const ValueMap& map, const char* key) {
    static const Value none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

// The wave flag's tooltip titles its list of coming enemies in the
// player's language: each table but the English ones words it its own way.
TEST(SampleTextsBundleTest, TheWaveTooltipsTitleIsTranslatedInEveryLanguage) {
    const ValueMap tooltips = settings("tooltip_settings.plist");
    const Value& title = at(at(at(tooltips, "tooltip_wave").asValueMap(), "title_text").asValueMap(), "text");
    const std::string key = title.asString();
    const auto tables = everyTable();
    const auto english = tables.at("Localized_en").find(key);
    ASSERT_NE(english, tables.at("Localized_en").end()) << key << " is not a text";
    for (const auto& [table, texts] : tables) {
        const auto text = texts.find(key);
        ASSERT_NE(text, texts.end()) << key << " is not a text of " << table;
        if (table != "Localized_en" && table != "Localized_en-gb") {
            EXPECT_NE(text->second, english->second) << table << " shows the English title";
        }
    }
}

// On this platform the cloud is the game's own: no text in any language
// names a vendor's service for it.
TEST(SampleTextsBundleTest, NoTextNamesICloud) {
    for (const auto& [table, texts] : everyTable()) {
        ASSERT_NE(texts.find("TITLE_SLOT_ICLOUD"), texts.end()) << table;
        for (const auto& [key, text] : texts) {
            EXPECT_EQ(text.find("iCloud"), std::string::npos) << table << ": " << key;
            EXPECT_EQ(text.find("آي كلاود"), std::string::npos) << table << ": " << key;
        }
    }
}

// A hero selected in a stage shows the hero's panel under the hero's own
// name, never an enemy's panel with its pop-up of encyclopedia texts.
TEST(SampleTextsBundleTest, TheFieldableHeroesShowTheirOwnPanelAndName) {
    const auto tables = everyTable();
    const ValueMap units = settings("units_settings.plist");
    const ValueMap& allies = at(units, "allies").asValueMap();
    const ValueMap gui = settings("gui_ingame_settings.plist");
    const ValueMap& types = at(at(gui, "bottom_info").asValueMap(), "types").asValueMap();
    for (const char* hero : {"hero_captain", "hero_aster", "hero_chainer"}) {
        SCOPED_TRACE(hero);
        const ValueMap& info = at(at(allies, hero).asValueMap(), "info").asValueMap();
        const std::string type = at(info, "type").asString();
        EXPECT_EQ(type, "hero");
        EXPECT_FALSE(at(at(types, type.c_str()).asValueMap(), "show_button_notification").asBool())
            << "the panel offers the enemy pop-up";
        const std::string name = at(info, "display_name").asString();
        for (const auto& [table, texts] : tables) {
            const auto text = texts.find(name);
            EXPECT_TRUE(text != texts.end() && !text->second.empty()) << name << " is not a text of " << table;
        }
    }
}

// A stage whose map has one road is not named or briefed as a crossing or a
// fork, in any language: the player looks for the second road.
TEST(SampleTextsBundleTest, AOneRoadStagesTitleAndBriefingNameNoCrossingOrFork) {
    // Lower-case pieces of the words for a crossing, a crossroads or a fork;
    // a word whose capital is not ASCII is given without its first letter.
    const char* const kCrossings[] = {
        "cross", "fork", "junction", "intersection",          // English
        "kreuz", "gabel", "abzweig",                           // German
        "carrefour", "croisement", "fourche", "bifurc",        // French
        "crocevia", "incrocio", "bivio",                       // Italian
        "cruce", "encrucijada",                                // Spanish
        "encruzilhada", "cruzamento",                          // Portuguese
        "kruis", "splitsing",                                  // Dutch
        "kavşa", "çatal",                                      // Turkish
        "ерекрёст", "ерекрест", "азвилк",                      // Russian
        "十字", "交差", "分かれ道", "分岐", "路口", "岔路",    // Japanese, Chinese
        "교차", "갈림길",                                      // Korean
        "معبر", "تقاطع", "مفترق",                              // Arabic
    };
    const auto tables = everyTable();
    const ValueMap metagame = settings("metagame_settings.plist");
    int oneRoadStages = 0;
    for (const Value& worldValue : at(metagame, "worlds").asValueVector()) {
        const ValueMap& world = worldValue.asValueMap();
        const std::string name = at(world, "key").asString();
        const Value& map = at(world, "map");
        if (map.getType() != Value::Type::MAP) continue;  // a world still to come
        for (const Value& flagValue : at(map.asValueMap(), "flags").asValueVector()) {
            const ValueMap& flag = flagValue.asValueMap();
            const int stage = at(flag, "stage_number").asInt();
            const std::filesystem::path paths = bundlePath() / "stages" / name /
                (name + "_level" + std::to_string(stage) + "_paths.plist");
            if (!std::filesystem::exists(paths)) continue;
            const ValueMap roads = engine::FileUtils::getInstance()->getValueMapFromFile(paths.string());
            if (at(roads, "paths").asValueVector().size() != 1) continue;
            ++oneRoadStages;
            SCOPED_TRACE(name + " " + std::to_string(stage));
            for (const char* key : {"text_title", "text_description"}) {
                const std::string textKey = at(flag, key).asString();
                for (const auto& [table, texts] : tables) {
                    const auto found = texts.find(textKey);
                    ASSERT_NE(found, texts.end()) << textKey << " is not a text of " << table;
                    std::string text = found->second;
                    std::transform(text.begin(), text.end(), text.begin(),
                                   [](unsigned char c) { return char(std::tolower(c)); });
                    for (const char* word : kCrossings) {
                        EXPECT_EQ(text.find(word), std::string::npos)
                            << table << ": " << textKey << " = " << found->second;
                    }
                }
            }
        }
    }
    EXPECT_GE(oneRoadStages, 6) << "the scan finds the first world's stages";
}

}  // namespace
