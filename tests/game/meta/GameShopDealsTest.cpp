// Shop deals: the day they last, the slot rules, the pool running out and
// the redraw of a slot whose card reached its last level.
#include <gtest/gtest.h>

#include <string>

#include "RewardsFixture.h"
#include "game/meta/GameShopDeals.h"
#include "game/meta/MetaClock.h"

namespace rewards_test {
namespace {

// The start is an ordinary moment and not midnight: the deals' day is 86,400 seconds counted from
// their draw.
constexpr int64_t kDayStart = 1'750'000'000;

ValueMap shopSettings(int slot2Type = 1) {
    // Deal type 1, the default for the second slot, offers the highest-level card still short of
    // copies. Type 0, in the other two, draws from the card pool.
    auto slot = [](const char* key, int type) { return Value(ValueMap{{"slot", Value(key)}, {"deal_type", Value(type)}}); };
    return {{"UI_ITEMS", Value(ValueMap{{"chests", Value(ValueMap{{"position", Value(2)}})},
                                        {"deals", Value(ValueMap{{"position", Value(1)}})},
                                        {"offers", Value(ValueMap())}})},
            {"deals_pools_card_rarity", Value(ValueMap{{"all", Value(list({"archer", "guard", "sniper", "scout"}))}})},
            {"deals_tiers_card_rarity_amount", Value(ValueMap())},
            {"smart_deals", Value(ValueMap{{"slots", Value(ValueVector{slot("slot1", 0), slot("slot2", slot2Type),
                                                                        slot("slot3", 0)})}})}};
}

// The shop and the clock source are shared by the process. Tests move time by changing "now",
// which the clock reads anew at each call.
class GameShopDealsTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // The source holds a pointer to this fixture, so TearDown must clear it before the fixture
        // is gone.
        MetaClock::setSource([this] { return now; });
        shop->setSettings(shopSettings());
        shop->reset();
    }
    void TearDown() override {
        shop->reset();
        shop->setSettings({});
        MetaClock::setSource(nullptr);
        RewardsTest::TearDown();
    }
    std::string dealCard(const char* slot) const {
        // A slot without a deal makes at() throw, so a missing draw fails the test and does not
        // pass as an empty name.
        return shop->getDeals().at(slot).asValueMap().at("card").asString();
    }
    // Deals of a card no pool holds, drawn at the day's start, free chest taken.
    static ValueMap savedDay() {
        const Value deal(ValueMap{{"card", Value("retired")}, {"purchased", Value(true)}});
        // The start is saved as formatted text, so a load has to read back the very second for the
        // limits in the tests to hold.
        return {{"deals_start_time", Value(GVUtils::formatDateTime(kDayStart))},
                {"rarity_deals", Value(ValueMap{{"slot1", deal}, {"slot2", deal}, {"slot3", deal}})},
                {"rarity_pool_deals_used", Value(list({"retired"}))},
                {"free_chest_purchased", Value(true)}};
    }

    GameShopDeals* shop = GameShopDeals::getInstance();
    int64_t now = kDayStart;
};

TEST_F(GameShopDealsTest, ALoadKeepsTheDealsForADayThenRedrawsThemAll) {
    // The last second of the day: 86,400 - 86,399 leaves 1 to the reset, and the saved deals must
    // survive.
    now = kDayStart + 86399;
    shop->load(savedDay());
    for (const char* slot : {"slot1", "slot2", "slot3"}) EXPECT_EQ(dealCard(slot), "retired") << slot;
    EXPECT_TRUE(shop->isFreeChestTaken());
    EXPECT_EQ(shop->getSecondsToReset(), 1);

    // At exactly 86,400 seconds the day is over, so the limit itself already belongs to the next
    // one.
    now = kDayStart + 86400;
    // Cleared first, so that the flag seen below can only have been raised by the load's redraw.
    save->setSavePending(false);
    shop->load(savedDay());
    for (const char* slot : {"slot1", "slot2", "slot3"}) EXPECT_NE(dealCard(slot), "retired") << slot;
    EXPECT_FALSE(shop->isFreeChestTaken());
    EXPECT_EQ(shop->getDealsStartTime(), now);
    EXPECT_TRUE(save->isSavePending());

    // Deals missing a slot are redrawn whatever the time.
    ValueMap partial = savedDay();
    partial["rarity_deals"].asValueMap().erase("slot3");
    // Only ten seconds into the day, so the missing slot is the sole reason for the redraw, and
    // the day starts over from here.
    now = kDayStart + 10;
    shop->load(partial);
    EXPECT_EQ(shop->getDeals().size(), 3u);
    EXPECT_EQ(shop->getDealsStartTime(), now);
}

