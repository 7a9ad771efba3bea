#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "game/save/SavedSection.h"

// The card collection; its slot section is "cards", which holds "cards": card key to {"xp", "level"}.
class CardManager : public SavedSection {
public:
    static CardManager* getInstance();

    // The card settings ("card_settings.plist").
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    const engine::ValueMap& getSettings() const { return settings_; }
    // The screen rectangle of the card hand ("exclusion_zone": x, y, width,
    // height, in world points), where nothing is dropped; empty when the
    // settings give none.
    engine::Rect getExclusionZone() const;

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
    // Whether the player has the card already (owning it is having it).
    bool hasCard(const std::string& cardId) const { return isCardUnlocked(cardId); }

    // --- Card skills ---
    // The name of an upgrade tier: tier 1 the name itself, tier 2 with
    // "_upgraded", any other tier with "_upgraded_" and tier - 1.
    static std::string getUpgradedName(const std::string& name, int tier);
    // The card's definition in the settings' "cards"; empty when unknown.
    const engine::ValueMap& getCardData(const std::string& card) const;
    // The "cooldown" of the card whose "unit" is `unitName` (or of the card
    // of that name); 0 when no card matches.
    float getCooldownForUnit(const std::string& unitName) const;
    // The "key" of the first two "unlockable_skills" entries; empty when the
    // card has fewer than two.
    engine::ValueVector getUnlockableSkillKeys(const std::string& card) const;
    // The first "unlockable_skills" entry whose "key" is `key`; empty when none.
    engine::ValueMap getUnlockableSkillData(const std::string& card, const std::string& key) const;
    // The card's level from its saved state (0 for a card never collected).
    int getCardLevel(const std::string& card) const;
    // 0 for tactic cards; for tower and hero cards 1 plus the rises the
    // "cards_base_skill_progression" table gives up to the card's level.
    int getBaseSkillLevel(const std::string& card) const;
    // The bought level of the card's first or second unlockable skill; the
    // base skill level for any other key.
    int getSkillLevel(const std::string& card, const std::string& key) const;
    // A skill configuration resolved for `level` (-1: the skill's own level):
    // "key_base" keeps the key, "key" names the tier, "sprite", "id" and
    // "points" (and "range_upgrade" when present) are read for the level.
    engine::ValueMap configureSkillForLevel(const std::string& card,
                                            const engine::ValueMap& configuration,
                                            int level) const;
    // One unlockable skill of the card resolved for a level. For a tower
    // the given level is used and "skillLevel" and "maxLevel" (the bought
    // level) are added; otherwise the skill's own level. Empty when the
    // card has no such skill.
    engine::ValueMap getUnlockableSkillConfig(const std::string& card, const std::string& key,
                                              bool forTower, int level) const;

    // The card's state record of the slot ({"xp": copies, "level"}); empty
    // for a card the player does not own.
    engine::ValueMap getCardState(const std::string& cardId) const;
    // Adds copies to the card (the player owns it afterwards, from level 1);
    // the copies never drop below 0. Copies beyond what the remaining levels
    // need are paid out in coins at the rarity's "cards_rarity_prices".
    // Posts "on_amount_card_change" and "ui_refresh_alerts", marks the save
    // pending, then raises the card level by level while its copies pay for
    // the next one.
    void addCardAmount(const std::string& cardId, int amount);
    // The card's collected copies toward its next level.
    int getCardXp(const std::string& card) const;
    // The card's last level: the entries of its level table plus 1 (its own
    // table in "cards_progression", else its rarity's in
    // "cards_rarity_progression").
    int getMaxLevel(const std::string& card) const;
    // The level's record ({"xp": copies needed, "coins"}) from the card's own
    // table, else its kind's shared one; {"xp": 0, "coins": 0} past the last
    // level, empty for a level without an entry.
    engine::ValueMap getLevelData(const std::string& card, int level) const;
    engine::ValueMap getNextLevelData(const std::string& card) const;
    // Copies still needed to reach the last level (never below 0).
    int getCopiesToMaxLevel(const std::string& card) const;
    // Sets the card's level; `cap` 0 means no cap, else the level stops
    // there. Posts "on_level_card_change" and marks the save pending.
    void setCardLevel(const std::string& cardId, int level, int cap);
    // A random card of the rarity among the settings' "cards" (each a
    // definition with "rarity"), drawn through the game's random stream;
    // `exclude` names a card not to pick. Empty when none has the rarity.
    std::string pickRandomCard(const std::string& rarity, const std::string& exclude);

    // --- The deck and the in-stage hand ---
    // Card types 5, 6 and 7 are tower cards (paid in gold, the tower row).
    static bool isTowerType(int type);
    // The slot's "deck" when it holds one, else the settings' starting
    // "deck". Entries may be the free-slot placeholders.
    engine::ValueVector getDeck() const;
    void setDeck(const engine::ValueVector& deck);
    // The slot's "hero_equipped"; "card_epic_mad_marc" for a slot without one.
    std::string getEquippedHero() const;
    void setEquippedHero(const std::string& card);
    // The card's "fh_cooldown", else the settings' "fh_new_card_cooldown".
    float getNewCardCooldown(const std::string& card) const;
    // The card's "first_cooldown_multiplier", else the settings' one.
    float getFirstCooldownMultiplier(const std::string& card) const;
    // The cards the player owns, in the settings' name order.
    std::vector<std::string> getUnlockedCards() const;
    // {"background", "top"}: the frames of the card's face by rarity and
    // kind; without spare copies every card shares one background.
    engine::ValueMap getCardFrameSprites(const std::string& card, bool spareCopies) const;
    // The card's bought unlockable skills, resolved (for a tower at level 1
    // with "skillLevel" and "maxLevel").
    engine::ValueVector getCardSkillsData(const std::string& card, bool forTower) const;
    // The keys of the card's unlockable skills bought at a level above 0.
    std::vector<std::string> getUpgradedSkills(const std::string& card) const;
    // Appends the deck just played to the slot's "used_decks", dropping the
    // oldest once "max_deck_cache" decks are kept.
    void recordUsedDeck();
    // Appends a card to the slot's "new_cards" (once), to be announced.
    void addNewCard(const std::string& cardId);
    // Whether "new_cards" holds a hero card (`heroes`) or another card.
    bool hasNewCards(bool heroes) const;

private:
    CardManager() = default;
    engine::ValueMap& ownedCards();
    const engine::ValueMap& levelTable(const std::string& card, bool counting) const;
    // Raises the card one level when its copies pay for it, spending them.
    bool upgradeWithCopies(const std::string& card);

    engine::ValueMap settings_;
    float goldAmountMultiplier_ = 1.0f;
};
