#pragma once

#include "game/save/SavedSection.h"

// Shop deals; slot section "shop".
class GameShopDeals : public SavedSection {
public:
    static GameShopDeals* getInstance();

private:
    GameShopDeals() = default;
};
