#include "game/meta/GameCurrencies.h"

#include <algorithm>
#include <limits>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

GameCurrencies* GameCurrencies::getInstance() {
    static GameCurrencies* instance = SavedSections::add("currencies", new GameCurrencies());
    return instance;
}

engine::ValueMap GameCurrencies::newGameSection() const {
    return {{"plutonium", engine::Value(0)}};
}

namespace {

int readInt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

}  // namespace

int GameCurrencies::getCoins() const { return readInt(getSection(), "coins"); }
int GameCurrencies::getPlutonium() const { return readInt(getSection(), "plutonium"); }
int GameCurrencies::getXp() const { return readInt(getSection(), "xp"); }

void GameCurrencies::add(const char* key, int amount) {
    engine::ValueMap& section = getSection();
    // Totals are kept in 64 bits while adding so a large grant cannot wrap.
    const long long total = static_cast<long long>(readInt(section, key)) + amount;
    section[key] = engine::Value(static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_currencies");
    GameSave::getInstance()->setSavePending(true);
}

void GameCurrencies::addCoins(int amount) { add("coins", amount); }

void GameCurrencies::addPlutonium(int amount, const std::string& source) {
    if (!source.empty()) engine::log("GameCurrencies: %d plutonium from %s", amount, source.c_str());
    add("plutonium", amount);
}

void GameCurrencies::addXp(int amount) { add("xp", amount); }

void GameCurrencies::markXpRewardsClaimed() {
    const auto rewards = settings_.find("xp_rewards");
    if (rewards == settings_.end() || rewards->second.getType() != engine::Value::Type::VECTOR) return;
    const int step = readInt(settings_, "xp_rewards_reward_threshold");
    const int xp = getXp();
    engine::ValueMap& section = getSection();
    engine::ValueVector claimed;
    const auto held = section.find("xp_rewards_claimed");
    if (held != section.end() && held->second.getType() == engine::Value::Type::VECTOR) {
        claimed = held->second.asValueVector();
    }
    const size_t count = rewards->second.asValueVector().size();
    claimed.resize(std::max(claimed.size(), count), engine::Value(false));
    for (size_t i = 0; i < count; ++i) {
        if (static_cast<long long>(step) * static_cast<long long>(i + 1) <= xp) claimed[i] = engine::Value(true);
    }
    section["xp_rewards_claimed"] = engine::Value(std::move(claimed));
    GameSave::getInstance()->setSavePending(true);
}

int GameCurrencies::takeShownPlutonium() {
    const int shown = shownPlutonium_;
    shownPlutonium_ = -1;
    return shown;
}
