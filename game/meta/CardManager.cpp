#include "game/meta/CardManager.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "game/app/GameSave.h"
#include "game/uikit/GVUtils.h"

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

engine::ValueMap CardManager::getCardState(const std::string& cardId) const {
    const auto cards = getSection().find("cards");
    if (cards == getSection().end() || cards->second.getType() != engine::Value::Type::MAP) return {};
    const engine::ValueMap& owned = cards->second.asValueMap();
    const auto card = owned.find(cardId);
    if (card == owned.end() || card->second.getType() != engine::Value::Type::MAP) return {};
    return card->second.asValueMap();
}

engine::ValueMap& CardManager::ownedCards() {
    engine::Value& cards = getSection()["cards"];
    if (cards.getType() != engine::Value::Type::MAP) cards = engine::Value(engine::ValueMap());
    return cards.asValueMap();
}

void CardManager::addCardAmount(const std::string& cardId, int amount) {
    if (cardId.empty()) return;
    engine::Value& entry = ownedCards()[cardId];
    if (entry.getType() != engine::Value::Type::MAP) {
        entry = engine::Value(engine::ValueMap{{"xp", engine::Value(0)}, {"level", engine::Value(1)}});
    }
    engine::ValueMap& state = entry.asValueMap();
    const long long copies = static_cast<long long>(state["xp"].asInt()) + amount;
    state["xp"] = engine::Value(static_cast<int>(std::clamp<long long>(copies, 0, INT32_MAX)));
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent("on_amount_card_change");
    dispatcher->dispatchCustomEvent("ui_refresh_alerts");
    GameSave::getInstance()->setSavePending(true);
}

void CardManager::setCardLevel(const std::string& cardId, int level, int cap) {
    if (cardId.empty()) return;
    engine::Value& entry = ownedCards()[cardId];
    if (entry.getType() != engine::Value::Type::MAP) {
        entry = engine::Value(engine::ValueMap{{"xp", engine::Value(0)}});
    }
    if (cap > 0) level = std::min(level, cap);
    entry.asValueMap()["level"] = engine::Value(std::max(level, 1));
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("on_level_card_change");
    GameSave::getInstance()->setSavePending(true);
}

std::string CardManager::pickRandomCard(const std::string& rarity, const std::string& exclude) {
    const auto cards = settings_.find("cards");
    if (cards == settings_.end() || cards->second.getType() != engine::Value::Type::MAP) return "";
    // The map's own order is a hash order; sort so a seed picks the same card.
    std::vector<std::string> candidates;
    for (const auto& [name, definition] : cards->second.asValueMap()) {
        if (name == exclude || definition.getType() != engine::Value::Type::MAP) continue;
        const auto found = definition.asValueMap().find("rarity");
        if (found != definition.asValueMap().end() && found->second.asString() == rarity) {
            candidates.push_back(name);
        }
    }
    if (candidates.empty()) return "";
    std::sort(candidates.begin(), candidates.end());
    return candidates[GVUtils::randomInt(0, static_cast<int>(candidates.size()) - 1)];
}
