#include "game/meta/GameDifficulty.h"

GameDifficulty* GameDifficulty::getInstance() {
    static GameDifficulty* instance = new GameDifficulty();
    return instance;
}

