// Coins, plutonium, energy and experience: clamping, events, saving, the
// player's levels and the XP rewards.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "MetaEventLog.h"
#include "SaveTestSupport.h"
#include "engine/base/Value.h"
#include "game/meta/GameCurrencies.h"
#include "game/save/GVSaveFiles.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Puts the content under the "reward" key, the shape of one entry in the "xp_rewards" list.
ValueMap reward(ValueMap content) { return ValueMap{{"reward", Value(std::move(content))}}; }

// Small round numbers that the tests calculate with: a cap of 10 energy, 60 seconds per point,
// three XP thresholds that make four levels, and one reward for each 1000 XP. The four rewards
// cover one without a card, two cards blocked until the claim and one card that isn't blocked.
ValueMap settings() {
    return ValueMap{
        {"currency",
         Value(ValueMap{{"max_energy", Value(10)},
                        {"energy_seconds_update", Value(60)},
                        {"levels_xp", Value(ValueVector{Value(100), Value(250), Value(500)})},
                        {"analytics_no_more_energy", Value(5)}})},
        {"xp_rewards_reward_threshold", Value(1000)},
        {"xp_rewards",
         Value(ValueVector{Value(reward({{"coins", Value(10)}})),
                           Value(reward({{"card", Value("tower_a")}, {"blocked_until_claim", Value(true)}})),
                           Value(reward({{"card", Value("tower_b")}, {"blocked_until_claim", Value(true)}})),
                           Value(reward({{"card", Value("tower_c")}}))})},
    };
}

class GameCurrenciesTest : public test::SaveTest {
protected:
    void SetUp() override {
        test::SaveTest::SetUp();
        currencies->setSettings(settings());
        // Tests start with a full meter and 30 coins. The save flag is cleared after the load, so
        // a pending save seen in a test was requested by the test's own calls.
        currencies->load(ValueMap{{"energy", Value(10)}, {"coins", Value(30)}});
        save->setSavePending(false);
    }

    GameCurrencies* currencies = GameCurrencies::getInstance();
};

// Taking 50 from 30 coins stops at 0 instead of going to -20. Taking plutonium from an empty
// balance changes nothing, yet its event is still sent, which differs from how energy behaves.
TEST_F(GameCurrenciesTest, AddsClampAtZeroAndAnnounceEachCurrency) {
    MetaEventLog log({"on_coins_change", "on_plutonium_change", "on_xp_change"});
    currencies->addCoins(-50);
    currencies->addPlutonium(-1, "shop");
    currencies->addXp(120);
    EXPECT_EQ(currencies->getCoins(), 0);
    EXPECT_EQ(currencies->getPlutonium(), 0);
    EXPECT_EQ(currencies->getXp(), 120);
    EXPECT_EQ(log.events, (std::vector<std::string>{"on_coins_change", "on_plutonium_change", "on_xp_change"}));
    EXPECT_TRUE(save->isSavePending());
}

TEST_F(GameCurrenciesTest, EnergyThatDoesNotChangeIsNeitherAnnouncedNorSaved) {
    MetaEventLog log({"vl_event_energy_change", "vl_event_energy_spent"});
    currencies->addEnergy(0);
    // The sum would be 13, but the cap of 10 leaves the value as it was, so this counts as no
    // change just like adding 0.
    currencies->addEnergy(3);  // already full
    EXPECT_EQ(currencies->getEnergy(), 10);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(save->isSavePending());
    // An epoch of 0 shows that no save was written at once either, beyond none being pending.
    EXPECT_EQ(save->getLastSaveEpoch(), 0);
}

TEST_F(GameCurrenciesTest, SpendingFromAFullMeterStampsTheTimeAndSavesAtOnce) {
    MetaEventLog log({"vl_event_energy_change", "vl_event_energy_spent"});
    // The clock is read before and after the spending, and the stamp must lie between the two
    // readings. Comparing with a single reading would fail whenever a second passes in between.
    const int64_t before = std::time(nullptr);
    currencies->addEnergy(-1);
    const int64_t stamp = currencies->getEnergyLastUpdate();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, static_cast<int64_t>(std::time(nullptr)));
    // Both events carry the signed change, and the general one comes before the one for spending.
    EXPECT_EQ(log.events, (std::vector<std::string>{"vl_event_energy_change:-1", "vl_event_energy_spent:-1"}));
    EXPECT_GT(save->getLastSaveEpoch(), 0);
    // Reading the slot file shows what reached the disk, not just what is in memory. It holds the
    // new stamp, so the stamp must be set before the save is written.
    const ValueMap written = GVSaveFiles::readSlotFile(1).at("currencies").asValueMap();
    EXPECT_EQ(written.at("energy").asInt(), 9);
    EXPECT_EQ(static_cast<int64_t>(written.at("energy_last_update").asDouble()), stamp);

    // Below the cap the stamp stays; a refill past the cap stops at it.
    currencies->load(ValueMap{{"energy", Value(9)}, {"energy_last_update", Value(12345)}});
    // The meter was already below the cap and goes from 9 to 7. Refilling is under way since the
    // old stamp, and a new one here would throw away the time already waited.
    currencies->addEnergy(-2);
    EXPECT_EQ(currencies->getEnergyLastUpdate(), 12345);
    // 7 + 50 would be 57; the meter stops at 10 and there is nothing left to wait for.
    currencies->addEnergy(50);
    EXPECT_EQ(currencies->getEnergy(), 10);
    EXPECT_EQ(currencies->getSecondsToFullEnergy(), 0);
    // From the full 10 down to 6: four points are missing at 60 seconds each, so 240 seconds
    // remain.
    currencies->addEnergy(-4);
    EXPECT_EQ(currencies->getSecondsToFullEnergy(), 4 * 60);
}

