#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

// One gift on offer: a timed booster (global, or bound to the card or hero in
// `card`) or `xp` copies of `card`.
struct DailyGift {
    std::string booster;
    int xp = 0;
    std::string card;
    int time = 0;
    std::string description;
    int64_t countdownStart = 0;
    int countdownLength = 0;
    bool firstTimeGift = false;
    int rewardMultiplierIndex = 0;
    // When the gift may be claimed without paying; -1 means at once.
    int64_t unlockTime = -1;
    // The gift this one replaced was claimed by paying.
    bool previousGiftSpedUp = false;
    int baseCooldown = 0;
    // The cooldown that registering this gift sets.
    int cooldown = 0;
    int weight = 0;
    std::string giftKey;
    engine::ValueVector sharedCooldown;
};

// The three gifts of the daily-gift screen; slot section "daily_gifts_new".
// A claimed gift is replaced by a newly drawn one that unlocks at the next
// local midnight. Draws are weighted, and a gift offered comes back only
// after its cooldown, counted in draws. Main thread only.
class DailyGiftSystem {
public:
    static DailyGiftSystem* getInstance();

    // Takes "daily_gift_settings.plist", as at launch before a slot is
    // loaded: the bookkeeping starts anew and three gifts claimable at once
    // are drawn.
    void setSettings(const engine::ValueMap& settings);
    const engine::ValueMap& getSettings() const { return settings_; }
    int getUnlockStage() const;
    engine::ValueMap getBoosterGiftsKeys() const;

    std::vector<DailyGift>& getGifts() { return gifts_; }
    const engine::ValueMap& getRecentlyClaimedGifts() const { return recentlyClaimedGifts_; }
    bool getHasSeenAllGifts() const { return hasSeenAllGifts_; }

    bool isGiftUnlocked(const DailyGift& gift) const;
    bool isAnyGiftUnlocked() const;
    bool canSpeedUp(const DailyGift& gift) const { return !gift.previousGiftSpedUp; }
    // Plutonium to claim a locked gift now.
    int getSpeedupCost();

    // The next daily reset: tomorrow's local midnight when first asked, kept
    // until it has passed.
    int64_t getResetTime();
    // Tomorrow's local midnight by the calendar, seen from `now`.
    static int64_t getNextResetTime(int64_t now);
    // The time left to the daily reset in at most two units ("5h 3m", "0s").
    std::string getResetCountdownText(bool upperCase);
    static std::string formatCountdown(int64_t seconds, bool upperCase);

    float getRewardMultiplier(const DailyGift& gift) const;
    bool isMultiplierPeriodOver() const;
    void resetRewardMultipliers();

    // One cooldown step, run before every draw.
    void advanceCooldowns();
    // Draws a gift; with `withUnlockTime` it unlocks at the daily reset, else
    // at once. When no definition can yield a gift even after a refill of the
    // pool, a global booster is offered; without one the gift is empty (no
    // `giftKey`), and the slot it was meant for stays as it is.
    DailyGift generateGift(bool withUnlockTime);
    // Records an offered gift in the bookkeeping.
    void registerGift(const DailyGift& gift);
    // Overwrites the first gift with `oldGift`'s booster, card and copies.
    void replaceGift(const DailyGift& oldGift, const DailyGift& newGift);
    // Moves XP gifts off cards that reached their last level.
    void refreshXpGifts();

    engine::ValueMap save() const;
    void load(const engine::ValueMap& section);
    void reset();

private:
    DailyGiftSystem();
    // The definition's gift as drawn now; false when no card qualifies.
    bool makeCandidate(const engine::ValueMap& definition, DailyGift& gift);
    // A global booster gift for a pool that can yield nothing else.
    DailyGift fallbackGift();
    // Refills the pool after a draw found nothing; false when no recorded gift
    // can yield one, however many cooldown steps pass.
    bool refillPool();
    bool canYield(const std::string& type) const;
    // The gift on offer whose key, or shared cooldown, holds `key` back.
    const DailyGift* offerHolding(const std::string& key) const;
    void drawFirstGifts();
    const engine::ValueVector& definitions() const;

    std::vector<DailyGift> gifts_;
    engine::ValueMap recentlyClaimedGifts_;
    bool hasSeenAllGifts_ = false;
    engine::ValueMap settings_;
    std::vector<float> rewardMultipliers_;
    int64_t multiplierPeriod_ = 86400;
    int64_t multiplierStartTime_ = 0;
    int64_t nextResetTime_ = -1;
};
