#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

// Coins, plutonium, the energy meter and the experience total with its
// player levels and rewards. Every reward, price and stage result goes
// through the add operations, which clamp instead of failing. Its slot
// section is "currencies". Main thread only.
class GameCurrencies {
public:
    static GameCurrencies* getInstance();

    // Takes "metagame_settings.plist": its "currency" map, "xp_rewards" and
    // "xp_rewards_reward_threshold". The player's state is left alone,
    // except that there is one claimed flag for each reward at least.
    void setSettings(const engine::ValueMap& settings);

    int getCoins() const { return coins_; }
    int getPlutonium() const { return plutonium_; }
    int getXp() const { return xp_; }
    int getEnergy() const { return energy_; }
    int getMaxEnergy() const;
    // When energy last fell below the cap, in seconds since the epoch.
    int64_t getEnergyLastUpdate() const { return energyLastUpdate_; }

    // Each clamps its total at 0, announces it ("on_coins_change",
    // "on_plutonium_change", "on_xp_change") and marks the save pending.
    // The source says why plutonium changed (empty: nothing to report).
    void addCoins(int delta);
    void addPlutonium(int delta, const std::string& source = "");
    void addXp(int delta);
    // Keeps energy between 0 and the cap. A change is announced
    // ("vl_event_energy_change", and "vl_event_energy_spent" when it fell)
    // and saved at once; an add that changes nothing does neither.
    void addEnergy(int delta);
    // (cap - energy) × "energy_seconds_update".
    int getSecondsToFullEnergy() const;

    // {"lvl", "lvlXp", "lvlXpNext"}: the player's level from "levels_xp",
    // the threshold it began at and the one of the next level (at the top
    // level, the last threshold again).
    engine::ValueMap getLevelInfo() const;
    // Claims every reward the experience has reached: reward i at the
    // threshold × (i + 1).
    void claimReachedXpRewards();
    const std::vector<bool>& getClaimedXpRewards() const { return claimed_; }
    // Whether an unclaimed reward granting the card holds it back.
    bool isCardBlockedUntilClaim(const std::string& card) const;

    // The plutonium the currencies bar shows when it is built next.
    void rememberShownPlutonium() { shownPlutonium_ = plutonium_; }
    // The amount remembered, or -1; forgets it.
    int takeShownPlutonium();

    // --- The slot section ---
    engine::ValueMap save() const;
    void load(const engine::ValueMap& section);
    // A new game: full energy, nothing else, no reward claimed.
    void reset();

private:
    GameCurrencies();
    const engine::ValueVector& xpRewards() const;
    void padClaimedFlags();

    engine::ValueMap settings_;
    engine::ValueMap currency_;
    int energy_ = 0;
    int64_t energyLastUpdate_ = 0;
    int coins_ = 0;
    int plutonium_ = 0;
    int xp_ = 0;
    std::vector<bool> claimed_;
    int shownPlutonium_ = -1;
};
