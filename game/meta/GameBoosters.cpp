#include "game/meta/GameBoosters.h"

GameBoosters* GameBoosters::getInstance() {
    static GameBoosters* instance = new GameBoosters();
    return instance;
}

int GameBoosters::setActiveBooster(const std::string& name, int value, const std::string& suffix) {
    activeBoosters_[name + suffix] = value != 0;
    return value;
}

std::vector<std::string> GameBoosters::getActiveBoosters() const {
    std::vector<std::string> names;
    for (const auto& [name, active] : activeBoosters_) {
        if (active.asBool()) names.push_back(name);
    }
    return names;
}

engine::ValueMap GameBoosters::getBoosterData(const std::string& name) const {
    const auto found = types_.find(name);
    if (found == types_.end() || found->second.getType() != engine::Value::Type::MAP) return {};
    return found->second.asValueMap();
}
