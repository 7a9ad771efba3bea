#include "game/meta/GameDifficulty.h"

#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

GameDifficulty* GameDifficulty::getInstance() {
    static GameDifficulty* instance = SavedSections::add("difficulty", new GameDifficulty());
    return instance;
}

float GameDifficulty::getHealthMultiplier(const std::string& /*world*/,
                                          const std::string& /*unitName*/, int /*stage*/,
                                          const std::string& /*challengeId*/) const {
    return healthMultiplier_;
}

float GameDifficulty::getAllyDamageFactor(const std::string& /*world*/, int /*stage*/,
                                          const std::string& /*challengeId*/) const {
    return allyDamageFactor_;
}

void GameDifficulty::setFactors(float healthMultiplier, float allyDamageFactor) {
    healthMultiplier_ = healthMultiplier;
    allyDamageFactor_ = allyDamageFactor;
}

namespace {

engine::Value valueAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? engine::Value() : found->second;
}

engine::ValueMap& mapAt(engine::ValueMap& map, const std::string& key) {
    engine::Value& value = map[key];
    if (value.getType() != engine::Value::Type::MAP) value = engine::ValueMap();
    return value.asValueMap();
}

const engine::ValueMap* findMap(const engine::ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() != engine::Value::Type::MAP) return nullptr;
    return &found->second.asValueMap();
}

}  // namespace

int GameDifficulty::getDifficulty() const {
    const engine::Value value = valueAt(getSection(), "difficulty");
    return value.getType() == engine::Value::Type::NONE ? 1 : value.asInt();
}

void GameDifficulty::setDifficulty(int difficulty) {
    getSection()["difficulty"] = difficulty;
    GameSave::getInstance()->setSavePending(true);
}

void GameDifficulty::recordIncreasePopupResult(bool countStage, int missedStars,
                                               const std::string& world, int stage) {
    const engine::ValueMap* dynamic = findMap(settings_, "dynamic_difficulty");
    const int minimum =
        dynamic ? valueAt(*dynamic, "popup_increase_wasteland_minimum_stage").asInt() : 0;
    if (world == "wasteland" && stage < minimum) return;
    engine::ValueMap& section = getSection();
    if (countStage) section["played_stages"] = section["played_stages"].asInt() + 1;
    section["missed_stars"] = section["missed_stars"].asInt() + missedStars;
    const engine::ValueMap* popup = findMap(settings_, "increase_popup");
    const int reset = popup ? valueAt(*popup, "reset_counter_after_missed_stars").asInt() : 0;
    if (reset > 0 && section["missed_stars"].asInt() >= reset) {
        section["played_stages"] = 0;
        section["missed_stars"] = 0;
    }
    GameSave::getInstance()->setSavePending(true);
}

bool GameDifficulty::shouldShowIncreasePopup() const {
    if (!GameWorlds::getInstance()->getNewWorld().empty()) return false;
    const engine::ValueMap* dynamic = findMap(settings_, "dynamic_difficulty");
    const engine::ValueMap* popup = dynamic ? findMap(*dynamic, "increase_popup") : nullptr;
    const int needed = popup ? valueAt(*popup, "stages_to_complete").asInt() : 0;
    const auto played = getSection().find("played_stages");
    return needed > 0 && played != getSection().end() && played->second.asInt() >= needed;
}

void GameDifficulty::recordStageAttempt(const std::string& world, int stage, int challengeId,
                                        bool won) {
    engine::ValueMap& worldAttempts = mapAt(mapAt(getSection(), "attempts"), world);
    const std::string key = std::to_string(stage);
    if (challengeId == 0) {
        worldAttempts[key] = won ? 0 : worldAttempts[key].asInt() + 1;
    } else {
        engine::ValueMap& challenges = mapAt(worldAttempts, "challenges");
        const std::string id = std::to_string(challengeId);
        const engine::ValueMap* held = findMap(challenges, key);
        int count = held ? valueAt(*held, id.c_str()).asInt() : 0;
        count = won ? 0 : count + 1;
        challenges[key] = engine::ValueMap{{id, engine::Value(count)}};
    }
    GameSave::getInstance()->setSavePending(true);
}

int GameDifficulty::getFailedAttempts(const std::string& world, int stage, int challengeId) const {
    const engine::ValueMap* attempts = findMap(getSection(), "attempts");
    const engine::ValueMap* worldAttempts = attempts ? findMap(*attempts, world) : nullptr;
    if (worldAttempts == nullptr) return 0;
    const std::string key = std::to_string(stage);
    if (challengeId == 0) return valueAt(*worldAttempts, key.c_str()).asInt();
    const engine::ValueMap* challenges = findMap(*worldAttempts, "challenges");
    const engine::ValueMap* held = challenges ? findMap(*challenges, key) : nullptr;
    return held ? valueAt(*held, std::to_string(challengeId).c_str()).asInt() : 0;
}
