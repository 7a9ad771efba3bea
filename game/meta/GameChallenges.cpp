#include "game/meta/GameChallenges.h"

#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

GameChallenges* GameChallenges::getInstance() {
    static GameChallenges* instance = SavedSections::add("missions", new GameChallenges());
    return instance;
}


int GameChallenges::getChallengeResult(const std::string& world, int id) const {
    const auto missions = getSection().find(world);
    if (missions == getSection().end() ||
        missions->second.getType() != engine::Value::Type::VECTOR) {
        return 0;
    }
    for (const engine::Value& entry : missions->second.asValueVector()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        engine::ValueMap record = entry.asValueMap();
        if (record["id"].asInt() == id) return record["score"].asInt();
    }
    return 0;
}

int GameChallenges::difficultyBit(int difficulty) {
    return difficulty >= 0 && difficulty <= 3 ? 1 << difficulty : 0;
}

void GameChallenges::markChallengeCompleted(const std::string& world, int id, int bit) {
    engine::Value& missions = getSection()[world];
    if (missions.getType() != engine::Value::Type::VECTOR) missions = engine::ValueVector();
    engine::ValueVector& list = missions.asValueVector();
    engine::ValueMap* record = nullptr;
    for (engine::Value& entry : list) {
        if (entry.getType() == engine::Value::Type::MAP && entry.asValueMap()["id"].asInt() == id) {
            record = &entry.asValueMap();
            break;
        }
    }
    if (record == nullptr) {
        list.emplace_back(engine::ValueMap{{"id", engine::Value(id)}, {"score", engine::Value(0)}});
        record = &list.back().asValueMap();
    }
    (*record)["score"] = (*record)["score"].asInt() | bit;
    GameSave::getInstance()->setSavePending(true);
}

int GameChallenges::getPlutoniumDefault() const {
    const auto found = settings_.find("plutonium_default");
    return found == settings_.end() ? 0 : found->second.asInt();
}

float GameChallenges::getRetryMultiplier() const {
    const auto found = settings_.find("retry_multiplier");
    return found == settings_.end() ? 1.0f : found->second.asFloat();
}

int GameChallenges::getMissionsTotal() const {
    const auto found = settings_.find("missions");
    if (found == settings_.end() || found->second.getType() != engine::Value::Type::MAP) return 0;
    int total = 0;
    for (const auto& [world, missions] : found->second.asValueMap()) {
        if (missions.getType() == engine::Value::Type::VECTOR) total += static_cast<int>(missions.asValueVector().size());
    }
    return total;
}
