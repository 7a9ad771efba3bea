#pragma once

#include <string>

#include "engine/base/Value.h"

// The reward tables of "rewards_settings.plist": what chests, offers and
// prizes grant.
class GameRewards {
public:
    // Made on first use, reading the settings file.
    static GameRewards* getInstance();

    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    // The "rewards" list of the offer in the settings' "offers" map (reward
    // records with "type", "amount", "card", "rarity"); empty when the
    // offer or its list is not there.
    engine::ValueVector getOfferRewards(const std::string& offerId) const;

private:
    GameRewards();
    engine::ValueMap settings_;
};
