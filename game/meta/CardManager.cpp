#include "game/meta/CardManager.h"

#include "engine/base/Log.h"

CardManager* CardManager::getInstance() {
    static CardManager* instance = new CardManager();
    return instance;
}

void CardManager::applyGoldAmountMultiplier() {
    const auto found = settings_.find("gold_amount_multiplier");
    if (found == settings_.end()) {
        // Without the entry the last waves would pay nothing at all.
        engine::log("CardManager: no \"gold_amount_multiplier\" in the card settings; kept %f",
                    goldAmountMultiplier_);
        return;
    }
    goldAmountMultiplier_ = found->second.asFloat();
}
