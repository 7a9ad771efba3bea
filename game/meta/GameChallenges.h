#pragma once

#include "game/meta/SavedSection.h"

// World missions; slot section "missions": world key to a list of {"id", "score"}.
class GameChallenges : public SavedSection {
public:
    static GameChallenges* getInstance();

private:
    GameChallenges() = default;
};
