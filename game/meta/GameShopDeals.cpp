#include "game/meta/GameShopDeals.h"

#include "game/save/SavedSections.h"

GameShopDeals* GameShopDeals::getInstance() {
    static GameShopDeals* instance = SavedSections::add("shop", new GameShopDeals());
    return instance;
}

