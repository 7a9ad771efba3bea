#pragma once

#include <string>

#include "game/meta/SavedSection.h"

// Campaign progress; slot section "campaign", whose "levels" list holds {"level_world", "level_index", "stars"}.
class GameCampaign : public SavedSection {
public:
    static GameCampaign* getInstance();

    // The stars stored for a stage; 0 when it was never won.
    int getStageStars(const std::string& world, int stage) const;

    // The campaign settings; "lives_three_stars" and "lives_two_stars" are
    // the lives a win needs for three and for two stars.
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    const engine::ValueMap& getSettings() const { return settings_; }
    int getLivesForThreeStars() const;
    int getLivesForTwoStars() const;

private:
    GameCampaign() = default;
    engine::ValueMap newGameSection() const override;

    engine::ValueMap settings_;
};
