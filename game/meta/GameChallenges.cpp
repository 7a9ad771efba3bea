#include "game/meta/GameChallenges.h"

GameChallenges* GameChallenges::getInstance() {
    static GameChallenges* instance = new GameChallenges();
    return instance;
}

