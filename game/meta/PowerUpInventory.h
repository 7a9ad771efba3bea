#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Value.h"

// How many of each consumable power-up the player holds this run: a card
// power that is not infinite shows its count and spends one per use. Not
// saved: every launch starts from nothing.
class PowerUpInventory {
public:
    static PowerUpInventory* getInstance();

    // The id of a power-up text key ("GV4_POWER_UP_BOMB" is 1, ...), 0 for a
    // key outside the table.
    int32_t getPowerUpId(const std::string& key) const;
    int32_t getPowerUpAmount(int32_t id);
    // No lower bound: uses without stock go negative.
    void addPowerUpAmount(int32_t id, int32_t delta);
    // The "power" of the first id whose state is selected at `position`;
    // empty when none.
    std::string getSelectedPowerAt(int32_t position);

private:
    PowerUpInventory();

    std::map<std::string, int32_t> ids_;
    std::map<int32_t, engine::ValueMap> states_;
    std::map<int32_t, engine::ValueMap> descriptions_;
};
