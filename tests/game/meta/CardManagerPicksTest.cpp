// Random card picks drawn from the game's seeded random stream: the reward
// pick by rarity and the filtered uniform pick.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

using Names = std::set<std::string>;

// Four unlocked common cards holding 4, 1, 3 and 2 copies, a locked common
// card, an unlocked rare card and an unlocked hero.
class CardManagerPicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings = cards->getSettings();
        savedSection = cards->save();
        // A fixed seed repeats the same draws on each run, so the sets compared below do not vary
        // by chance.
        GVUtils::seedRandom(1234);
    }
    void TearDown() override {
        cards->setSettings(savedSettings);
        cards->load(savedSection);
    }

    // chanceLessXp is the percentage of picks that go by copies instead of drawing uniformly.
    // chanceNew counts only within those picks and turns them to locked cards. ladder gives the
    // chance of each place once cards are sorted by fewest copies.
    void configure(int chanceLessXp, int chanceNew, std::vector<int> ladder) {
        ValueVector chances;
        for (int chance : ladder) chances.emplace_back(chance);
        auto card = [](const char* rarity, bool hero = false) {
            ValueMap definition{{"type", Value(hero ? 4 : 2)}, {"rarity", Value(rarity)}};
            if (hero) definition["info"] = ValueMap{{"is_hero", Value(true)}};
            return Value(definition);
        };
        cards->setSettings(ValueMap{
            {"cards", Value(ValueMap{{"a", card("common")}, {"b", card("common")}, {"c", card("common")},
                                     {"d", card("common")}, {"locked", card("common")},
                                     {"r", card("rare")}, {"h", card("epic", true)}})},
            {"cards_init_collection",
             Value(ValueVector{Value("a"), Value("b"), Value("c"), Value("d"), Value("locked"),
                               Value("r"), Value("h")})},
            {"chance_less_xp_card", Value(chanceLessXp)},
            {"chance_new_card", Value(chanceNew)},
            {"less_amount_card_chance", Value(chances)},
        });
        ValueMap states;
        // "locked" is missing from this list, so it is never marked as purchased and stays locked
        // although the collection names it.
        const std::pair<const char*, int> owned[] = {{"a", 4}, {"b", 1}, {"c", 3}, {"d", 2}, {"r", 0}, {"h", 0}};
        for (const auto& [name, copies] : owned) {
            states[name] = ValueMap{{"level", Value(1)}, {"xp", Value(copies)}, {"purchased", Value(1)}};
        }
        cards->load(ValueMap{{"cards", Value(states)}});
    }

    // Returns the distinct names drawn; an empty name stands for a pick that found no card. Tests
    // compare the whole set, so an unexpected card fails them just as a missing one does.
    Names rewardPicks(const std::string& rarity, const std::string& mode, int draws = 200) {
        Names picked;
        for (int i = 0; i < draws; ++i) picked.insert(cards->pickRewardCard(rarity, mode));
        return picked;
    }

    CardManager* cards = CardManager::getInstance();
    ValueMap savedSettings;
    ValueMap savedSection;
};

TEST_F(CardManagerPicksTest, TheLadderFavoursTheFewestCopiesAndNeverReachesPastItsEnd) {
    // Sorted by copies the order is b, d, c, a. 50 goes to b, 30 to d and the remaining 20 to c,
    // the place after the ladder's end, so a with its 4 copies is never reached.
    configure(100, 0, {50, 30});
    EXPECT_EQ(rewardPicks("common", ""), (Names{"b", "d", "c"}));
    // A ladder longer than the list: the last card takes what is left.
    configure(100, 0, {50, 30, 20});
    // Locking a and c leaves b and d, which stay unlocked though this section does not name them.
    // Three steps then meet two cards: b keeps its 50 and d takes the other 50.
    cards->load(ValueMap{{"cards", Value(ValueMap{{"a", Value(ValueMap{{"purchased", Value(0)}})},
                                                  {"c", Value(ValueMap{{"purchased", Value(0)}})}})}});
    EXPECT_EQ(rewardPicks("common", "weighted"), (Names{"b", "d"}));
}