// A threshold belongs to the level it opens: 100 XP is level 2, and 499 is still level 3, between
// 250 and 500. From 500 on there is no further threshold, so the level stays 4 and both bounds
// read 500.
TEST_F(GameCurrenciesTest, LevelInfoFollowsTheThresholds) {
    struct Case {
        int xp;
        int lvl;
        int lvlXp;
        int lvlXpNext;
    };
    const Case cases[] = {
        {0, 1, 0, 100}, {100, 2, 100, 250}, {499, 3, 250, 500}, {500, 4, 500, 500}, {10000, 4, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        currencies->load(ValueMap{{"xp", Value(c.xp)}});
        EXPECT_EQ(currencies->getLevelInfo(), (ValueMap{{"lvl", Value(c.lvl)},
                                                        {"lvlXp", Value(c.lvlXp)},
                                                        {"lvlXpNext", Value(c.lvlXpNext)}}));
    }
}

TEST_F(GameCurrenciesTest, RewardsReachedAreClaimedAndStopBlockingTheirCard) {
    // At 1000 XP per reward, 2500 reaches the first two. The second one holds tower_a; the third,
    // with tower_b, would need 3000.
    currencies->load(ValueMap{{"xp", Value(2500)}});
    // Having enough XP doesn't lift the block. The card stays blocked until its reward is claimed.
    EXPECT_TRUE(currencies->isCardBlockedUntilClaim("tower_a"));
    EXPECT_FALSE(currencies->isCardBlockedUntilClaim("tower_c"));  // not marked as blocking
    currencies->claimReachedXpRewards();
    EXPECT_EQ(currencies->getClaimedXpRewards(), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(currencies->isCardBlockedUntilClaim("tower_a"));
    EXPECT_TRUE(currencies->isCardBlockedUntilClaim("tower_b"));
}

TEST_F(GameCurrenciesTest, LoadPadsTheClaimedFlagsAndCutsEnergyToTheCap) {
    currencies->load(ValueMap{{"energy", Value(40)},
                              {"energy_last_update", Value(1700000000.0f)},
                              {"xp_rewards", Value(ValueVector{Value(true), Value(true)})}});
    // The slot holds two flags and the settings list four rewards. The missing flags are filled in
    // as unclaimed, so the list can be indexed by reward.
    EXPECT_EQ(currencies->getClaimedXpRewards(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(currencies->getEnergy(), 10);
    // A stamp stored as a float still loads, to its whole seconds.
    EXPECT_EQ(currencies->getEnergyLastUpdate(), static_cast<int64_t>(1700000000.0f));
}

// A key that is absent reads as 0, not as the 10 that SetUp had loaded and not as a full meter. In
// the "spent" case the stamp lies far back, yet the energy stays 0, so load() itself credits
// nothing for the time passed.
TEST_F(GameCurrenciesTest, MissingEnergyKeysLoadAsZero) {
    const struct {
        const char* name;
        ValueMap section;
        int energy;
        int64_t stamp;
    } cases[] = {
        {"older slot", ValueMap{{"coins", Value(30)}}, 0, 0},
        {"spent", ValueMap{{"energy", Value(0)}, {"energy_last_update", Value(1700000000.0)}}, 0, 1700000000},
        {"over the cap", ValueMap{{"energy", Value(40)}, {"energy_last_update", Value(1700000000.0)}}, 10,
         1700000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        currencies->load(c.section);
        EXPECT_EQ(currencies->getEnergy(), c.energy);
        EXPECT_EQ(currencies->getEnergyLastUpdate(), c.stamp);
    }
}

TEST_F(GameCurrenciesTest, ANewGameFillsTheEnergyAndEmptiesTheRest) {
    currencies->load(ValueMap{{"energy", Value(4)}, {"xp", Value(9)}, {"plutonium", Value(3)},
                              {"xp_rewards", Value(ValueVector{Value(true)})}});
    MetaEventLog log({"on_coins_change", "on_plutonium_change", "on_xp_change", "vl_event_energy_change"});
    // Energy goes from 4 to the cap of 10, hence the event's argument of 6. The other balances
    // drop to 0, and the claimed flags are rebuilt as four unclaimed ones.
    currencies->reset();
    EXPECT_EQ(log.events, (std::vector<std::string>{"on_coins_change", "on_plutonium_change", "on_xp_change",
                                                    "vl_event_energy_change:6"}));
    EXPECT_EQ(currencies->getEnergy(), 10);
    EXPECT_EQ(currencies->getCoins() + currencies->getPlutonium() + currencies->getXp(), 0);
    EXPECT_EQ(currencies->getClaimedXpRewards(), (std::vector<bool>(4, false)));
}

TEST_F(GameCurrenciesTest, ShownPlutoniumIsTakenOnce) {
    currencies->addPlutonium(12);
    currencies->rememberShownPlutonium();
    // This raises the balance to 17 after the value was remembered. The take below must return the
    // remembered 12 and not the current balance.
    currencies->addPlutonium(5);
    EXPECT_EQ(currencies->takeShownPlutonium(), 12);
    // Taking the value also forgets it, and -1 stands for nothing remembered. A 0 could not do
    // that, because it is a possible balance.
    EXPECT_EQ(currencies->takeShownPlutonium(), -1);
}

}  // namespace
