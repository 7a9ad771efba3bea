#pragma once

#include "game/meta/SavedSection.h"

// Boosters; slot section "boosters", whose "boosters" map holds booster key to {"qty"}.
class GameBoosters : public SavedSection {
public:
    static GameBoosters* getInstance();

private:
    GameBoosters() = default;
};
