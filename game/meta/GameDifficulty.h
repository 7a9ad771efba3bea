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

    // 0 EASY, 1 NORMAL (a new game), 2 HARD, 3 IMPOSSIBLE; the section's
    // "difficulty".
    int getDifficulty() const;
    void setDifficulty(int difficulty);
    // The difficulty rules: "dynamic_difficulty" ->
    // "popup_increase_wasteland_minimum_stage" and "increase_popup" ->
    // "reset_counter_after_missed_stars".
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    // Counts the stars a stage missed towards the offer of an easier
    // difficulty (and the stage itself when `countStage`); the early
    // "wasteland" stages count nothing. Both counters start over once the
    // missed stars reach the reset count.
    void recordIncreasePopupResult(bool countStage, int missedStars, const std::string& world,
                                   int stage);
    // The offer of a harder difficulty is due: the counted stages reached
    // "increase_popup" -> "stages_to_complete" (a positive number), and no
    // new world waits to be shown.
    bool shouldShowIncreasePopup() const;
    // The failed attempts in a row on a stage (or on challenge
    // `challengeId` of the stage when it is not 0): a win sets 0, a loss
    // adds 1.
    void recordStageAttempt(const std::string& world, int stage, int challengeId, bool won);
    int getFailedAttempts(const std::string& world, int stage, int challengeId) const;

private:
    GameDifficulty() = default;

    float healthMultiplier_ = 1.0f;
    float allyDamageFactor_ = 1.0f;
    engine::ValueMap settings_;
};
