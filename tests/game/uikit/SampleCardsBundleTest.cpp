// The bundle's cards as a player meets them: in the hand, in the deck row and
// in the collection every card shows a picture of its own, from a sheet the
// screen loads, and a name of its own in the player's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/uikit/SampleBundleFiles.h"

namespace {

using engine::Value;
using engine::ValueMap;

using sample_bundle::bundlePath;
using sample_bundle::readMap;

std::set<std::string> framesOf(const std::filesystem::path& sheet) {
    std::set<std::string> names;
    ValueMap record = readMap(sheet);
    if (record.count("frames") == 0 || record["frames"].getType() != Value::Type::MAP) return names;
    for (const auto& [name, value] : record["frames"].asValueMap()) names.insert(name);
    return names;
}

std::string textAt(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() || found->second.getType() != Value::Type::STRING ? "" : found->second.asString();
}

ValueMap cardsOfTheBundle() {
    ValueMap settings = readMap(bundlePath() / "card_settings.plist");
    return settings.count("cards") == 1 ? settings["cards"].asValueMap() : ValueMap{};
}

// A picture two cards share makes one look like the other (the quake tower
// drew as an archer tower); a hand picture outside the hand's sheet shows an
// empty card face in the stage.
TEST(SampleCardsBundleTest, EveryCardShowsPicturesOfItsOwnFromTheSheetsItsScreensLoad) {
    const ValueMap cards = cardsOfTheBundle();
    ASSERT_GT(cards.size(), 10u);
    const std::set<std::string> hand = framesOf(bundlePath() / "sprites/ingame-cards.plist");
    std::set<std::string> mapFrames;
    for (const char* sheet : {"ingame-cards.plist", "deck-builder.plist", "map-hud.plist", "hero-room.plist"}) {
        const std::set<std::string> frames = framesOf(bundlePath() / "sprites" / sheet);
        mapFrames.insert(frames.begin(), frames.end());
    }
    ASSERT_FALSE(hand.empty());
    const struct {
        const char* key;
        const char* where;
        const std::set<std::string>& frames;
    } pictures[] = {
        {"icon", "the stage's hand", hand},
        {"icon_new", "the collection", mapFrames},
        {"small_icon_new", "the deck row", mapFrames},
    };
    for (const auto& picture : pictures) {
        std::map<std::string, std::string> ownerOf;
        for (const auto& [card, value] : cards) {
            const std::string frame = textAt(value.asValueMap(), picture.key);
            if (frame.empty()) continue;  // a hero card shows its portrait, not a hand picture
            EXPECT_EQ(picture.frames.count(frame), 1u)
                << card << "'s " << picture.key << " " << frame << " is in no sheet " << picture.where << " loads";
            const auto [owner, fresh] = ownerOf.emplace(frame, card);
            EXPECT_TRUE(fresh) << card << " and " << owner->second << " both show " << frame << " in "
                               << picture.where;
        }
    }
}

// The deck screen lays the deck's first four entries in its tower row and
// the next four in its tactic row, and the victory shows the deck and the
// hero side by side 118 points apart across the 1068-point design: a ninth
// slot made a row of ten, about 1,166 points wide, off both sides.
TEST(SampleCardsBundleTest, TheStartingDeckHoldsFourTowerSlotsThenFourTacticSlots) {
    ValueMap settings = readMap(bundlePath() / "card_settings.plist");
    const ValueMap cards = cardsOfTheBundle();
    ASSERT_EQ(settings.count("deck"), 1u);
    const engine::ValueVector deck = settings["deck"].asValueVector();
    ASSERT_EQ(deck.size(), 8u);
    for (size_t slot = 0; slot < deck.size(); ++slot) {
        const std::string card = deck[slot].asString();
        bool tower = card == "card_tower_locked";
        if (card != "card_tower_locked" && card != "card_tactic_locked") {
            ASSERT_EQ(cards.count(card), 1u) << card << " has no definition";
            const ValueMap& record = cards.at(card).asValueMap();
            const int type = record.count("type") == 1 ? record.at("type").asInt() : 0;
            tower = type >= 5 && type <= 7;
        }
        EXPECT_EQ(tower, slot < 4) << "slot " << slot << " holds " << card;
    }
}

// The hero room showed the archer tower's skill pictures for every hero.
TEST(SampleCardsBundleTest, EveryHerosSkillsShowPicturesOfTheirOwnFromTheMapsSheets) {
    std::set<std::string> mapFrames;
    for (const char* sheet : {"deck-builder.plist", "hero-room.plist"}) {
        const std::set<std::string> frames = framesOf(bundlePath() / "sprites" / sheet);
        mapFrames.insert(frames.begin(), frames.end());
    }
    std::map<std::string, std::string> ownerOf;
    int heroes = 0;
    for (const auto& [card, value] : cardsOfTheBundle()) {
        const ValueMap& record = value.asValueMap();
        const auto info = record.find("info");
        if (info == record.end() || info->second.getType() != Value::Type::MAP) continue;
        const auto hero = info->second.asValueMap().find("is_hero");
        if (hero == info->second.asValueMap().end() || !hero->second.asBool()) continue;
        ++heroes;
        std::vector<ValueMap> skills;
        if (record.count("base_skill") == 1) skills.push_back(record.at("base_skill").asValueMap());
        if (record.count("unlockable_skills") == 1) {
            for (const Value& skill : record.at("unlockable_skills").asValueVector()) {
                skills.push_back(skill.asValueMap());
            }
        }
        EXPECT_EQ(skills.size(), 3u) << card;
        for (const ValueMap& skill : skills) {
            const std::string frame = "deck_builder_" + textAt(skill, "sprite");
            EXPECT_EQ(mapFrames.count(frame), 1u) << card << "'s skill " << textAt(skill, "key") << ": no " << frame;
            const auto [owner, fresh] = ownerOf.emplace(frame, card + " " + textAt(skill, "key"));
            EXPECT_TRUE(fresh) << card << " " << textAt(skill, "key") << " and " << owner->second << " both show "
                               << frame;
        }
    }
    EXPECT_EQ(heroes, 3);
}

TEST(SampleCardsBundleTest, EveryCardHasANameOfItsOwnInEnglish) {
    auto* files = engine::FileUtils::getInstance();
    const auto savedPaths = files->getSearchPaths();
    const int savedLanguage = GameSave::getInstance()->getLanguage();
    files->addSearchPath((bundlePath() / "localization").string());
    GameSave::getInstance()->setLanguage(0);
    GVUtils::resetLocalization();
    std::map<std::string, std::string> ownerOf;
    for (const auto& [card, value] : cardsOfTheBundle()) {
        const ValueMap& record = value.asValueMap();
        const auto info = record.find("info");
        ASSERT_NE(info, record.end()) << card << " has no info";
        const std::string key = textAt(info->second.asValueMap(), "display_name");
        const std::string name = GVUtils::localize(key);
        EXPECT_FALSE(key.empty()) << card << " has no display name";
        EXPECT_NE(name, key) << card << "'s name " << key << " has no English text";
        const auto [owner, fresh] = ownerOf.emplace(name, card);
        EXPECT_TRUE(fresh) << card << " and " << owner->second << " are both called " << name;
    }
    GameSave::getInstance()->setLanguage(savedLanguage);
    GVUtils::resetLocalization();
    files->setSearchPaths(savedPaths);
}

// Oil pays for every card but the towers (types 5 to 7); a stage's oil
// income comes every so often, its "oil_amount" (100 when the stage names
// none) at a time. An income that outgrows the cheapest such card at each
// tick never makes the player wait for oil.
TEST(SampleCardsBundleTest, EveryStagesOilIncomeIsBelowTheCheapestOilCard) {
    int cheapest = 0;
    for (const auto& [key, value] : cardsOfTheBundle()) {
        if (value.getType() != Value::Type::MAP) continue;
        const ValueMap& card = value.asValueMap();
        const int type = card.count("type") ? card.at("type").asInt() : -1;
        const int cost = card.count("cost") ? card.at("cost").asInt() : 0;
        if (type >= 5 && type <= 7) continue;
        if (cost > 0 && (cheapest == 0 || cost < cheapest)) cheapest = cost;
    }
    ASSERT_GT(cheapest, 0) << "no card pays oil";
    int stages = 0;
    for (const char* folder : {"levels", "stages/wasteland"}) {
        for (const auto& entry : std::filesystem::directory_iterator(bundlePath() / folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() < 11 || name.compare(name.size() - 11, 11, "_data.plist") != 0) continue;
            SCOPED_TRACE(name);
            const ValueMap data = readMap(entry.path());
            const int income = data.count("oil_amount") ? data.at("oil_amount").asInt() : 100;
            EXPECT_LT(income, cheapest);
            ++stages;
        }
    }
    EXPECT_GT(stages, 6) << "the stages' data were not found";
}

}  // namespace
