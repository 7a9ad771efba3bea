#pragma once

#include <string>

#include "engine/base/Value.h"

// The settings of the rewarded-ad balloon on the map and of the victory
// bonus: both files as read, and the roll chance and cooldown of each.
struct RewardedAdSettings {
    engine::ValueMap balloon;
    engine::ValueMap victory;
    int balloonRollChance = 0;
    int balloonCooldown = 0;
    int victoryRollChance = 0;
    int victoryCooldown = 0;

    RewardedAdSettings() = default;
    RewardedAdSettings(const engine::ValueMap& balloonSettings, const engine::ValueMap& victorySettings);
};

// The chests of "rewards_settings.plist" and the grants they and other
// reward lists make. Opening a chest or granting a list pays the player at
// once (currencies and card copies) and answers what was paid, for the
// reward screens. Saves nothing of its own. Main thread only.
class GameRewards {
public:
    // Made on first use, reading the three settings files; stamps the save
    // game's balloon timestamp when it was never set.
    static GameRewards* getInstance();

    // Takes the contents of "rewards_settings.plist" ("chests",
    // "chests_increment_level_default", the restore client's "offers").
    void setSettings(const engine::ValueMap& settings);
    const engine::ValueMap& getChests() const { return chests_; }
    int getChestLevelIncrement() const { return chestLevelIncrement_; }
    const RewardedAdSettings& getAdSettings() const { return adSettings_; }

    // Opens a chest of `type` at `tier` (below 1: the reward tier, and the
    // "cards" amounts then include the copies turned into coins). Answers
    // {"chest_type", "coins", "plutonium", "cards", "cardsGold"}, the last
    // four only when granted. A tier past the chest's list takes its last
    // tier; an unknown chest answers an empty map.
    engine::ValueMap openChest(const std::string& type, int tier);
    // Grants each entry ("coins", "plutonium", "energy", "chest", "card";
    // others are skipped). Answers the totals, "chest_type" of the last
    // chest and always "cards", "cardsGold" and "chests_rewards".
    engine::ValueMap grantRewards(const engine::ValueVector& rewards);
    // The number of unlocked worlds: the tier of tier-indexed amounts.
    int getRewardTier() const;
    // A plain value as an integer; {"min", "max"}: a draw between both ends;
    // {"amount"} otherwise.
    int rollAmount(const engine::Value& entry) const;

    // The "rewards" list of the offer in the settings' "offers" map (reward
    // records with "type", "amount", "card", "rarity"); empty when the
    // offer or its list is not there.
    engine::ValueVector getOfferRewards(const std::string& offerId) const;

private:
    GameRewards();

    engine::ValueMap settings_;
    engine::ValueMap chests_;
    int chestLevelIncrement_ = 1;
    RewardedAdSettings adSettings_;
};