TEST_F(GameShopDealsTest, TheHighestLevelCardShortOfCopiesTakesTheSecondSlot) {
    const struct {
        const char* name;
        int guardCopies;
        const char* expected;
    } cases[] = {
        {"equal levels: fewer copies missing first", 190, "guard"},
        {"the copies are there: the next one", 200, "archer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 3 takes 200 copies. The archer lacks 150 and the guard 10 or none, so the guard
        // wins the first row and drops out of the second. The sniper's 99 copies do not help it,
        // as level counts before copies.
        own("archer", 2, 50);
        own("guard", 2, c.guardCopies);
        own("sniper", 1, 99);
        // Drops the deal of the row before, which is needed for the size of one and the start time
        // of -1 below.
        shop->reset();
        shop->resetDeals("slot2");
        EXPECT_EQ(dealCard("slot2"), c.expected);
        EXPECT_EQ(shop->getDeals().size(), 1u) << "one slot drawn";
        EXPECT_EQ(shop->getDealsStartTime(), -1) << "a slot's draw starts no day";
    }
}

TEST_F(GameShopDealsTest, AnExhaustedPoolStartsAgainAndMaxedCardsAreRedrawn) {
    for (const char* name : {"archer", "guard", "sniper", "scout"}) own(name, 3, 0);
    shop->resetDeals("slot1");
    EXPECT_EQ(shop->getUsedCards().size(), 1u) << "every card maxed: the used list starts anew";
    EXPECT_FALSE(dealCard("slot1").empty()) << "a card at its last level is offered all the same";

    for (const char* name : {"archer", "guard", "sniper", "scout"}) own(name, 1, 0);
    auto deal = [](const char* card) { return Value(ValueMap{{"card", Value(card)}, {"purchased", Value(false)}}); };
    shop->load({{"deals_start_time", Value(GVUtils::formatDateTime(now))},
                {"rarity_deals", Value(ValueMap{{"slot1", deal("archer")}, {"slot2", deal("guard")}, {"slot3", deal("sniper")}})},
                {"rarity_pool_deals_used", Value(list({"archer", "guard", "sniper"}))},
                {"free_chest_purchased", Value(true)}});
    // The guard reaches its last level only after the deals are loaded, as happens when a player
    // upgrades a card that is on offer.
    own("guard", 3, 0);
    shop->refreshMaxedDeals();
    EXPECT_EQ(dealCard("slot1"), "archer");
    // The archer and sniper are already used and the guard is maxed, which leaves the scout of the
    // four in the pool, so no seed is needed.
    EXPECT_EQ(dealCard("slot2"), "scout") << "the one card neither maxed nor offered yet";
    EXPECT_EQ(dealCard("slot3"), "sniper");
    EXPECT_EQ(shop->getDealsStartTime(), now);
    // Replacing one card must not start a new day, or the free chest could be taken again.
    EXPECT_TRUE(shop->isFreeChestTaken());
}

TEST_F(GameShopDealsTest, SectionsSortByPositionWithTheirTitles) {
    // Sorted by name the sections would come out in exactly the opposite order, so only a sort by
    // position passes. Each title is "COMMON_" followed by the section's key.
    const auto& sections = shop->getSections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].at("title").asString(), "COMMON_offers") << "no position sorts as 0";
    EXPECT_EQ(sections[1].at("title").asString(), "COMMON_deals");
    EXPECT_EQ(sections[2].at("title").asString(), "COMMON_chests");
}

}  // namespace
}  // namespace rewards_test
