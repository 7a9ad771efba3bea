#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/save/SavedSection.h"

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
    // No booster is active for the stage any more.
    void clearStageBoosters() { activeBoosters_.clear(); }
    // What the boosters of a stage give the stage.
    struct StageFactors {
        float xpMultiplier = 1.0f;
        float enemyDamageMultiplier = 1.0f;
    };
    // Consumes the active boosters (one of each from the slot's stock), and
    // answers the product of their "xp_multiplier" and
    // "enemies_damage_multiplier" (a booster without one gives 1); the
    // active list is empty afterwards.
    StageFactors applyActiveBoosters();
    // The slot's stock of a booster.
    int getQuantity(const std::string& name) const;
    // A copy of the data of the booster `name`; empty when it is unknown.
    engine::ValueMap getBoosterData(const std::string& name) const;
    // The settings of the booster `name` (a copy; empty when unknown).
    engine::ValueMap getBoosterConfig(const std::string& name) const { return getBoosterData(name); }
    // Whether the booster effect is on in the running stage for the card or
    // unit `id`: active under its own name, or under its name followed by
    // the id.
    bool isBoosterApplied(const std::string& id, const std::string& effect) const;

    // --- Stock and timers, as the booster menus show them ---
    // A copy of the booster definitions (name to definition).
    engine::ValueMap getBoosters() const { return types_; }
    // The stock of the booster `name` + `suffix`; -1 when the slot has no
    // entry for it (the player never had it).
    int getBoosterQuantity(const std::string& name, const std::string& suffix = "") const;
    // For a booster whose timer ("end_time", seconds since the epoch, in its
    // stock entry) still runs, the time left as "<h>h <m>m"; else "".
    std::string getRemainingTimeText(const std::string& name,
                                     const std::string& suffix = "") const;
    // Adds to the stock of the booster `name` + `suffix`.
    void addBoosterQuantity(const std::string& name, int quantity, const std::string& suffix = "");
    // Whether "power", "lives" or "xp" is in stock or runs on a timer.
    bool hasUsableBoosters() const;
    // Empties the active-booster map; with `alsoSecond` the second map too.
    void clearActiveBoosters(bool alsoSecond);
    void clearSecondBoosterMap() { secondBoosters_.clear(); }
    const engine::ValueMap& getSecondBoosterMap() const { return secondBoosters_; }
    void setSecondBooster(const std::string& name, bool active) { secondBoosters_[name] = active; }

private:
    GameBoosters() = default;
    // The stock record under `key`, made when the slot has none.
    engine::ValueMap& stockRecord(const std::string& key);

    engine::ValueMap types_;
    engine::ValueMap activeBoosters_;
    engine::ValueMap secondBoosters_;
};
