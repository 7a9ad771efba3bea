#include "game/meta/GameBoosters.h"

GameBoosters* GameBoosters::getInstance() {
    static GameBoosters* instance = new GameBoosters();
    return instance;
}

