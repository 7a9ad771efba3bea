#pragma once

#include "game/meta/SavedSection.h"

// Difficulty choice; slot section "difficulty".
class GameDifficulty : public SavedSection {
public:
    static GameDifficulty* getInstance();

private:
    GameDifficulty() = default;
};
