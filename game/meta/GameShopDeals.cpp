#include "game/meta/GameShopDeals.h"

GameShopDeals* GameShopDeals::getInstance() {
    static GameShopDeals* instance = new GameShopDeals();
    return instance;
}

