#include "game/meta/GameWorlds.h"

#include <algorithm>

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

namespace {

const engine::ValueMap* findWorld(const engine::ValueVector& worlds, const std::string& key) {
    for (const engine::Value& world : worlds) {
        if (world.getType() != engine::Value::Type::MAP) continue;
        const auto found = world.asValueMap().find("key");
        if (found != world.asValueMap().end() && found->second.asString() == key) {
            return &world.asValueMap();
        }
    }
    return nullptr;
}

const engine::ValueVector* findFlags(const engine::ValueMap& world) {
    const auto map = world.find("map");
    if (map == world.end() || map->second.getType() != engine::Value::Type::MAP) return nullptr;
    const auto flags = map->second.asValueMap().find("flags");
    if (flags == map->second.asValueMap().end() ||
        flags->second.getType() != engine::Value::Type::VECTOR) {
        return nullptr;
    }
    return &flags->second.asValueVector();
}

}  // namespace

engine::ValueMap GameWorlds::getSelectedWorldData() const {
    const engine::ValueMap* world = findWorld(worlds_, getCurrentWorld());
    return world != nullptr ? *world : engine::ValueMap();
}

engine::ValueMap GameWorlds::getStageFlag(const std::string& world, int stage) const {
    const engine::ValueMap* record = findWorld(worlds_, world);
    const engine::ValueVector* flags = record != nullptr ? findFlags(*record) : nullptr;
    if (flags == nullptr || stage < 1 || stage > static_cast<int>(flags->size())) return {};
    const engine::Value& flag = (*flags)[stage - 1];
    return flag.getType() == engine::Value::Type::MAP ? flag.asValueMap() : engine::ValueMap();
}

int GameWorlds::getStageCount(const std::string& world) const {
    const engine::ValueMap* record = findWorld(worlds_, world);
    const engine::ValueVector* flags = record != nullptr ? findFlags(*record) : nullptr;
    if (flags == nullptr) return 0;
    return static_cast<int>(std::count_if(flags->begin(), flags->end(), [](const engine::Value& flag) {
        return flag.getType() == engine::Value::Type::MAP && !flag.asValueMap().count("debug");
    }));
}

bool GameWorlds::isWorldUnlocked(const std::string& world) const {
    const std::vector<std::string> unlocked = getUnlockedWorldKeys();
    return std::find(unlocked.begin(), unlocked.end(), world) != unlocked.end();
}

std::string GameWorlds::getNewWorld() const {
    const auto found = getSection().find("new_world");
    if (found == getSection().end() || found->second.getType() != engine::Value::Type::STRING) {
        return "";
    }
    return found->second.asString();
}

void GameWorlds::setNewWorld(const std::string& world) {
    getSection()["new_world"] = world;
    GameSave::getInstance()->setSavePending(true);
}
