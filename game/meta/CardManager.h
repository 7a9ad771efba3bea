#pragma once

#include "engine/base/Value.h"
#include "game/meta/SavedSection.h"

// The card collection; its slot section is "cards", which holds "cards": card key to {"xp", "level"}.
class CardManager : public SavedSection {
public:
    static CardManager* getInstance();

    // The card settings ("card_settings.plist").
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    const engine::ValueMap& getSettings() const { return settings_; }

    // The factor units apply to the gold they pay; 1.0 until the last waves
    // of a stage raise it.
    float getGoldAmountMultiplier() const { return goldAmountMultiplier_; }
    // Takes up the settings' "gold_amount_multiplier".
    void applyGoldAmountMultiplier();

private:
    CardManager() = default;

    engine::ValueMap settings_;
    float goldAmountMultiplier_ = 1.0f;
};
