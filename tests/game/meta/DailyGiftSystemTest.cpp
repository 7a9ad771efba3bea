// Daily gifts on a pinned clock and time zone: the first offer, the unlock
// at the next local midnight, the speed-up price, the countdown, cooldowns,
// the refill of the pool and the slot section.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "RewardsFixture.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/MetaClock.h"

namespace rewards_test {
namespace {

// Central European time: the last Sunday of October has 25 hours.
const char* const kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

// The defaults fill only what the caller left out, so a test can pass weight 1 and keep it. The
// key is the exception: it overwrites one in the extra map.
ValueMap giftDefinition(const char* key, ValueMap extra) {
    extra["gift_key"] = key;
    if (!extra.count("time")) extra["time"] = 3600;
    if (!extra.count("weight")) extra["weight"] = 5;
    if (!extra.count("cooldown")) extra["cooldown"] = 2;
    return extra;
}

ValueMap boosterGift(const char* key, const char* type, ValueMap extra = {}) {
    extra["booster_type"] = type;
    return giftDefinition(key, extra);
}

// The two amounts belong to reward tiers; the first tier's 4 is what a fresh draw is expected to
// hand out.
ValueMap xpGift(const char* key, ValueMap extra = {}) {
    extra["xp_amount"] = ValueVector{Value(4), Value(6)};
    return giftDefinition(key, extra);
}

// Both prices are present at once, 30 for each hour left and a flat 25, and
// use_speedup_cost_by_hour picks between them. Tests that need the flat price only flip that flag.
ValueMap giftSettings(ValueVector gifts, int firstTimeCooldown = 3) {
    return {{"gifts", Value(gifts)},
            {"cooldown_first_time", Value(firstTimeCooldown)},
            {"use_speedup_cost_by_hour", Value(true)},
            {"speedup_cost_by_hour", Value(30)},
            {"speedup_cost", Value(25)},
            {"reward_multiplier", Value(ValueVector{Value(1.0f), Value(1.5f)})},
            {"unlock_stage", Value(3)}};
}

// Five definitions: two global boosters, a card-bound booster and two XP gifts.
ValueVector fiveGifts() {
    return {Value(boosterGift("hp", "booster_units_hp")), Value(boosterGift("power", "booster_power")),
            Value(boosterGift("tactic", "booster_tactics_cooldown")), Value(xpGift("xp")),
            Value(xpGift("xp_big"))};
}

// Runs each test on a clock and a time zone it controls. The gift system is a singleton and TZ
// belongs to the whole process, so whatever SetUp changes, TearDown has to put back for later
// tests.
class DailyGiftSystemTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        const char* zone = std::getenv("TZ");
        // The text is copied because the pointer from getenv may no longer hold after the setenv
        // below. The separate flag tells an unset TZ from an empty one, which mean different
        // things to the C library.
        savedZone = zone != nullptr ? zone : "";
        hadZone = zone != nullptr;
        setenv("TZ", kZone, 1);
        // setenv changes only the environment; tzset makes the C library read it. Both come before
        // the first call of local(), which depends on the zone.
        tzset();
        now = local(2026, 6, 10, 12, 0, 0);
        // The source reads the member at each call, so a test moves time simply by assigning to
        // now.
        MetaClock::setSource([this] { return now; });
    }
    void TearDown() override {
        gifts->setSettings({});
        // The source captured this fixture, so it is removed before the object is destroyed; a
        // later call would otherwise read a dead member.
        MetaClock::setSource(nullptr);
        if (hadZone) {
            setenv("TZ", savedZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        RewardsTest::TearDown();
    }
    // Turns a wall-clock time in the pinned zone into epoch seconds. Years count from 1900 and
    // months from 0 in std::tm, hence the two subtractions.
    static int64_t local(int year, int month, int day, int hour, int minute, int second) {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        // With -1 mktime works out by itself whether summer time applies. A fixed 0 would put the
        // June times an hour off.
        fields.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&fields));
    }
    // What the daily-gift screen does with a claimed gift.
    DailyGift claim(const DailyGift& claimed, bool boughtEarly = false) {
        // Cooldowns move on before the draw, so the new gift is chosen from the updated pool. The
        // argument is often a reference into the gift list itself, so after replaceGift it may
        // show the new gift; a test that needs the old one passes a copy.
        gifts->advanceCooldowns();
        DailyGift fresh = gifts->generateGift(true);
        gifts->registerGift(fresh);
        // Set before replaceGift, so the gift stored in the slot carries the mark as well as the
        // returned copy.
        fresh.previousGiftSpedUp = boughtEarly;
        gifts->replaceGift(claimed, fresh);
        return fresh;
    }
    // A set drops duplicates, so its size equals the number of slots only when the gifts on offer
    // all differ.
    std::set<std::string> keysOnOffer() {
        std::set<std::string> keys;
        for (const DailyGift& gift : gifts->getGifts()) keys.insert(gift.giftKey);
        return keys;
    }

    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    int64_t now = 0;
    std::string savedZone;
    bool hadZone = false;
};

