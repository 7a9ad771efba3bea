#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/meta/CardManager.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

ValueVector deckOf(std::vector<std::string> cards) {
    ValueVector deck;
    for (const std::string& card : cards) deck.emplace_back(card);
    return deck;
}

// The decks played are kept in the slot, the oldest dropped once
// "max_deck_cache" are held; the collection is put back as found.
class CardManagerDeckTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings = cards->getSettings();
        savedSection = cards->save();
    }
    void TearDown() override {
        cards->setSettings(savedSettings);
        cards->load(savedSection);
    }

    std::vector<std::vector<std::string>> usedDecks() {
        std::vector<std::vector<std::string>> decks;
        const ValueMap section = cards->save();
        const auto used = section.find("used_decks");
        if (used == section.end() || used->second.getType() != Value::Type::VECTOR) return decks;
        for (const Value& deck : used->second.asValueVector()) {
            std::vector<std::string> names;
            for (const Value& card : deck.asValueVector()) names.push_back(card.asString());
            decks.push_back(names);
        }
        return decks;
    }

    CardManager* cards = CardManager::getInstance();
    ValueMap savedSettings;
    ValueMap savedSection;
};

TEST_F(CardManagerDeckTest, UsedDecksKeepTheNewestUpToTheCacheSize) {
    cards->setSettings(ValueMap{{"max_deck_cache", Value(2)}, {"deck", Value(deckOf({"start"}))}});
    cards->load(ValueMap{});
    cards->recordUsedDeck();  // the settings' deck while the slot has none
    for (const char* card : {"b", "c"}) {
        cards->setDeck(deckOf({card}));
        cards->recordUsedDeck();
    }
    EXPECT_EQ(usedDecks(), (std::vector<std::vector<std::string>>{{"b"}, {"c"}}));
}

TEST_F(CardManagerDeckTest, WithoutACacheSizeEveryDeckIsKept) {
    cards->setSettings(ValueMap{});
    cards->load(ValueMap{});
    for (const char* card : {"a", "b", "c"}) {
        cards->setDeck(deckOf({card}));
        cards->recordUsedDeck();
    }
    EXPECT_EQ(usedDecks(), (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}}));
}

}  // namespace
