#pragma once

#include <string>

#include "game/save/SavedSection.h"

// The player's currencies; slot section "currencies" ("plutonium", ...).
class GameCurrencies : public SavedSection {
public:
    static GameCurrencies* getInstance();

    // The "xp_rewards" list and "xp_rewards_reward_threshold" step of the
    // metagame settings.
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }

    int getCoins() const;
    int getPlutonium() const;
    int getXp() const;
    // Each adds to its total, posts "update_currencies" and marks the save
    // pending. The source name says why plutonium changed (empty: no reason
    // to report).
    void addCoins(int amount);
    void addPlutonium(int amount, const std::string& source = "");
    void addXp(int amount);
    // Claims every experience reward whose threshold (the step times its
    // 1-based position) the current experience has reached: its entry of
    // "xp_rewards_claimed" becomes true.
    void markXpRewardsClaimed();

    // The plutonium held when a stage is launched, for the map's currencies
    // bar to count up from on return; taking it gives it once (-1 when none).
    void rememberShownPlutonium() { shownPlutonium_ = getPlutonium(); }
    int takeShownPlutonium();

private:
    GameCurrencies() = default;
    engine::ValueMap newGameSection() const override;
    void add(const char* key, int amount);

    engine::ValueMap settings_;
    int shownPlutonium_ = -1;
};