TEST_F(DailyGiftSystemTest, AFreshInstallOffersThreeDifferentGiftsClaimableAtOnce) {
    gifts->setSettings(giftSettings(fiveGifts()));
    ASSERT_EQ(gifts->getGifts().size(), 3u);
    EXPECT_EQ(keysOnOffer().size(), 3u);
    EXPECT_FALSE(gifts->getHasSeenAllGifts());
    for (const DailyGift& gift : gifts->getGifts()) {
        // An unlock time of -1 marks a gift that can be claimed at once, without a wait for
        // midnight.
        EXPECT_EQ(gift.unlockTime, -1) << gift.giftKey;
        EXPECT_TRUE(gifts->isGiftUnlocked(gift)) << gift.giftKey;
        EXPECT_EQ(gift.cooldown, 3) << "the first-time cooldown: " << gift.giftKey;
        EXPECT_EQ(gift.countdownStart, now);
        // Three of five definitions are drawn, so either of these gifts may be absent; the checks
        // apply only when it came up.
        if (gift.giftKey == "tactic") { EXPECT_FALSE(gift.card.empty()); }
        if (gift.giftKey == "xp") { EXPECT_EQ(gift.xp, 4) << "copies of reward tier 1"; }
    }
    EXPECT_TRUE(gifts->isAnyGiftUnlocked());
}

