/*
 * Checks how CardManager records played decks, fills free deck slots, records shown unlocks and
 * chooses card art, hero units and random cards. The manager is a singleton, so the base fixture
 * takes a snapshot of its settings and section before a test and puts both back afterwards. A
 * second fixture extends it with a small card table and a deck that holds free-slot placeholders.
 * Tests that load a section do so once the settings are in place. Some also touch GameSave, whose
 * flags the fixtures do not restore.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Wraps card names as Values in the order given. The order matters, since the tests compare whole
// decks slot by slot.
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
    // The settings go back before the section, the same order the tests use, so the section is
    // loaded against the settings it was saved under.
    void TearDown() override {
        cards->setSettings(savedSettings);
        cards->load(savedSection);
    }

    // Reads the list from what save() returns, so the tests check what would be stored. A missing
    // or non-list "used_decks" gives an empty result.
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

    // Flattens the current deck to names, free-slot placeholders included, so it can be compared
    // with a plain list.
    std::vector<std::string> deck() const {
        std::vector<std::string> names;
        for (const Value& card : cards->getDeck()) names.push_back(card.asString());
        return names;
    }

    CardManager* cards = CardManager::getInstance();
    ValueMap savedSettings;
    ValueMap savedSection;
};

TEST_F(CardManagerDeckTest, UsedDecksKeepTheNewestUpToTheCacheSize) {
    // With room for 2, the records run {start}, then {start, b}; recording c drops start and
    // leaves {b, c}.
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
    // No "max_deck_cache" means no limit, not a limit of zero: all three decks stay, oldest first.
    cards->setSettings(ValueMap{});
    cards->load(ValueMap{});
    for (const char* card : {"a", "b", "c"}) {
        cards->setDeck(deckOf({card}));
        cards->recordUsedDeck();
    }
    EXPECT_EQ(usedDecks(), (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}}));
}

TEST_F(CardManagerDeckTest, AFullCacheDropsItsOldestAndALongerOneIsKept) {
    cards->setSettings(ValueMap{{"max_deck_cache", Value(3)}});
    cards->load(ValueMap{});
    // Four records against a limit of 3 push out the deck with a. The second card is the same in
    // each deck, so the count of "kept" equals the 3 decks held, while a has left with its deck.
    for (const char* card : {"a", "b", "c", "d"}) {
        cards->setDeck(deckOf({card, "kept"}));
        cards->recordUsedDeck();
    }
    EXPECT_EQ(usedDecks(), (std::vector<std::vector<std::string>>{{"b", "kept"}, {"c", "kept"}, {"d", "kept"}}));
    EXPECT_EQ(cards->countCardInUsedDecks("kept"), 3);
    EXPECT_EQ(cards->countCardInUsedDecks("a"), 0);

    // A list loaded with 5 decks is already past the limit of 3. Recording one more neither trims
    // it nor drops the oldest, so 6 remain.
    ValueVector five;
    for (const char* card : {"1", "2", "3", "4", "5"}) five.emplace_back(deckOf({card}));
    cards->load(ValueMap{{"used_decks", Value(five)}});
    cards->setDeck(deckOf({"6"}));
    cards->recordUsedDeck();
    EXPECT_EQ(usedDecks().size(), 6u);
}

// A deck with a card and a free slot of each kind.
class CardManagerFreeSlotTest : public CardManagerDeckTest {
protected:
    void SetUp() override {
        // The base snapshot has to come first, or the settings made below would be saved as the
        // ones to restore.
        CardManagerDeckTest::SetUp();
        // extra is taken by value, so the lambda adds the type to its own copy. Types 5, 6 and 7
        // all count as towers here, 2 is a tactic and 4 a hero.
        auto card = [](int type, ValueMap extra = {}) {
            extra["type"] = type;
            return Value(extra);
        };
        cards->setSettings(ValueMap{
            {"cards", Value(ValueMap{
                          {"tower_a", card(5, {{"rarity", Value("epic")}})},
                          {"tower_b", card(6)},
                          {"tower_c", card(7)},
                          {"tower_firetrucker", card(5)},
                          {"tactic", card(2, {{"rarity", Value("rare")}})},
                          {"hero", card(4, {{"info", Value(ValueMap{{"is_hero", Value(true)}})},
                                            {"unit", Value("hero_captain")},
                                            {"fh_cooldown", Value(25.0f)}})},
                      })},
            {"deck", Value(deckOf({"tower_a", "card_tower_locked", "card_tactic_locked"}))},
            {"cards_init_collection", Value(deckOf({"tower_a", "tower_b", "tower_c", "tactic", "hero"}))},
        });
    }
};

TEST_F(CardManagerFreeSlotTest, ACardTakesTheFirstFreeSlotOfItsKind) {
    struct Case {
        const char* card;
        std::vector<std::string> deck;
    };
    const Case cases[] = {
        {"tower_b", {"tower_a", "tower_b", "card_tactic_locked"}},
        {"tactic", {"tower_a", "tower_b", "tactic"}},
        {"tower_c", {"tower_a", "tower_b", "tactic"}},
        {"hero", {"tower_a", "tower_b", "tactic"}},
    };
    // The deck is not reset between cases, so their order matters: tower_b fills the one tower
    // slot and tactic the one tactic slot. After that tower_c finds no tower slot left and the
    // hero has no slot of its kind, so both leave the deck as it was.
    for (const Case& c : cases) {
        cards->equipCardInFreeSlot(c.card);
        EXPECT_EQ(deck(), c.deck) << c.card;
    }

    cards->setDeck(deckOf({"tower_a", "card_tower_locked", "card_tactic_locked"}));
    // Cleared after setDeck, so the check at the end covers only the equip calls. All three are
    // refused with slots still free: the fire truck is left to the player, the hero fits neither
    // slot, and tower_a is in the deck already. A refused card must not ask for a save.
    GameSave::getInstance()->setSavePending(false);
    for (const char* card : {"tower_firetrucker", "hero", "tower_a"}) cards->equipCardInFreeSlot(card);
    EXPECT_EQ(deck(), (std::vector<std::string>{"tower_a", "card_tower_locked", "card_tactic_locked"}));
    EXPECT_FALSE(GameSave::getInstance()->isSavePending());
}

TEST_F(CardManagerFreeSlotTest, CardsWonInAStageWaitForTheMap) {
    // Queued cards leave the deck alone until equipAutoEquipCards runs, which places them and
    // empties the queue.
    cards->addAutoEquipCard("tactic");
    cards->addAutoEquipCard("tower_b");
    EXPECT_EQ(deck(), (std::vector<std::string>{"tower_a", "card_tower_locked", "card_tactic_locked"}));
    cards->equipAutoEquipCards();
    EXPECT_EQ(deck(), (std::vector<std::string>{"tower_a", "tower_b", "tactic"}));
    EXPECT_TRUE(cards->save().at("auto_equip_cards").asValueVector().empty());
}

// The deck lesson has the player put the fire truck into a free tower slot:
// only that card stays out of it, whether the lesson is due or not.
TEST_F(CardManagerFreeSlotTest, WhileTheDeckLessonIsDueOnlyTheFireTruckLeavesTheFreeSlotToThePlayer) {
    GameSave* save = GameSave::getInstance();
    // This flag lives in GameSave, outside the fixture's snapshot, so the test remembers it and
    // puts it back at the end.
    const bool seen = save->getTutorialDeckViewed();
    save->setTutorialDeckViewed(false);
    // The fire truck is queued first and would otherwise take the single tower slot; skipping it
    // leaves that slot to tower_c.
    cards->addAutoEquipCard("tower_firetrucker");
    cards->addAutoEquipCard("tower_c");
    cards->addAutoEquipCard("tactic");
    cards->equipAutoEquipCards();
    EXPECT_EQ(deck(), (std::vector<std::string>{"tower_a", "tower_c", "tactic"}));
    save->setTutorialDeckViewed(seen);
}

// The new-card pop-up and the trophy road both record a shown unlock; each
// record is kept and saved.
TEST_F(CardManagerFreeSlotTest, EveryShownUnlockIsRecordedAndSaved) {
    cards->load(ValueMap{});
    for (int shown = 0; shown < 2; ++shown) {
        // Cleared on each pass, so the second one shows that recording a card already on the list
        // asks for a save too.
        GameSave::getInstance()->setSavePending(false);
        cards->addShownCard("tower_b");
        EXPECT_TRUE(GameSave::getInstance()->isSavePending());
    }
    EXPECT_EQ(cards->getShownCards(), (std::vector<std::string>{"tower_b", "tower_b"}));
    EXPECT_TRUE(cards->isCardKnown("tower_b"));
}

TEST_F(CardManagerFreeSlotTest, CardFacesFollowRarityKindAndWhetherDrawnActive) {
    struct Case {
        const char* card;
        bool active;
        const char* background;
        const char* top;
    };
    const Case cases[] = {
        {"tower_a", true, "cards_background_0006.png", "cards_top_0003.png"},
        {"tower_a", false, "cards_background_0007.png", "cards_top_0003.png"},
        {"tactic", true, "cards_background_0011.png", "cards_top_0002.png"},
        {"tower_b", true, "cards_background_0004.png", "cards_top_0001.png"},
        {"unknown", true, "cards_background_0010.png", "cards_top_0001.png"},
    };
    // The active state changes the background only: tower_a goes from 0006 to 0007 and keeps its
    // top. tower_b has no rarity and "unknown" no definition, yet both still get a full pair of
    // frames.
    for (const Case& c : cases) {
        const ValueMap frames = cards->getCardFrameSprites(c.card, c.active);
        EXPECT_EQ(frames.at("background").asString(), c.background) << c.card << " " << c.active;
        EXPECT_EQ(frames.at("top").asString(), c.top) << c.card << " " << c.active;
    }
}

TEST_F(CardManagerFreeSlotTest, TheEquippedHeroNamesItsUnitAndTheUnitItsCardCooldown) {
    // One lookup goes from the equipped card to its unit, the other from a unit back to the card
    // that names it. A unit no card names has a cooldown of 0, and tower_a defines no unit, so
    // equipping it gives an empty name.
    cards->setEquippedHero("hero");
    EXPECT_EQ(cards->getEquippedHeroUnit(), "hero_captain");
    EXPECT_FLOAT_EQ(cards->getCardCooldownForUnit("hero_captain"), 25.0f);
    EXPECT_FLOAT_EQ(cards->getCardCooldownForUnit("nobody"), 0.0f);
    cards->setEquippedHero("tower_a");
    EXPECT_EQ(cards->getEquippedHeroUnit(), "");
}

TEST_F(CardManagerFreeSlotTest, AKindPickTakesOnlyUnlockedCardsOfThatKind) {
    // Nothing is unlocked before anything is bought, the starting deck's
    // tower included.
    EXPECT_EQ(cards->pickCardOfKind("tower"), "");
    EXPECT_EQ(cards->pickCardOfKind("tactic"), "");
    const ValueMap bought{{"purchased", Value(1)}};
    cards->load(ValueMap{{"cards", Value(ValueMap{{"tower_b", Value(bought)}, {"tower_c", Value(bought)},
                                                  {"tactic", Value(bought)}})}});
    // Every tower is at its last level: they are still picked.
    std::set<std::string> picked;
    // Draws are random, so 50 of them are gathered in a set and compared as a whole: both bought
    // towers have to turn up, and no other name may.
    for (int i = 0; i < 50; ++i) picked.insert(cards->pickCardOfKind("tower"));
    EXPECT_EQ(picked, (std::set<std::string>{"tower_b", "tower_c"}));
    EXPECT_EQ(cards->pickCardOfKind("hero"), "");
}

}  // namespace
