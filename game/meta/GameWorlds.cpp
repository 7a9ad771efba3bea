#include "game/meta/GameWorlds.h"

#include "game/meta/GameCampaign.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

GameWorlds* GameWorlds::getInstance() {
    static GameWorlds* instance = [] {
        auto* worlds = SavedSections::add("worlds", new GameWorlds());
        GameSave::setWorldListSource([worlds]() -> const engine::ValueVector& {
            return worlds->getWorldsList();
        });
        return worlds;
    }();
    return instance;
}

int GameWorlds::getWorldNumber(const std::string& key) const {
    int number = 0;
    for (const auto& world : worlds_) {
        ++number;
        if (world.getType() != engine::Value::Type::MAP) continue;
        const auto& record = world.asValueMap();
        auto it = record.find("key");
        if (it != record.end() && it->second.asString() == key) return number;
    }
    return 0;
}

std::vector<std::string> GameWorlds::getUnlockedWorldKeys() const {
    std::vector<std::string> unlocked;
    std::string previous;
    for (const auto& world : worlds_) {
        if (world.getType() != engine::Value::Type::MAP) continue;
        const auto key = world.asValueMap().find("key");
        if (key == world.asValueMap().end()) continue;
        if (!unlocked.empty() && GameCampaign::getInstance()->getWorldCompletion(previous) < 2) break;
        previous = key->second.asString();
        unlocked.push_back(previous);
    }
    return unlocked;
}

std::string GameWorlds::getCurrentWorld() const {
    const auto current = getSection().find("current_world");
    if (current != getSection().end() && current->second.getType() == engine::Value::Type::STRING &&
        !current->second.asString().empty()) {
        return current->second.asString();
    }
    for (const engine::Value& world : worlds_) {
        if (world.getType() != engine::Value::Type::MAP) continue;
        const auto key = world.asValueMap().find("key");
        if (key != world.asValueMap().end()) return key->second.asString();
    }
    return "";
}
