#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"

// Boosters outside the stage: their settings, the player's inventory (owned
// units and running timers), the boosters switched on for the next stage and
// the per-card effects of the running stage. Slot section "boosters", whose
// "boosters" map holds inventory key to {"qty", "startTime", "interval"}.
//
// An inventory key is a booster or effect name followed directly by a suffix:
// empty for the global boosters, a card identifier or a hero's unit name for
// the per-card timers ("tactics_cooldown" + card). Main thread only.
class GameBoosters {
public:
    static GameBoosters* getInstance();

    // Takes "boosters_settings.plist": its "types" (booster name to settings)
    // and "tutorial_gift" (booster name to units), as at launch, before a slot
    // is loaded: the inventory starts anew with 0 units of every booster named.
    void setSettings(const engine::ValueMap& settings);
    virtual engine::ValueMap getTypes() const { return types_; }
    virtual void setTypes(const engine::ValueMap& types) { types_ = types; }

    // A copy of the booster's settings; empty when the name is unknown.
    engine::ValueMap getBoosterConfig(const std::string& name) const;
    // The booster's settings while `name` + `suffix` is switched on; else empty.
    engine::ValueMap getActiveBoosterConfig(const std::string& name,
                                            const std::string& suffix = "") const;

    // Units owned; -1 when the inventory has no such key.
    int getBoosterQuantity(const std::string& name, const std::string& suffix = "") const;
    // Adds (or, negative, takes) units, never below 0, and saves; an unknown
    // key is left alone.
    void addBoosterQuantity(const std::string& name, int amount, const std::string& suffix = "");

    // Switches a booster on (value not 0) or off for the next stage; answers
    // the value when stored, else 0. Switching on needs a unit owned or the
    // free mark; switching off is always allowed.
    int setActiveBooster(const std::string& name, int value, const std::string& suffix = "");
    bool isBoosterFree(const std::string& name, const std::string& suffix = "") const;
    void markBoosterFree(const std::string& name, const std::string& suffix = "");
    void clearFreeBoosters() { freeBoosters_.clear(); }
    void clearActiveBoosters(bool alsoFree);
    // The keys switched on, in the map's order.
    std::vector<std::string> getActiveBoosters() const;
    // The same, of "power", "lives", "xp" and "resources" only.
    std::vector<std::string> getActiveMainBoosters() const;
    // Whether one of the four main boosters is owned or has a running timer.
    bool hasMainBoosterAvailable() const;
    // Whether a restart has a booster to offer: one of "xp", "power" and
    // "lives" is owned or has a running timer.
    bool canOfferBoosters() const;

    // Starts a timer of `seconds` or extends a running one, never past the
    // booster's "max_time" left; saves. Needs an inventory entry for `name`.
    void addBoosterTime(const std::string& name, int seconds, const std::string& suffix = "");
    // The time left on the key's timer ("1m", "12m", "2h 5m"); empty when no
    // timer runs, which is how callers ask whether one does.
    std::string getRemainingTimeText(const std::string& name, const std::string& suffix = "") const;

    // Where a stage start sets the running stage's multipliers.
    struct StageTarget {
        std::function<void(float)> setXpMultiplier;
        std::function<void(float)> setEnemiesDamageMultiplier;
    };
    static void setStageTarget(StageTarget target);
    // Stage start: takes one unit of every active booster that is not free,
    // hands the stage the "xp_multiplier" and "enemies_damage_multiplier" of
    // the active ones (the last one holding a key wins) and forgets the free
    // marks. The selection stays, so a restart consumes again.
    void applyActiveBoosters();

    // Adds the per-card effects whose timers run for the card or hero unit
    // `suffix` to the running stage's effects.
    void enableStageBoosters(const std::string& suffix);
    // Whether `effect` + `suffix` is an effect of the running stage.
    bool isBoosterApplied(const std::string& suffix, const std::string& effect) const;
    void clearStageBoosters() { stageEffects_.clear(); }

    // Adds the tutorial's units to the inventory.
    void giveTutorialGift();

    engine::ValueMap save() const;
    // Merges a saved section over the inventory; keys only held in memory stay.
    void load(const engine::ValueMap& section);
    // New game: every count and timer back to 0.
    void reset();

private:
    GameBoosters() = default;
    // Seconds left on the key's timer; 0 or less when none runs.
    int64_t secondsLeft(const std::string& key) const;
    const engine::ValueMap* entry(const std::string& key) const;

    engine::ValueMap types_;
    engine::ValueMap tutorialGift_;
    engine::ValueMap inventory_;
    engine::ValueMap activeBoosters_;
    engine::ValueMap freeBoosters_;
    std::vector<std::string> stageEffects_;
};