TEST_F(DailyGiftSystemTest, AReplacementUnlocksAtTheNextLocalMidnight) {
    gifts->setSettings(giftSettings(fiveGifts()));
    // In the third case 00:30 plus 23.5 hours is midnight of June 12, so a claim just after
    // midnight waits nearly a full day.
    const struct {
        int64_t claimedAt;
        int64_t unlocks;
    } cases[] = {
        {local(2026, 6, 10, 23, 0, 0), local(2026, 6, 11, 0, 0, 0)},
        {local(2026, 6, 10, 23, 59, 0), local(2026, 6, 11, 0, 0, 0)},
        {local(2026, 6, 11, 0, 30, 0), local(2026, 6, 11, 0, 30, 0) + 23 * 3600 + 1800},
        // The 25-hour day: tomorrow's midnight, not today's.
        {local(2026, 10, 25, 0, 30, 0), local(2026, 10, 26, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        now = c.claimedAt;
        const DailyGift fresh = claim(gifts->getGifts()[0]);
        EXPECT_EQ(fresh.unlockTime, c.unlocks) << c.claimedAt;
        EXPECT_EQ(gifts->getGifts()[0].unlockTime, c.unlocks);
        EXPECT_FALSE(gifts->isGiftUnlocked(fresh));
    }
    // Guards the zone itself: 24.5 hours between these two times proves that the clock change is
    // in force. In a zone without it the gap would be 23.5 hours and the last case would test
    // nothing special.
    EXPECT_EQ(local(2026, 10, 26, 0, 0, 0) - local(2026, 10, 25, 0, 30, 0), 24 * 3600 + 1800);
}

TEST_F(DailyGiftSystemTest, SpeedingUpCostsByTheHourLeftAndNotTwiceInARow) {
    gifts->setSettings(giftSettings(fiveGifts()));
    const int64_t midnight = local(2026, 6, 11, 0, 0, 0);
    // At 30 an hour, 7200 seconds are two hours and cost 60, and 600 seconds are a sixth of an
    // hour and cost 5. One second works out at about 0.008, yet the price is still 1, not 0.
    const struct {
        int64_t before;
        int price;
    } cases[] = {{7200, 60}, {600, 5}, {1, 1}};
    for (const auto& c : cases) {
        now = midnight - c.before;
        EXPECT_EQ(gifts->getSpeedupCost(), c.price) << c.before;
    }
    ValueMap flat = giftSettings(fiveGifts());
    flat["use_speedup_cost_by_hour"] = false;
    gifts->setSettings(flat);
    // The clock still stands one second before midnight from the last case, where the hourly price
    // was 1, so 25 can only come from the flat setting.
    EXPECT_EQ(gifts->getSpeedupCost(), 25);

    // The gift that follows an early purchase cannot be sped up. The next claim passes no such
    // mark, so the block lasts for one gift only.
    const DailyGift bought = claim(gifts->getGifts()[1], true);
    EXPECT_FALSE(gifts->canSpeedUp(bought));
    EXPECT_TRUE(gifts->canSpeedUp(claim(bought)));
}

TEST_F(DailyGiftSystemTest, TheCountdownShowsTheTimeToTheResetInTwoUnits) {
    gifts->setSettings(giftSettings(fiveGifts()));
    const int64_t midnight = local(2026, 6, 11, 0, 0, 0);
    // Units that are zero are left out: 3600 seconds read "1h", not "1h 0m".
    const struct {
        int64_t before;
        bool upper;
        const char* text;
    } cases[] = {{3600, false, "1h"}, {61, false, "1m 1s"}, {61, true, "1M 1S"}, {59, false, "59s"},
                 {5 * 3600 + 20 * 60, true, "5H 20M"}};
    for (const auto& c : cases) {
        now = midnight - c.before;
        EXPECT_EQ(gifts->getResetCountdownText(c.upper), c.text) << c.before;
    }
    // One day, one hour and one minute: the third unit is cut off, not rounded in.
    EXPECT_EQ(DailyGiftSystem::formatCountdown(86400 + 3600 + 60, false), "1d 1h");
    // Half an hour into the 25-hour day, the reset is more than a day away.
    now = local(2026, 10, 25, 0, 30, 0);
    // The time left is 24 hours 30 minutes. The unit after days is hours, which is zero here, so
    // only "1d" remains; the 30 minutes do not move up to fill the place.
    EXPECT_EQ(gifts->getResetCountdownText(false), "1d");
}

TEST_F(DailyGiftSystemTest, ASharedCooldownHoldsAKeyBackWhileItsGiftIsOnOffer) {
    gifts->setSettings(giftSettings({Value(boosterGift("hp", "booster_units_hp", {{"shared_cooldown", Value(list({"power"}))}})),
                                     Value(boosterGift("power", "booster_power")), Value(xpGift("xp"))},
                                    1));
    DailyGift hp;
    for (const DailyGift& gift : gifts->getGifts()) {
        if (gift.giftKey == "hp") hp = gift;
    }
    ASSERT_EQ(hp.giftKey, "hp");
    // Writes through the live list so that "hp" fills the three slots. "power" is then not on
    // offer itself, and only the cooldown it shares with "hp" can keep it out of the draw.
    for (DailyGift& gift : gifts->getGifts()) gift = hp;
    // One draw could give "xp" by chance, hence ten. The cooldowns advance each time as well, to
    // show that the hold does not run out while "hp" stays on offer. The drawn gifts are not put
    // in a slot.
    for (int draw = 0; draw < 10; ++draw) {
        gifts->advanceCooldowns();
        EXPECT_EQ(gifts->generateGift(false).giftKey, "xp") << draw;
    }
}

TEST_F(DailyGiftSystemTest, TheFirstRefillMarksThePoolSeenAndLaterGiftsUseTheirOwnCooldown) {
    ValueVector four;
    for (const char* key : {"a", "b", "c", "d"}) {
        four.emplace_back(boosterGift(key, (std::string("booster_") + key).c_str(), {{"weight", Value(1)}, {"cooldown", Value(2)}}));
    }
    // Four definitions for three slots leave exactly one undrawn. The first-time cooldown of 0
    // differs from the definitions' own 2, so a gift's cooldown tells which rule produced it.
    gifts->setSettings(giftSettings(four, 0));
    std::set<std::string> offered = keysOnOffer();
    ASSERT_EQ(offered.size(), 3u);

    // A definition of weight 1 comes once before the refill: the fourth one.
    const DailyGift fourth = claim(gifts->getGifts()[0]);
    EXPECT_EQ(offered.count(fourth.giftKey), 0u) << fourth.giftKey;
    EXPECT_FALSE(gifts->getHasSeenAllGifts());
    EXPECT_EQ(fourth.cooldown, 0);

    // The fourth definition is used up by now, so this claim forces the refill. From here on the
    // cooldown is 2, the definition's own.
    const DailyGift afterRefill = claim(gifts->getGifts()[1]);
    EXPECT_TRUE(gifts->getHasSeenAllGifts());
    EXPECT_FALSE(afterRefill.giftKey.empty());
    EXPECT_EQ(afterRefill.cooldown, 2);
}

TEST_F(DailyGiftSystemTest, ThePoolStopsRefillingWhenNoCardCanTakeAGift) {
    // At level 3 these cards have reached their last level, which leaves an XP gift without a card
    // to go to.
    for (const char* name : {"archer", "guard", "sniper", "scout", "marc"}) own(name, 3, 0);
    const struct {
        const char* name;
        ValueVector definitions;
        const char* offered;
    } cases[] = {
        {"copies only", {Value(xpGift("xp"))}, ""},
        {"copies and a global booster", {Value(xpGift("xp")), Value(boosterGift("power", "booster_power", {{"weight", Value(1)}}))},
         "power"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gifts->setSettings(giftSettings(c.definitions));
        ASSERT_EQ(gifts->getGifts().size(), 3u);
        // Slots are kept even when nothing can be offered: they hold a gift with an empty key.
        // With one usable definition the same key fills them all, although its weight is 1.
        for (const DailyGift& gift : gifts->getGifts()) EXPECT_EQ(gift.giftKey, c.offered);
        // A copy, because the claim replaces the gift in this slot and the old key is compared
        // afterwards.
        const DailyGift before = gifts->getGifts()[0];
        claim(before);
        EXPECT_EQ(gifts->getGifts()[0].giftKey, before.giftKey);
    }
}

TEST_F(DailyGiftSystemTest, AnXpGiftMovesOffACardThatReachedItsLastLevel) {
    gifts->setSettings(giftSettings({Value(xpGift("xp")), Value(boosterGift("power", "booster_power"))}));
    DailyGift& gift = gifts->getGifts()[0];
    // Resetting the slot first removes whatever the draw left in it, so the gift is known to be an
    // XP gift for "archer".
    gift = DailyGift();
    gift.giftKey = "xp";
    gift.xp = 4;
    gift.card = "archer";
    own("archer", 3, 0);
    gifts->refreshXpGifts();
    EXPECT_NE(gifts->getGifts()[0].card, "archer");
    EXPECT_FALSE(gifts->getGifts()[0].card.empty());

    for (const char* name : {"guard", "sniper", "scout", "marc"}) own(name, 3, 0);
    gifts->refreshXpGifts();
    // With no card left the slot cannot keep its XP gift, and the draw falls to the only other
    // definition.
    EXPECT_EQ(gifts->getGifts()[0].giftKey, "power") << "no card left: a new gift, claimable at once";
    EXPECT_EQ(gifts->getGifts()[0].unlockTime, -1);
}

TEST_F(DailyGiftSystemTest, TheSectionRestoresTheDrawIncludingItsTimes) {
    gifts->setSettings(giftSettings(fiveGifts()));
    now = local(2026, 6, 10, 21, 15, 0);
    claim(gifts->getGifts()[2], true);
    DailyGift& far = gifts->getGifts()[1];
    // 2 to the power of 32 is 4294967296, beyond the signed 32-bit limit of 2147483647. Cut to 32
    // bits it would become 0, so the value survives only if the section keeps it whole.
    far.unlockTime = int64_t{1} << 32;  // past 2038
    far.rewardMultiplierIndex = 1;
    gifts->getGifts()[0].firstTimeGift = !gifts->getGifts()[0].firstTimeGift;
    // Copies, taken before the settings are applied again, because that call draws new gifts over
    // the old ones.
    const std::vector<DailyGift> before = gifts->getGifts();
    const ValueMap section = gifts->save();
    const bool seen = gifts->getHasSeenAllGifts();
    const ValueMap bookkeeping = gifts->getRecentlyClaimedGifts();

    // The later clock gives the fresh draw another countdown start, so a match after loading must
    // come from the section.
    now += 5000;
    gifts->setSettings(giftSettings(fiveGifts()));
    // Taken between the new draw and the load: the only moment to note the values that loading is
    // expected to leave alone.
    const std::vector<DailyGift> drawn = gifts->getGifts();
    gifts->load(section);
    ASSERT_EQ(gifts->getGifts().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const DailyGift& a = before[i];
        const DailyGift& b = gifts->getGifts()[i];
        SCOPED_TRACE(a.giftKey);
        EXPECT_EQ(b.giftKey, a.giftKey);
        EXPECT_EQ(b.booster, a.booster);
        EXPECT_EQ(b.card, a.card);
        EXPECT_EQ(b.xp, a.xp);
        EXPECT_EQ(b.time, a.time);
        EXPECT_EQ(b.description, a.description);
        EXPECT_EQ(b.cooldown, a.cooldown);
        EXPECT_EQ(b.sharedCooldown, a.sharedCooldown);
        EXPECT_EQ(b.previousGiftSpedUp, a.previousGiftSpedUp);
        EXPECT_EQ(b.unlockTime, a.unlockTime);
        EXPECT_EQ(b.countdownStart, a.countdownStart) << "reminders count from the saved draw";
        EXPECT_EQ(b.countdownLength, a.countdownLength);
        // Written, but not read back: the fresh draw's values stay.
        ASSERT_EQ(section.at("gifts").asValueVector().at(i).asValueMap().at("reward_multiplier_index").asInt(),
                  a.rewardMultiplierIndex);
        EXPECT_EQ(b.rewardMultiplierIndex, drawn.at(i).rewardMultiplierIndex);
        EXPECT_EQ(b.firstTimeGift, drawn.at(i).firstTimeGift);
    }
    // Together with the next check this keeps the loop honest: the changed values must really
    // differ from the drawn ones, or "not read back" would hold by accident.
    EXPECT_NE(gifts->getGifts()[1].rewardMultiplierIndex, 1);
    EXPECT_NE(gifts->getGifts()[0].firstTimeGift, before[0].firstTimeGift);
    EXPECT_EQ(gifts->getHasSeenAllGifts(), seen);
    // Checks one direction only: saved entries must be back, while an extra entry would go
    // unnoticed.
    for (const auto& [key, entry] : bookkeeping) EXPECT_EQ(gifts->getRecentlyClaimedGifts().at(key), entry) << key;
    EXPECT_FALSE(gifts->isMultiplierPeriodOver()) << "the period started with the first settings";
}

// Saves before the exact seconds kept the unlock time in 32 bits, which a
// plist reads back signed.
TEST_F(DailyGiftSystemTest, TheSavedUnlockSecondReadsBackInEveryFormItWasWritten) {
    // Cut to a signed 32-bit int, 4000000000 becomes 4000000000 - 4294967296 = -294967296, and
    // loading must add the 2^32 back. The -1 is negative too but has to stay the mark for "at
    // once". A double holds whole seconds exactly, so the last form needs no repair.
    const struct {
        const char* name;
        Value saved;
        int64_t unlockTime;
        bool unlocked;
    } cases[] = {
        {"at once", Value(-1), -1, true},
        {"past, 32 bits", Value(1700000000), 1700000000, true},
        {"after 2038, 32 bits", Value(static_cast<int>(static_cast<uint32_t>(4000000000u))), 4000000000, false},
        {"after 2038, exact", Value(4000000000.0), 4000000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new draw each round, so no unlock time from the previous case is left in the slot.
        gifts->setSettings(giftSettings(fiveGifts()));
        gifts->load({{"gifts", Value(ValueVector{Value(ValueMap{{"unlocked_time", c.saved}})})}});
        EXPECT_EQ(gifts->getGifts()[0].unlockTime, c.unlockTime);
        EXPECT_EQ(gifts->isGiftUnlocked(gifts->getGifts()[0]), c.unlocked);
    }
}

TEST_F(DailyGiftSystemTest, TheRewardMultiplierIsClampedAndOneWithoutAList) {
    gifts->setSettings(giftSettings(fiveGifts()));
    DailyGift gift;
    const struct {
        int index;
        float factor;
    } cases[] = {{0, 1.0f}, {1, 1.5f}, {7, 1.5f}};
    // The list has two entries, so index 7 falls back to the last one, 1.5.
    for (const auto& c : cases) {
        gift.rewardMultiplierIndex = c.index;
        EXPECT_FLOAT_EQ(gifts->getRewardMultiplier(gift), c.factor) << c.index;
    }
    ValueMap without = giftSettings(fiveGifts());
    without["reward_multiplier"] = ValueVector();
    gifts->setSettings(without);
    // The gift still has index 7 from the last case; an empty list must give 1 without being
    // indexed.
    EXPECT_FLOAT_EQ(gifts->getRewardMultiplier(gift), 1.0f);

    EXPECT_FALSE(gifts->isMultiplierPeriodOver());
    // Exactly one day after the settings were applied the period counts as over; the reset then
    // starts a new one at the current time.
    now += 86400;
    EXPECT_TRUE(gifts->isMultiplierPeriodOver());
    gifts->resetRewardMultipliers();
    EXPECT_FALSE(gifts->isMultiplierPeriodOver());
}

}  // namespace
}  // namespace rewards_test
