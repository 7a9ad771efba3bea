#pragma once

#include <string>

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
    // Takes up the settings' "gold_amount_multiplier": the last-waves hook.
    void applyGoldAmountMultiplier();
    // Back to 1.0; every stage starts from it, so a raise from the last
    // waves of one stage never carries into the next.
    void resetGoldAmountMultiplier() { goldAmountMultiplier_ = 1.0f; }
    // How many of a stage's last waves pay with the raised multiplier (the
    // settings' "limited_waves_count"; 0 when absent).
    int getLimitedWavesCount() const;
    // Whether the player owns the card: the slot's "cards" map holds it.
    bool isCardUnlocked(const std::string& cardId) const;

    // The card's state record of the slot ({"xp": copies, "level"}); empty
    // for a card the player does not own.
    engine::ValueMap getCardState(const std::string& cardId) const;
    // Adds copies to the card (the player owns it afterwards, from level 1);
    // the copies never drop below 0. Posts "on_amount_card_change" and
    // "ui_refresh_alerts" and marks the save pending.
    void addCardAmount(const std::string& cardId, int amount);
    // Sets the card's level; `cap` 0 means no cap, else the level stops
    // there. Posts "on_level_card_change" and marks the save pending.
    void setCardLevel(const std::string& cardId, int level, int cap);
    // A random card of the rarity among the settings' "cards" (each a
    // definition with "rarity"), drawn through the game's random stream;
    // `exclude` names a card not to pick. Empty when none has the rarity.
    std::string pickRandomCard(const std::string& rarity, const std::string& exclude);

private:
    CardManager() = default;
    engine::ValueMap& ownedCards();

    engine::ValueMap settings_;
    float goldAmountMultiplier_ = 1.0f;
};
