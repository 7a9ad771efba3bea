#pragma once

#include "game/meta/SavedSection.h"

// The player's currencies; slot section "currencies" ("plutonium", ...).
class GameCurrencies : public SavedSection {
public:
    static GameCurrencies* getInstance();

private:
    GameCurrencies() = default;
    engine::ValueMap newGameSection() const override;
};
