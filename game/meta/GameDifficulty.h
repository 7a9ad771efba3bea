#pragma once

#include <string>

#include "game/save/SavedSection.h"

// Difficulty choice; slot section "difficulty".
class GameDifficulty : public SavedSection {
public:
    static GameDifficulty* getInstance();

    // The factor the selected difficulty puts on an enemy's health.
    float getHealthMultiplier(const std::string& world, const std::string& unitName, int stage,
                              const std::string& challengeId) const;
    // The factor the selected difficulty puts on hits that allies take.
    float getAllyDamageFactor(const std::string& world, int stage,
                              const std::string& challengeId) const;

    // The factors of the selected difficulty; the difficulty rules set them
    // when a difficulty is chosen. Normal play is 1.0 for both.
    void setFactors(float healthMultiplier, float allyDamageFactor);

private:
    GameDifficulty() = default;

    float healthMultiplier_ = 1.0f;
    float allyDamageFactor_ = 1.0f;
};
