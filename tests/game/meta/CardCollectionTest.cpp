// The catalogue a card manager builds from its settings, and the collection
// it saves, loads, repairs and resets through the save game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"
#include "system/foundation/SourceTree.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

ValueVector names(std::vector<std::string> list) {
    ValueVector values;
    for (const std::string& name : list) values.emplace_back(name);
    return values;
}

ValueMap card(int type, ValueMap extra = {}) {
    extra["type"] = type;
    return extra;
}

// Towers of types 5 to 7, a type-8 hero, a tactic in both the starting
// collection and a pool, and placeholders in every list.
ValueMap fixture() {
    return ValueMap{
        {"cards",
         Value(ValueMap{
             {"tower_a", Value(card(5, {{"rarity", Value("rare")}}))},
             {"tower_b", Value(card(6, {{"level_points", Value(ValueVector{Value(1), Value(4), Value(9)})}}))},
             {"tower_c", Value(card(7))},
             {"hero", Value(card(8, {{"info", Value(ValueMap{{"is_hero", Value(true)}})}}))},
             {"tactic_x", Value(card(2))},
         })},
        {"deck", Value(names({"tower_a", "card_tower_locked", "hero"}))},
        {"cards_init_collection", Value(names({"tower_a", "card_tower_locked", "tower_b", "hero", "tactic_x"}))},
        {"cards_init_level", Value(ValueMap{{"tower_b", Value(3)}, {"tower", Value(2)}})},
        {"pool_cards",
         Value(ValueVector{Value(ValueMap{{"world", Value("wasteland")},
                                          {"stage", Value(2)},
                                          {"cards", Value(names({"tower_c", "card_tactic_locked", "tactic_x"}))}})})},
    };
}

class CardCollectionTest : public test::SaveTest {
protected:
    void SetUp() override {
        test::SaveTest::SetUp();
        cards->setSettings(fixture());
    }
    void TearDown() override {
        cards->setSettings({});
        test::SaveTest::TearDown();
    }

    CardManager* cards = CardManager::getInstance();
};

TEST_F(CardCollectionTest, CatalogueFollowsTheStartingCollectionThenThePools) {
    EXPECT_EQ(cards->getCatalogue(),
              (std::vector<std::string>{"tower_a", "tower_b", "hero", "tactic_x", "tower_c", "tactic_x"}));
    EXPECT_EQ(cards->getCollectionHeroCards(), (std::vector<std::string>{"hero"}));
    EXPECT_EQ(cards->getCollectionNonHeroCards(),
              (std::vector<std::string>{"tower_a", "tower_b", "tactic_x", "tower_c", "tactic_x"}));
    // A card of both lists keeps what the pool gave it.
    EXPECT_EQ(cards->getCardXp("tactic_x"), 0);
    EXPECT_EQ(cards->getPoolOrigin("tactic_x"), (ValueMap{{"world", Value("wasteland")}, {"stage", Value(2)}}));
    EXPECT_EQ(cards->getPoolOrigin("tower_a"), (ValueMap{{"world", Value("")}, {"stage", Value(0)}}));
    EXPECT_TRUE(cards->getCardState("card_tower_locked").empty());
    EXPECT_TRUE(cards->getCardState("card_tactic_locked").empty());
}

