#include "game/meta/GameDifficulty.h"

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
