#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/meta/SavedSection.h"

// Boosters; slot section "boosters", whose "boosters" map holds booster key to {"qty"}.
class GameBoosters : public SavedSection {
public:
    static GameBoosters* getInstance();

    // The booster settings: booster name to its data.
    engine::ValueMap getTypes() const { return types_; }
    void setTypes(const engine::ValueMap& types) { types_ = types; }
    // Marks the booster `name` + `suffix` active (value not 0) or not for
    // the stage; answers the value stored.
    int setActiveBooster(const std::string& name, int value, const std::string& suffix = "");
    // The boosters active for the stage, in the map's order.
    std::vector<std::string> getActiveBoosters() const;
    // A copy of the data of the booster `name`; empty when it is unknown.
    engine::ValueMap getBoosterData(const std::string& name) const;

private:
    GameBoosters() = default;

    engine::ValueMap types_;
    engine::ValueMap activeBoosters_;
};