TEST_F(CardCollectionTest, EachCardStartsFromItsKindLevelAndDeck) {
    struct Case {
        const char* card;
        const char* kind;
        int level;
        int xp;
        int points;
    };
    const Case cases[] = {
        {"tower_a", "tower", 2, 1, 0},  // the kind's level; a starting card of the deck
        {"tower_b", "tower", 3, 0, 9},  // its own level, and that level's points
        {"tower_c", "tower", 2, 0, 0},  // a pool card never has a copy
        {"hero", "hero", 1, 1, 0},      // a hero starts as a tactic does
        {"tactic_x", "tactic", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(cards->getCardKind(c.card), c.kind);
        EXPECT_EQ(cards->getCardLevel(c.card), c.level);
        EXPECT_EQ(cards->getCardXp(c.card), c.xp);
        EXPECT_EQ(cards->getCardState(c.card)["points"].asInt(), c.points);
    }
    EXPECT_FALSE(CardManager::isTowerType(8));
    EXPECT_EQ(cards->getCardRarity("tower_a"), "rare");
    EXPECT_EQ(cards->getCardRarity("tactic_x"), "common");
    EXPECT_EQ(cards->getEquippedHero(), "card_epic_mad_marc");
}

TEST_F(CardCollectionTest, ReplacingADeckCardOutsideTheDeckChangesNothingButIsSaved) {
    save->setSavePending(false);
    cards->replaceDeckCard("tower_b", "tower_c");
    EXPECT_EQ(cards->getDeck(), names({"tower_a", "card_tower_locked", "hero"}));
    EXPECT_TRUE(save->isSavePending());
    cards->replaceDeckCard("tower_b", "card_tower_locked");
    EXPECT_EQ(cards->getDeck(), names({"tower_a", "tower_b", "hero"}));
}

TEST_F(CardCollectionTest, SaveThenLoadRestoresTheWholeCollection) {
    cards->setCardLevel("tower_c", 4);
    cards->setDeck(names({"tower_c", "hero"}));
    cards->recordUsedDeck();
    cards->addNewCard("tower_c");
    cards->setEquippedHero("hero");
    cards->load(ValueMap{{"new_cards_already_shown", Value(names({"tower_a"}))},
                         {"auto_equip_cards", Value(names({"tactic_x"}))},
                         {"new_cards", Value(names({"tower_c"}))},
                         {"used_decks", Value(ValueVector{Value(names({"tower_c", "hero"}))})}});
    const ValueMap before = cards->save();
    save->setSavePending(true);
    save->save();

    cards->setSettings(fixture());
    ASSERT_NE(cards->save(), before);
    save->load();
    EXPECT_EQ(cards->save(), before);
}

TEST_F(CardCollectionTest, LoadRepairsLevelsAndIgnoresDecksOfUnknownCards) {
    const ValueMap section{
        {"cards", Value(ValueMap{{"tower_b", Value(ValueMap{{"level", Value(1)}})},
                                 {"tower_a", Value(ValueMap{{"level", Value(5)}, {"xp", Value(2)}})},
                                 {"gone", Value(ValueMap{{"level", Value(2)}})}})},
        {"deck", Value(names({"tower_a", "retired_card"}))},
    };
    cards->load(section);
    // Raised to its starting level of 3; a higher level is kept.
    EXPECT_EQ(cards->getCardLevel("tower_b"), 3);
    EXPECT_EQ(cards->getCardLevel("tower_a"), 5);
    const ValueMap repaired = cards->getCardState("tower_b");
    EXPECT_EQ(repaired.count("xp"), 0u);
    EXPECT_EQ(repaired.at("skill_2_level").asInt(), 0);
    EXPECT_FALSE(repaired.at("winned").asBool());
    // The deck names a card no longer defined: the one held stays.
    EXPECT_EQ(cards->getDeck(), names({"tower_a", "card_tower_locked", "hero"}));
    // A record of an undefined card is kept and saved again.
    EXPECT_EQ(cards->save().at("cards").asValueMap().count("gone"), 1u);

    cards->load(ValueMap{{"deck", Value(names({"tower_c", "card_tower_locked"}))}});
    EXPECT_EQ(cards->getDeck(), names({"tower_c", "card_tower_locked"}));
    cards->load(ValueMap{{"deck", Value(ValueVector{})}});
    EXPECT_TRUE(cards->getDeck().empty());
}

TEST_F(CardCollectionTest, ResetRebuildsTheStartingCollectionAndKeepsTheUsedDecks) {
    ValueMap settings = fixture();
    settings["deck"] = names({"tower_a", "card_tactic_explosivekeg", "card_tower_locked", "hero"});
    cards->setSettings(settings);
    cards->load(ValueMap{{"cards", Value(ValueMap{{"retired", Value(ValueMap{{"level", Value(2)}})}})}});
    cards->setCardLevel("tower_a", 4);
    cards->setEquippedHero("hero");
    cards->setDeck(names({"tower_c"}));
    cards->recordUsedDeck();
    cards->addNewCard("tower_c");
    cards->addAutoEquipCard("tower_b");
    save->resetSystems(true);

    // The catalogue is built again, not added to; records of other games go.
    EXPECT_EQ(cards->getCatalogue(),
              (std::vector<std::string>{"tower_a", "tower_b", "hero", "tactic_x", "tower_c", "tactic_x"}));
    EXPECT_TRUE(cards->getCardState("retired").empty());
    EXPECT_EQ(cards->getCardLevel("tower_a"), 2);
    EXPECT_EQ(cards->getCardXp("tower_a"), 1);
    EXPECT_EQ(cards->getCardState("tower_a")["usage_count"], Value(0));
    EXPECT_EQ(cards->getCardXp("tactic_x"), 0);
    EXPECT_EQ(cards->getEquippedHero(), "card_epic_mad_marc");
    const ValueMap section = cards->save();
    EXPECT_EQ(section.at("new_cards_already_shown"), Value(names({"tower_a", "hero"})));
    EXPECT_EQ(section.at("used_decks").asValueVector().size(), 1u);
    EXPECT_EQ(section.at("deck"), Value(names({"tower_a", "card_tactic_explosivekeg", "card_tower_locked", "hero"})));
    EXPECT_TRUE(section.at("new_cards").asValueVector().empty());
    EXPECT_TRUE(section.at("auto_equip_cards").asValueVector().empty());
}

// Every section holds its lists, empty ones included; a section without
// them (or without the hero) still loads.
TEST_F(CardCollectionTest, ListsMissingFromASectionLoadEmptyAndTheHeroStays) {
    cards->setEquippedHero("hero");
    cards->addNewCard("tower_c");
    cards->addShownCard("tower_a");
    cards->addAutoEquipCard("tower_b");
    cards->recordUsedDeck();
    const ValueMap written = cards->save();
    for (const char* key : {"cards", "deck", "used_decks", "new_cards", "new_cards_already_shown",
                            "auto_equip_cards", "hero_equipped"}) {
        EXPECT_EQ(written.count(key), 1u) << key;
    }

    cards->load(ValueMap{{"cards", written.at("cards")}});
    const ValueMap section = cards->save();
    for (const char* key : {"used_decks", "new_cards", "new_cards_already_shown", "auto_equip_cards"}) {
        EXPECT_TRUE(section.at(key).asValueVector().empty()) << key;
    }
    EXPECT_EQ(cards->getEquippedHero(), "hero");
    EXPECT_EQ(section.at("deck"), written.at("deck"));
}

// What the player starts with is theirs: the cards of the starting deck
// that no condition unlocks, and the starting hero. Everything else without
// a condition waits to be bought.
// Nothing of a new collection counts as bought, the starting deck and hero
// included; a loaded slot keeps its purchases as written.
TEST_F(CardCollectionTest, ANewCollectionOwnsNothingBoughtAndALoadKeepsItsPurchases) {
    ValueMap settings = fixture();
    settings["cards"].asValueMap()["card_epic_mad_marc"] =
        card(8, {{"info", Value(ValueMap{{"is_hero", Value(true)}})}});
    settings["cards_init_collection"] =
        names({"tower_a", "tower_b", "hero", "card_epic_mad_marc", "tactic_x"});
    const char* const starting[] = {"tower_a", "card_epic_mad_marc", "tower_b", "hero", "tactic_x"};
    auto expectNoneBought = [&](const char* when) {
        for (const char* name : starting) {
            SCOPED_TRACE(std::string(when) + ": " + name);
            EXPECT_FALSE(cards->isCardPurchased(name));
            EXPECT_EQ(cards->getCardState(name)["purchased"].asInt(), 0);
        }
    };
    cards->setSettings(settings);
    expectNoneBought("settings taken");
    cards->setEquippedHero("hero");
    EXPECT_EQ(cards->getUnlockInfo("card_epic_mad_marc").at("state").asInt(), 2)
        << "no condition and not bought: the first hero waits to be bought";

    cards->load(ValueMap{{"cards", Value(ValueMap{
                                       {"tower_a", Value(ValueMap{{"level", Value(2)}, {"purchased", Value(0)}})},
                                       {"tactic_x", Value(ValueMap{{"purchased", Value(1)}})},
                                   })}});
    EXPECT_FALSE(cards->isCardPurchased("tower_a"));
    EXPECT_TRUE(cards->isCardPurchased("tactic_x"));

    save->resetSystems(true);
    expectNoneBought("new game");
}

// The sample bundle's starting hand and first hero stay playable outside the
// deck: a condition that holds from the start unlocks them, not a purchase.
TEST_F(CardCollectionTest, TheBundlesStartingHandAndFirstHeroAreUnlockedFromTheStart) {
    const ValueMap bundle = engine::FileUtils::getInstance()->getValueMapFromFile(
        fnd::sourceTreePath() + "/bundle/card_settings.plist");
    ASSERT_FALSE(bundle.empty());
    cards->setSettings(bundle);
    save->resetSystems(true);
    std::vector<std::string> starting{"card_epic_mad_marc"};
    for (const Value& name : bundle.at("deck").asValueVector()) {
        const std::string card = name.asString();
        if (card != "card_tower_locked" && card != "card_tactic_locked") starting.push_back(card);
    }
    for (const std::string& name : starting) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cards->isCardPurchased(name));
        EXPECT_TRUE(cards->isCardUnlocked(name));
    }
}

}  // namespace
