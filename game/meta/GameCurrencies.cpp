#include "game/meta/GameCurrencies.h"

GameCurrencies* GameCurrencies::getInstance() {
    static GameCurrencies* instance = new GameCurrencies();
    return instance;
}

engine::ValueMap GameCurrencies::newGameSection() const {
    return {{"plutonium", engine::Value(0)}};
}
