#pragma once

#include <string>

#include "game/save/SavedSection.h"

// World missions; slot section "missions": world key to a list of {"id", "score"}.
class GameChallenges : public SavedSection {
public:
    static GameChallenges* getInstance();

    // The lives a challenge starts with unless its data names its own.
    int getDefaultLives() const { return defaultLives_; }
    void setDefaultLives(int lives) { defaultLives_ = lives; }
    // The stored result ("score") of challenge `id` of `world`; 0 when none.
    int getChallengeResult(const std::string& world, int id) const;
    static bool isCompletedResult(int result) { return result > 0; }
    // The bit a difficulty (0 to 3) leaves in a challenge's result: 1, 2, 4,
    // 8; 0 for any other value.
    static int difficultyBit(int difficulty);
    // Adds `bit` to the stored result of challenge `id` of `world` (a new
    // record when there is none) and marks the save pending.
    void markChallengeCompleted(const std::string& world, int id, int bit);

    // The challenge settings: "plutonium_default" is the reward of a
    // challenge whose data names none, "retry_multiplier" the factor on the
    // reward of a challenge completed before.
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    int getPlutoniumDefault() const;
    float getRetryMultiplier() const;
    // How many missions the catalogue "missions" (world key to a list of
    // missions) holds over every world.
    int getMissionsTotal() const;

private:
    GameChallenges() = default;

    int defaultLives_ = 10;
    engine::ValueMap settings_;
};
