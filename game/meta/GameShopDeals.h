#pragma once

#include "game/save/SavedSection.h"

// Shop deals; slot section "shop".
class GameShopDeals : public SavedSection {
public:
    static GameShopDeals* getInstance();
    // Redraws the deals whose card stands at its last level. The shop draws
    // no deals yet, so there is none to redraw.
    void refreshMaxedDeals() {}

private:
    GameShopDeals() = default;
};
