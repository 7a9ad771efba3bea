#pragma once

#include "game/meta/SavedSection.h"

// Campaign progress; slot section "campaign", whose "levels" list holds {"level_world", "level_index", "stars"}.
class GameCampaign : public SavedSection {
public:
    static GameCampaign* getInstance();

private:
    GameCampaign() = default;
    engine::ValueMap newGameSection() const override;
};
