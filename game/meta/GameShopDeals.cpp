#include "game/meta/GameShopDeals.h"

#include "game/app/SavedSections.h"

GameShopDeals* GameShopDeals::getInstance() {
    static GameShopDeals* instance = SavedSections::add("shop", new GameShopDeals());
    return instance;
}

