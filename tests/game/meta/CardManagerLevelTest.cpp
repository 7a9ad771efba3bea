/*
 * Checks how copies of a card turn into levels and surplus copies into coins, and which level
 * tables, events and caps apply on the way. The fixture gives the CardManager singleton small cost
 * tables and restores its settings and section and the currencies afterwards. addCardAmount drives
 * the main path: it adds copies, upgrades while they pay for the next level, and pays coins for
 * those beyond the last one. Event order is checked through MetaEventLog. The shop test also sets
 * up a clock and shop state, which it clears itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Value.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameShopDeals.h"
#include "game/meta/MetaClock.h"
#include "game/uikit/GVUtils.h"
#include "MetaEventLog.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Builds a level table keyed by the level to reach, with its cost in copies and ten coins per
// copy. The pair {"4", 10} prices level 4 at 10 copies and 100 coins. Costs are per level, not
// running totals.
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
        // Surplus copies pay coins into the shared currencies, so these are saved as well.
        savedCurrencies = GameCurrencies::getInstance()->save();
        // Two cards cover both lookups. "own" has its own table, 2 + 4 + 6 = 12 copies from level
        // 1 to level 4. "shared" has neither a table nor a rarity, so it falls back to the shared
        // tables.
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
    }
    void TearDown() override {
        // The challenge source is static and would outlive the fixture, capping the levels that
        // later tests read.
        CardManager::setChallengeDataSource(nullptr);
        cards->setSettings(savedSettings);
        cards->load(savedSection);
        GameCurrencies::getInstance()->load(savedCurrencies);
    }

    // A rare card at level 3 with 4 copies, levels 4 and 5 costing 10 and
    // 20 copies, each surplus copy worth 7 coins.
    void setUpLevelThree() {
        // The settings are copied, extended and set again as a whole, so "own" and "shared" stay
        // available. The price table is replaced, which makes a rare copy worth 7 here instead of
        // 3.
        ValueMap settings = cards->getSettings();
        settings["cards"].asValueMap()["climber"] = ValueMap{{"type", Value(2)}, {"rarity", Value("rare")}};
        settings["cards_progression"].asValueMap()["climber"] =
            table({{"2", 1}, {"3", 2}, {"4", 10}, {"5", 20}});
        settings["cards_rarity_prices"] = ValueMap{{"rare", Value(7)}};
        cards->setSettings(settings);
        cards->load(ValueMap{{"cards", Value(ValueMap{{"climber", Value(ValueMap{{"level", Value(3)},
                                                                                 {"xp", Value(4)}})}})}});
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
        // Each case starts from a reset collection, but coins carry over, so they are measured as
        // a difference. With 7 copies, 2 pay for level 2 and 4 for level 3, and 1 is left as xp.
        cards->resetCollection();
        const int coinsBefore = GameCurrencies::getInstance()->getCoins();
        cards->addCardAmount("own", c.copies);
        EXPECT_EQ(cards->getCardLevel("own"), c.level);
        EXPECT_EQ(cards->getCardXp("own"), c.xp);
        EXPECT_EQ(GameCurrencies::getInstance()->getCoins() - coinsBefore, c.coins);
    }
}

TEST_F(CardManagerLevelTest, LevelTablesComeFromTheCardOrItsRarityAndKind) {
    EXPECT_EQ(cards->getMaxLevel("own"), 4);
    // The data for level 3 holds what reaching it costs, 4 copies, not what leaving it costs.
    EXPECT_EQ(cards->getLevelData("own", 3)["xp"].asInt(), 4);
    // "shared" is common (one level to gain) and a tower (costs 5 for level 2).
    EXPECT_EQ(cards->getMaxLevel("shared"), 2);
    // The tower table also prices level 3, at 50, but the common table ends at 2, so that entry is
    // out of reach.
    EXPECT_EQ(cards->getLevelData("shared", 2)["xp"].asInt(), 5);
    // Past the last level nothing more is asked.
    const ValueMap past = cards->getLevelData("own", 5);
    EXPECT_EQ(past.at("xp").asInt(), 0);
    EXPECT_EQ(past.at("coins").asInt(), 0);
    // 12 copies are the full climb to level 4, so the next level asks for nothing, just as level 5
    // did above.
    cards->addCardAmount("own", 12);
    EXPECT_EQ(cards->getNextLevelData("own").at("xp").asInt(), 0);
}

TEST_F(CardManagerLevelTest, CopiesPastTheLastLevelArePaidAndTheCardClimbsToIt) {
    setUpLevelThree();
    // Levels 4 and 5 cost 10 + 20 copies and 4 are held, so 26 are missing. A wrong start ends the
    // test here, since the numbers below build on it.
    ASSERT_EQ(cards->getCopiesToMaxLevel("climber"), 26);
    GameCurrencies* currencies = GameCurrencies::getInstance();
    const int coinsBefore = currencies->getCoins();
    // The log is created after the set-up, so it holds only what the award fires.
    MetaEventLog log({"on_coins_change", "on_level_card_change", "level_up_card", "level_up_card_to_lvl5",
                      "on_amount_card_change", "ui_refresh_alerts"});

    // Of the 30 copies 26 are needed, so the return value is the 4 surplus ones, worth 28 coins.
    // They are paid before the level rises, which is why the coin event comes first in the log.
    EXPECT_EQ(cards->addCardAmount("climber", 30), 4);
    EXPECT_EQ(currencies->getCoins() - coinsBefore, 4 * 7);
    EXPECT_EQ(cards->getCardLevel("climber"), 5);
    EXPECT_EQ(cards->getCardXp("climber"), 0);
    // The total counts copies already spent on levels along with those held: 33 spent and none
    // left over.
    EXPECT_EQ(cards->getTotalCopies("climber"), 1 + 2 + 10 + 20);
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "on_coins_change",
                              "on_amount_card_change:climber", "ui_refresh_alerts",
                              // the upgrade to 4, spending 10 copies
                              "on_level_card_change:climber", "level_up_card:climber",
                              "on_amount_card_change:climber", "ui_refresh_alerts",
                              // which pays for 5, spending 20
                              "on_level_card_change:climber", "level_up_card:climber",
                              "level_up_card_to_lvl5:climber",
                              "on_amount_card_change:climber", "ui_refresh_alerts",
                              "ui_refresh_alerts", "ui_refresh_alerts"}));
    // At the last level every copy is paid.
    EXPECT_EQ(cards->addCardAmount("climber", 2), 2);
    EXPECT_EQ(cards->getCardXp("climber"), 0);
    EXPECT_EQ(cards->getNextLevelData("climber"), (ValueMap{{"xp", Value(0)}, {"coins", Value(0)}}));
}

// The shop stops offering a card once copies take it to its last level: the
// deals look at it after it has climbed there.
TEST_F(CardManagerLevelTest, CopiesThatCompleteTheLastLevelRedrawTheCardsDeal) {
    constexpr int64_t kNow = 1'750'000'000;
    // A fixed clock, matched by the deals' start time below, means that no time passes for the
    // deals during the test.
    MetaClock::setSource([] { return kNow; });
    GameShopDeals* shop = GameShopDeals::getInstance();
    const ValueMap savedShop = shop->save();
    auto slot = [](const char* key) { return Value(ValueMap{{"slot", Value(key)}, {"deal_type", Value(0)}}); };
    // The pool has just two cards, so once "own" is ruled out the first slot can only turn to
    // "shared".
    shop->setSettings({{"deals_pools_card_rarity", Value(ValueMap{{"all", Value(ValueVector{Value("own"), Value("shared")})}})},
                       {"smart_deals", Value(ValueMap{{"slots", Value(ValueVector{slot("slot1"), slot("slot2"),
                                                                                   slot("slot3")})}})}});
    auto deal = [](const char* card) { return Value(ValueMap{{"card", Value(card)}, {"purchased", Value(false)}}); };
    auto offered = [shop] { return shop->getDeals().at("slot1").asValueMap().at("card").asString(); };
    cards->load(ValueMap{{"cards", Value(ValueMap{{"own", Value(ValueMap{{"level", Value(1)}})}})}});
    shop->load({{"deals_start_time", Value(GVUtils::formatDateTime(kNow))},
                {"rarity_deals", Value(ValueMap{{"slot1", deal("own")}, {"slot2", deal("shared")},
                                                {"slot3", deal("shared")}})},
                {"rarity_pool_deals_used", Value(ValueVector{Value("own")})}});

    // From level 1, 11 copies pay 2 and then 4, and leave 5 of the 6 that level 4 costs. The offer
    // has to stay until the twelfth copy.
    cards->addCardAmount("own", 11);
    EXPECT_EQ(cards->getCardLevel("own"), 3);
    EXPECT_EQ(offered(), "own") << "one copy short of the last level";
    cards->addCardAmount("own", 1);
    EXPECT_EQ(cards->getCardLevel("own"), 4);
    EXPECT_EQ(offered(), "shared");

    // The fixture covers neither the shop nor the clock, so the test cleans up after both itself.
    shop->reset();
    shop->setSettings({});
    shop->load(savedShop);
    MetaClock::setSource(nullptr);
}

TEST_F(CardManagerLevelTest, LevelEventsNameTheMilestones) {
    setUpLevelThree();
    struct Case {
        int level;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {10, {"on_level_card_change:climber", "level_up_card:climber", "level_up_card_to_lvl10:climber"}},
        {11, {"on_level_card_change:climber", "level_up_card:climber"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A new log for each case starts empty. It also listens for the level 5 and level 15
        // milestones, so one fired at the wrong level would show.
        MetaEventLog log({"on_level_card_change", "level_up_card", "level_up_card_to_lvl5",
                          "level_up_card_to_lvl10", "level_up_card_to_lvl15"});
        // Levels 10 and 11 lie past the card's table, which ends at 5; they are set directly, and
        // the events follow the number given.
        cards->setCardLevel("climber", c.level);
        EXPECT_EQ(log.events, c.events);
    }
}

TEST_F(CardManagerLevelTest, SpendingMoreCopiesThanHeldLeavesNoneAndPaysNothing) {
    setUpLevelThree();
    const int coinsBefore = GameCurrencies::getInstance()->getCoins();
    // 4 copies less 9 stops at 0, not -5. The return value counts copies paid out in coins, and a
    // removal has none.
    EXPECT_EQ(cards->addCardAmount("climber", -9), 0);
    EXPECT_EQ(cards->getCardXp("climber"), 0);
    EXPECT_EQ(GameCurrencies::getInstance()->getCoins(), coinsBefore);
}

TEST_F(CardManagerLevelTest, UpgradesAskForCoinsOnlyWhenTold) {
    setUpLevelThree();
    GameCurrencies* currencies = GameCurrencies::getInstance();
    // Empties the purse, so the coins for level 4 are out of reach and, with 10 copies held, the
    // second argument alone decides the outcome.
    currencies->addCoins(-currencies->getCoins());
    // 9 copies are one short, so even the call that leaves coins aside has to refuse.
    cards->load(ValueMap{{"cards", Value(ValueMap{{"climber", Value(ValueMap{{"level", Value(3)},
                                                                             {"xp", Value(9)}})}})}});
    // Level 4 costs 10 copies and shows 100 coins.
    EXPECT_FALSE(cards->canUpgradeCard("climber", false));
    cards->load(ValueMap{{"cards", Value(ValueMap{{"climber", Value(ValueMap{{"level", Value(3)},
                                                                             {"xp", Value(10)}})}})}});
    EXPECT_FALSE(cards->canUpgradeCard("climber", true));
    EXPECT_TRUE(cards->canUpgradeCard("climber", false));
    // The placeholder for a free tower slot is not a card that can be raised.
    EXPECT_FALSE(cards->canUpgradeCard("card_tower_locked", false));
    // Told not to ask for coins, the upgrade goes through on copies alone and the balance stays at
    // 0.
    EXPECT_TRUE(cards->upgradeCard("climber", false));
    EXPECT_EQ(cards->getCardLevel("climber"), 4);
    EXPECT_EQ(currencies->getCoins(), 0);
}

// A challenge that caps levels caps what play reads; the progression works
// from the stored level, so copies won there never lower it.
TEST_F(CardManagerLevelTest, ChallengeCapLimitsOnlyWhatPlayReads) {
    setUpLevelThree();
    // A stored level of 4 lies above the cap of 2, so a capped read can be told from an uncapped
    // one.
    cards->setCardLevel("climber", 4);
    struct Case {
        const char* name;
        ValueMap challenge;
        int read;
    };
    const Case cases[] = {
        {"capped challenge", ValueMap{{"challenge_id", Value(7)}, {"cap_level", Value(2)}}, 2},
        {"campaign stage", ValueMap{{"challenge_id", Value(0)}, {"cap_level", Value(2)}}, 4},
        {"challenge without a cap", ValueMap{{"challenge_id", Value(7)}}, 4},
    };
    // The cap needs both a challenge id other than 0 and a cap value; without either, the stored 4
    // is read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source refers to a case that lives only as long as this test; the one set after the
        // loop replaces it.
        CardManager::setChallengeDataSource([&c] { return c.challenge; });
        EXPECT_EQ(cards->getCardLevel("climber"), c.read);
    }
    CardManager::setChallengeDataSource([] {
        return ValueMap{{"challenge_id", Value(7)}, {"cap_level", Value(2)}};
    });
    // With the cap at 2 in force the next step is still level 5 at 20 copies, because it is
    // counted from the stored 4. The award takes the stored level to 5, which getCardState shows,
    // while getCardLevel goes on reading 2.
    EXPECT_EQ(cards->getNextLevelData("climber").at("xp").asInt(), 20);
    cards->addCardAmount("climber", 20);
    EXPECT_EQ(cards->getCardState("climber").at("level").asInt(), 5);
    EXPECT_EQ(cards->getCardLevel("climber"), 2);
}

}  // namespace
