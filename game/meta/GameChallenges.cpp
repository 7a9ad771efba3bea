#include "game/meta/GameChallenges.h"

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
