#include "game/meta/GameRewards.h"

#include "engine/platform/FileUtils.h"

GameRewards* GameRewards::getInstance() {
    static GameRewards* instance = new GameRewards();
    return instance;
}

GameRewards::GameRewards()
    : settings_(engine::FileUtils::getInstance()->getValueMapFromFile("rewards_settings.plist")) {}

engine::ValueVector GameRewards::getOfferRewards(const std::string& offerId) const {
    const auto offers = settings_.find("offers");
    if (offers == settings_.end() || offers->second.getType() != engine::Value::Type::MAP) return {};
    const auto offer = offers->second.asValueMap().find(offerId);
    if (offer == offers->second.asValueMap().end() ||
        offer->second.getType() != engine::Value::Type::MAP) {
        return {};
    }
    const auto rewards = offer->second.asValueMap().find("rewards");
    if (rewards == offer->second.asValueMap().end() ||
        rewards->second.getType() != engine::Value::Type::VECTOR) {
        return {};
    }
    return rewards->second.asValueVector();
}
