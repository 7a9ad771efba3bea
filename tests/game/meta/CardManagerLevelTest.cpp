#include <gtest/gtest.h>

#include <string>

#include "engine/base/Value.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"

namespace {

using engine::Value;
using engine::ValueMap;

ValueMap table(std::initializer_list<std::pair<const char*, int>> costs) {
    ValueMap levels;
    for (const auto& [level, xp] : costs) {
        levels[level] = ValueMap{{"xp", Value(xp)}, {"coins", Value(xp * 10)}};
    }
    return levels;
}

// Copies raise a card level by level; copies past the last level become
// coins. The collection and the currencies are put back as found.
class CardManagerLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings = cards->getSettings();
        savedSection = cards->save();
        savedCurrencies = GameCurrencies::getInstance()->save();
        cards->setSettings(ValueMap{
            {"cards",
             Value(ValueMap{{"own", Value(ValueMap{{"type", Value(0)}, {"rarity", Value("rare")}})},
                            {"shared", Value(ValueMap{{"type", Value(5)}})}})},
            {"cards_progression",
             Value(ValueMap{{"own", Value(table({{"2", 2}, {"3", 4}, {"4", 6}}))}})},
            // Levels are counted in the rarity's table, read from the kind's.
            {"cards_rarity_progression",
             Value(ValueMap{{"common", Value(table({{"2", 0}}))},
                            {"tower", Value(table({{"2", 5}, {"3", 50}}))}})},
            {"cards_rarity_prices", Value(ValueMap{{"rare", Value(3)}})},
        });
        cards->load(ValueMap{});
    }
    void TearDown() override {
        cards->setSettings(savedSettings);
        cards->load(savedSection);
        GameCurrencies::getInstance()->load(savedCurrencies);
    }

    CardManager* cards = CardManager::getInstance();
    ValueMap savedSettings;
    ValueMap savedSection;
    ValueMap savedCurrencies;
};

TEST_F(CardManagerLevelTest, CopiesRaiseTheLevelAsFarAsTheyPay) {
    struct Case {
        const char* name;
        int copies;
        int level;
        int xp;
        int coins;
    };
    const Case cases[] = {
        {"short of the next level", 1, 1, 1, 0},
        {"exactly the next level", 2, 2, 0, 0},
        {"two levels in one award", 7, 3, 1, 0},
        // 12 copies reach level 4; the 8 beyond are paid at 3 coins each.
        {"past the last level", 20, 4, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cards->load(ValueMap{});
        const int coinsBefore = GameCurrencies::getInstance()->getCoins();
        cards->addCardAmount("own", c.copies);
        EXPECT_EQ(cards->getCardLevel("own"), c.level);
        EXPECT_EQ(cards->getCardXp("own"), c.xp);
        EXPECT_EQ(GameCurrencies::getInstance()->getCoins() - coinsBefore, c.coins);
    }
}

TEST_F(CardManagerLevelTest, LevelTablesComeFromTheCardOrItsRarityAndKind) {
    EXPECT_EQ(cards->getMaxLevel("own"), 4);
    EXPECT_EQ(cards->getLevelData("own", 3)["xp"].asInt(), 4);
    // "shared" is common (one level to gain) and a tower (costs 5 for level 2).
    EXPECT_EQ(cards->getMaxLevel("shared"), 2);
    EXPECT_EQ(cards->getLevelData("shared", 2)["xp"].asInt(), 5);
    // Past the last level nothing more is asked.
    const ValueMap past = cards->getLevelData("own", 5);
    EXPECT_EQ(past.at("xp").asInt(), 0);
    EXPECT_EQ(past.at("coins").asInt(), 0);
    cards->addCardAmount("own", 12);
    EXPECT_EQ(cards->getNextLevelData("own").at("xp").asInt(), 0);
}

}  // namespace