TEST_F(CardManagerPicksTest, WithoutALadderTheFewestCopiesWin) {
    configure(100, 0, {});
    EXPECT_EQ(rewardPicks("common", ""), Names{"b"});
}

TEST_F(CardManagerPicksTest, ANewCardRollTakesALockedCardOrFallsBackToOwnedOnes) {
    // Each pick rolls for a new card here, and "locked" is the only common card not yet owned.
    configure(100, 100, {});
    EXPECT_EQ(rewardPicks("common", ""), Names{"locked"});
    // No rare card is locked: the owned one comes.
    EXPECT_EQ(rewardPicks("rare", "weighted"), Names{"r"});
}

TEST_F(CardManagerPicksTest, AUniformPickTakesEveryCardOfTheRarity) {
    // With the first chance at 0, neither the ladder nor the new-card chance counts. The "random"
    // mode draws uniformly even with that chance at 100, and a rarity without cards gives an empty
    // name.
    configure(0, 100, {50, 30});
    EXPECT_EQ(rewardPicks("common", ""), (Names{"a", "b", "c", "d", "locked"}));
    configure(100, 100, {});
    EXPECT_EQ(rewardPicks("common", "random"), (Names{"a", "b", "c", "d", "locked"}));
    EXPECT_EQ(rewardPicks("legendary", ""), Names{""});
}

// A card that an unclaimed experience reward grants is kept for that
// reward, in every kind of pick.
TEST_F(CardManagerPicksTest, ACardHeldForAnUnclaimedRewardIsNeverPicked) {
    GameCurrencies* currencies = GameCurrencies::getInstance();
    // This fixture saves no currencies, so the test keeps the wallet and loads it back at the end.
    const ValueMap wallet = currencies->save();
    const ValueMap held{{"card", Value("b")}, {"blocked_until_claim", Value(true)}};
    currencies->setSettings(ValueMap{{"xp_rewards", Value(ValueVector{Value(ValueMap{{"reward", Value(held)}})})}});
    // The false marks the reward as unclaimed, which together with "blocked_until_claim" holds b
    // back. The fewest copies are then the 2 of d.
    currencies->load(ValueMap{{"xp_rewards", Value(ValueVector{Value(false)})}});

    configure(100, 0, {});
    EXPECT_EQ(rewardPicks("common", ""), Names{"d"}) << "the next fewest copies";
    EXPECT_EQ(rewardPicks("common", "random"), (Names{"a", "c", "d", "locked"}));

    currencies->setSettings({});
    currencies->load(wallet);
}

TEST_F(CardManagerPicksTest, TheFilteredPickHonoursKindsLocksAndThePredicate) {
    configure(0, 0, {});
    struct Case {
        const char* name;
        bool includeLocked, heroes, others;
        // A null predicate filters nothing. Otherwise it narrows what the three flags let through,
        // and it gets the definition by value, so it can index the map freely.
        CardManager::CardPredicate predicate;
        Names expected;
    };
    const Case cases[] = {
        {"unlocked non-heroes", false, false, true, nullptr, {"a", "b", "c", "d", "r"}},
        {"locked ones too", true, false, true, nullptr, {"a", "b", "c", "d", "locked", "r"}},
        {"heroes only", false, true, false, nullptr, {"h"}},
        {"no kind allowed", true, false, false, nullptr, {""}},
        {"the predicate reads the definition", true, true, true,
         [](const std::string&, ValueMap definition) { return definition["rarity"].asString() == "rare"; },
         {"r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Names picked;
        for (int i = 0; i < 200; ++i) {
            picked.insert(cards->getRandomCard(c.includeLocked, c.heroes, c.others, c.predicate));
        }
        EXPECT_EQ(picked, c.expected);
        // hasRandomCard has to agree with the draws: false exactly when they give nothing but the
        // empty name.
        EXPECT_EQ(cards->hasRandomCard(c.includeLocked, c.heroes, c.others, c.predicate),
                  c.expected != Names{""});
    }
}

}  // namespace
