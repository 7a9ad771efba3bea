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

private:
    GameChallenges() = default;

    int defaultLives_ = 10;
};
