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

int CardManager::getLimitedWavesCount() const {
    const auto found = settings_.find("limited_waves_count");
    return found == settings_.end() ? 0 : found->second.asInt();
}

bool CardManager::isCardUnlocked(const std::string& cardId) const {
    const auto cards = getSection().find("cards");
    if (cards == getSection().end() || cards->second.getType() != engine::Value::Type::MAP) {
        return false;
    }
    const engine::ValueMap& owned = cards->second.asValueMap();
    return owned.find(cardId) != owned.end();
}
