/*
 * Numbers the power-up keys and counts the stock of each by that number. Amounts, selection and
 * position sit together in one state map per id, created the first time an id is asked for or
 * changed.
 */
#include "game/meta/PowerUpInventory.h"

#include "engine/base/ValueLookup.h"

using engine::Value;

PowerUpInventory* PowerUpInventory::getInstance() {
    static PowerUpInventory* instance = new PowerUpInventory();
    return instance;
}

PowerUpInventory::PowerUpInventory() {
    const char* const keys[] = {
        "GV4_POWER_UP_BOMB",           "GV4_POWER_UP_DRILL_MINE",  "GV4_POWER_UP_VALYRIAN_FIRE",
        "GV4_POWER_UP_JUGGERNAUT_REMOTE_CONTROL", "GV4_POWER_UP_RING_OF_CONTROL",
        "GV4_POWER_UP_SOUL_SIPHON",    "GV4_POWER_UP_QORVATH_WRATH", "GV4_POWER_UP_THIEF_GOBLIN",
        "GV4_POWER_UP_SOULS_IN_A_CAN", "GV4_POWER_UP_FREEZE_MINION", "GV4_POWER_UP_PARTY_SARCOPHAGUS",
        "GV4_POWER_UP_HEALING_POTION",
    };
    int32_t id = 1;
    // Ids follow the order of the table, from 1 for the first key to 12 for the last, so inserting
    // a key in the middle renumbers those after it.
    for (const char* key : keys) ids_[key] = id++;
}

int32_t PowerUpInventory::getPowerUpId(const std::string& key) const {
    const auto found = ids_.find(key);
    return found != ids_.end() ? found->second : 0;
}

// Reading an id without a state adds an empty one, which is why this is not const.
int32_t PowerUpInventory::getPowerUpAmount(int32_t id) { return engine::valueAt(states_[id], "amount").asInt(); }

void PowerUpInventory::addPowerUpAmount(int32_t id, int32_t delta) {
    engine::ValueMap& state = states_[id];
    state["amount"] = Value(engine::valueAt(state, "amount").asInt() + delta);
}

std::string PowerUpInventory::getSelectedPowerAt(int32_t position) {
    // The map runs in rising id order, so of two states selected at the same position the lower id
    // wins.
    for (const auto& [id, state] : states_) {
        if (engine::valueAt(state, "selected").asBool() && engine::valueAt(state, "position").asInt() == position) {
            return engine::valueAt(descriptions_[id], "power").asString();
        }
    }
    return "";
}
