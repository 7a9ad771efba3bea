#include "game/meta/GameWorlds.h"

GameWorlds* GameWorlds::getInstance() {
    static GameWorlds* instance = new GameWorlds();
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
