#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

// The shop's daily card deals; slot section "shop". Each deal slot offers one
// card of the pool "all", chosen by the slot's rule. The deals last a day
// from the last full redraw; the first slot load after that redraws them all
// and makes the day's free chest available again. Main thread only.
class GameShopDeals {
public:
    static GameShopDeals* getInstance();

    // Takes "shop_settings.plist" ("UI_ITEMS", "deals_pools_card_rarity",
    // "deals_tiers_card_rarity_amount", "smart_deals"); draws nothing.
    void setSettings(const engine::ValueMap& settings);
    // The shop sections, each with its "title" text key, by "position".
    const std::vector<engine::ValueMap>& getSections() const { return sections_; }
    const engine::ValueMap& getCardPools() const { return cardPools_; }
    const engine::ValueMap& getTierAmounts() const { return tierAmounts_; }

    // Draws the slot `slot` again, or every slot when it is empty; a full
    // redraw starts a new day and makes the free chest available again.
    void resetDeals(const std::string& slot);
    // Draws again every slot whose card reached its last level.
    void refreshMaxedDeals();
    // Slot key to {"card", "purchased"}.
    const engine::ValueMap& getDeals() const { return deals_; }
    const engine::ValueVector& getUsedCards() const { return usedCards_; }
    bool isFreeChestTaken() const { return freeChestTaken_; }
    // Seconds to the end of the deals' day; negative when overdue.
    int64_t getSecondsToReset() const;
    int64_t getDealsStartTime() const { return dealsStartTime_; }

    engine::ValueMap save() const;
    // Restores the deals; redraws them all when their day is over or a slot
    // is missing.
    void load(const engine::ValueMap& section);
    void reset();

private:
    GameShopDeals() = default;
    std::string drawCard(int dealType);

    std::vector<engine::ValueMap> sections_;
    engine::ValueMap cardPools_;
    engine::ValueMap tierAmounts_;
    engine::ValueVector dealSlots_;
    engine::ValueMap deals_;
    engine::ValueVector usedCards_;
    bool freeChestTaken_ = false;
    int64_t dealsStartTime_ = -1;
    int64_t dealPeriod_ = 86400;
};
