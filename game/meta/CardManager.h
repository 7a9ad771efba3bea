#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

// The card collection: the catalogue of "card_settings.plist", the player's
// state of every card (level, copies, flags), the deck, the new-card lists
// and the tuning values the card hand reads. Its slot section is "cards".
// Main thread only.
class CardManager {
public:
    static CardManager* getInstance();

    // --- Catalogue and card state ---
    // Takes the card settings and rebuilds everything they decide: the
    // tables, the deck and the collection of a player who never saved.
    void setSettings(const engine::ValueMap& settings);
    const engine::ValueMap& getSettings() const { return settings_; }
    // The card's definition in the settings' "cards"; empty when unknown.
    const engine::ValueMap& getCardData(const std::string& card) const;
    // "tower" (types 5 to 7), "tactic" (any other type) or "hero" (its
    // "info" says "is_hero", whatever its type).
    std::string getCardKind(const std::string& card) const;
    // The card's own entry of "cards_init_level", else its type's ("tower"
    // or "tactic"), else 1.
    int getInitialLevel(const std::string& card) const;
    // The definition's "rarity"; "common" when it has none.
    std::string getCardRarity(const std::string& card) const;
    // Card types 5, 6 and 7 are tower cards (paid in gold, the tower row).
    static bool isTowerType(int type);
    // The two locked slots a deck shows in place of a card.
    static bool isPlaceholder(const std::string& card);
    // Every collectable card in the order it was taken in: the starting
    // collection, then the pools (a card of both is listed twice).
    const std::vector<std::string>& getCatalogue() const { return catalogue_; }
    // Where a card can be won: {"world", "stage"}; empty for an unknown card.
    engine::ValueMap getPoolOrigin(const std::string& card) const;
    // The card's state record ({"level", "xp", "purchased", ...}); empty for
    // a card without one.
    engine::ValueMap getCardState(const std::string& card) const;
    // Whether the player may play the card: won (when it can be won),
    // bought (without a stars condition), its stage completed, or the
    // campaign's stars reached.
    bool isCardUnlocked(const std::string& card) const;
    bool isCardWon(const std::string& card) const;
    bool isCardPurchased(const std::string& card) const;
    // Neither "stars_needed" nor "world_needed": only buying unlocks it.
    bool hasNoUnlockCondition(const std::string& card) const;
    // What the screens show of a card's unlock: "state" 0 in the deck (or
    // the equipped hero), 1 unlocked, 2 to be bought, 3 locked until stage
    // "stage_needed" of "world", 4 until the campaign holds "stars", 5
    // until the first stage of "world"; states 3 and 5 also give the
    // stage's "level_number" and the world's "world_number" (text).
    engine::ValueMap getUnlockInfo(const std::string& card) const;
    // Already announced, without a condition, or the starting hero.
    bool isCardKnown(const std::string& card) const;
    // Lists each card of the catalogue that is now unlocked and was never
    // announced, once.
    void updateNewCards();
    void removeNewCard(const std::string& card);
    bool isNewCard(const std::string& card) const;
    std::vector<std::string> getNewCards() const { return newCards_; }
    std::vector<std::string> getNewHeroCards() const;
    std::vector<std::string> getNewNonHeroCards() const;
    std::vector<std::string> getUnseenNewCards() const;
    // The unlocks (cards and worlds) the player has been shown.
    const std::vector<std::string>& getShownCards() const { return shownCards_; }
    bool hasCard(const std::string& card) const { return isCardUnlocked(card); }
    // The unlocked cards of the catalogue, each once, in catalogue order.
    std::vector<std::string> getUnlockedCards() const;
    std::vector<std::string> getCollectionHeroCards() const;
    std::vector<std::string> getCollectionNonHeroCards() const;

    // --- Levels and copies ---
    // The card's level; inside a challenge stage that caps levels, no more
    // than the cap. The operations below always work from the stored level.
    int getCardLevel(const std::string& card) const;
    // Stores the level and announces it ("on_level_card_change",
    // "level_up_card" and, at 5, 10 and 15, "level_up_card_to_lvlN");
    // marks the save pending.
    void setCardLevel(const std::string& card, int level);
    // The card's collected copies toward its next levels.
    int getCardXp(const std::string& card) const;
    // The entries of the card's level table plus 1: its own table in
    // "cards_progression", else its rarity's in "cards_rarity_progression".
    int getMaxLevel(const std::string& card) const;
    // The level's record ({"xp": copies, "coins": price}) from the card's
    // own table, else its kind's shared one; {"xp": 0, "coins": 0} past the
    // last level, empty for a level without an entry.
    engine::ValueMap getLevelData(const std::string& card, int level) const;
    engine::ValueMap getNextLevelData(const std::string& card) const;
    // Copies still needed to reach the last level (never below 0).
    int getCopiesToMaxLevel(const std::string& card) const;
    // Copies collected since the starting level, those spent included.
    int getTotalCopies(const std::string& card) const;
    // `count` copies at the card's rarity price.
    int getCopiesValueInCoins(const std::string& card, int count) const;
    // Adds (or, negative, spends) copies. Copies past what the last level
    // needs are paid in coins; the card then rises as far as its copies pay.
    // Answers the copies paid in coins.
    int addCardAmount(const std::string& card, int amount);
    bool canUpgradeCard(const std::string& card, bool checkCoins) const;
    // Raises the card one level, spending the copies (never the coins).
    bool upgradeCard(const std::string& card, bool checkCoins);
    bool canUpgradeAnyCard(bool checkCoins) const;

    // --- In-play tuning ---
    float getNewCardCooldown(const std::string& card) const;
    float getFirstCooldownMultiplier(const std::string& card) const;
    // The screen rectangle at the bottom centre where a dragged card has no
    // target, grown by the bottom safe-area inset; empty without
    // "exclusion_zone".
    engine::Rect getExclusionZone() const;
    int getGoldAmount() const;
    int getDiscardCost() const;
    float getOilCooldown() const;
    float getGoldCooldown() const;
    // The factor on the gold of a stage's last waves; 1.0 until they come.
    float getGoldAmountMultiplier() const { return goldAmountMultiplier_; }
    void applyGoldAmountMultiplier();
    // Every stage starts from 1.0, so the last waves of one stage never
    // raise the gold of the next.
    void resetGoldAmountMultiplier() { goldAmountMultiplier_ = 1.0f; }
    // How many waves before the last the factor takes effect.
    int getGoldMultiplierWaveOffset() const;
    float getGoldChestTime() const;
    float getGoldChestAmount() const;
    int getChestsPerWave() const;

    // --- Deck and lists ---
    engine::ValueVector getDeck() const { return deck_; }
    // The hand of the campaign's first stage outside challenges: the
    // settings' "tutorial_deck" when they give one (the lessons' cards),
    // else their starting "deck".
    engine::ValueVector getFirstStageDeck() const;
    void setDeck(const engine::ValueVector& deck);
    bool isInDeck(const std::string& card) const;
    // The first deck entry equal to `oldCard` becomes `newCard`.
    void replaceDeckCard(const std::string& newCard, const std::string& oldCard);
    std::string getEquippedHero() const { return equippedHero_; }
    void setEquippedHero(const std::string& card);
    // The "unit" of the equipped hero's card: the hero a stage creates.
    std::string getEquippedHeroUnit() const;
    // Appends the deck just played to the used decks; once exactly
    // "max_deck_cache" decks are kept, the oldest goes first. A longer list
    // (an older save) is left as it is.
    void recordUsedDeck();
    // How often the card appears over every used deck.
    int countCardInUsedDecks(const std::string& card) const;
    // The cards played in stages since start-up, in the order played.
    void addPlayedCard(const std::string& card) { playedCards_.push_back(card); }
    const std::vector<std::string>& getPlayedCards() const { return playedCards_; }
    // Puts the card into the first free slot of its kind ("card_tower_locked"
    // for tower cards, "card_tactic_locked" otherwise). A card already in the
    // deck, a hero card and the fire truck are never placed.
    void equipCardInFreeSlot(const std::string& card);
    // Cards won in a stage wait here until the map places them.
    void addAutoEquipCard(const std::string& card);
    void equipAutoEquipCards();
    // The deck's cards lose their new mark.
    void removeDeckCardsFromNewCards();
    // Appends a card to the cards to announce, even when it is listed
    // already: `removeNewCard` takes every mention away.
    void addNewCard(const std::string& card);
    // Whether the cards to announce hold a hero card (`heroes`) or another.
    bool hasNewCards(bool heroes) const;
    // The player has seen the card's unlock (no duplicate test).
    void addShownCard(const std::string& card);
    void setCardWon(const std::string& card, bool won);
    // The definition's "stars_needed"; 0 without one.
    int getStarsNeeded(const std::string& card) const;
    // {"background", "top"}: the frames of the card's face by rarity, by
    // whether it is a tower card and whether it is drawn active.
    engine::ValueMap getCardFrameSprites(const std::string& card, bool active) const;
    // The new-card cooldown of the card that brings the unit; of the first
    // such card by name when several do, 0 when none does.
    float getCardCooldownForUnit(const std::string& unitName) const;
    // The unlocked cards of the catalogue in its order (repeats kept).
    std::vector<std::string> getUnlockedCatalogueCards() const;
    // A random unlocked card of the kind ("tower", "tactic", "hero"; empty:
    // any), one still below its last level when there is one; empty when
    // no card of the kind is unlocked.
    std::string pickCardOfKind(const std::string& kind) const;

    // --- Card skills ---
    // A card has a base skill whose level follows the card's level, and two
    // unlockable skills bought and raised with skill points. Points are
    // never stored: they are earned by card levels and spent by skill
    // levels. Inside a challenge stage "cap_skills" caps every skill level.

    // The name of an upgrade tier: tier 1 the name itself, tier 2 with
    // "_upgraded", any other tier with "_upgraded_" and tier - 1.
    static std::string getUpgradedName(const std::string& name, int tier);
    // The "key" of the first two "unlockable_skills" entries; empty when the
    // card has fewer than two.
    engine::ValueVector getUnlockableSkillKeys(const std::string& card) const;
    // The first "unlockable_skills" entry whose "key" is `key`; empty when none.
    engine::ValueMap getUnlockableSkillData(const std::string& card, const std::string& key) const;
    engine::ValueMap getBaseSkillData(const std::string& card) const;
    std::string getBaseSkillKey(const std::string& card) const;
    // 0 for tactic cards; for tower and hero cards 1 plus the rises the
    // "cards_base_skill_progression" table gives up to the card's level.
    int getBaseSkillLevel(const std::string& card) const;
    // The level of the card's first or second unlockable skill, the base
    // skill level for any other key; capped inside a challenge stage.
    int getSkillLevel(const std::string& card, const std::string& key) const;
    // The unlockable skills whose (capped) level is above 0.
    engine::ValueVector getUnlockedSkillKeys(const std::string& card) const;
    // The points that raise the skill from `level` (-1: its own level) by
    // one; -1 for a key that names no skill of the card, 0 for a skill
    // without a price list.
    int getSkillUpgradeCost(const std::string& card, const std::string& key, int level = -1) const;
    // What the stored levels of the two unlockable skills have cost.
    int getSpentSkillPoints(const std::string& card) const;
    // Earned minus spent; negative when a challenge caps the card's level
    // below what was spent. 0 for a locked card.
    int getAvailableSkillPoints(const std::string& card) const;
    // Whether the available points pay the next step of either unlockable
    // skill or of the base skill. The maximum level is not consulted: the
    // screens test it themselves before they sell a step.
    bool canUpgradeSkill(const std::string& card) const;
    bool canAnyCardUpgradeSkill() const;
    bool canAnyHeroUpgradeSkill() const;
    // The first deck card with points to spend; empty when none.
    std::string getFirstCardWithSkillPoints() const;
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
    // What a played card brings: its base skill once above level 1, then
    // its bought skills (for a tower at level 1, to be raised in the stage
    // up to "maxLevel").
    engine::ValueVector getCardSkillsData(const std::string& card, bool forTower) const;
    // The bought unlockable skills at their own levels.
    engine::ValueVector getUnlockedSkillsData(const std::string& card) const;
    // Nothing here checks points or limits: the screens do before calling.
    // Each marks the save pending; setting and raising announce
    // "on_skill_points_change" with the card name.
    void setSkillLevel(const std::string& card, int level, const std::string& key);
    void resetSkillLevel(const std::string& card, const std::string& key);
    // Raises the skill whose key occurs in a tier name; the bare key itself
    // changes nothing.
    void upgradeSkillByName(const std::string& card, const std::string& name);
    // Both (or either) unlockable skill at "skills_upgrades_limit" + 1.
    bool areCardSkillsMaxed(const std::string& card) const;
    bool isAnyCardSkillMaxed(const std::string& card) const;
    // Every card with an unlock condition has both skills at the maximum.
    bool areAllCardsSkillsMaxed() const;

    // --- Random picks ---
    // Whether a card passes a caller's filter; gets the name and a copy of
    // the definition.
    using CardPredicate = std::function<bool(const std::string&, engine::ValueMap)>;
    // A uniform pick over the catalogue's cards that pass: unlocked (unless
    // `includeLocked`), of an allowed kind and accepted by the predicate
    // (when given). Empty when none passes.
    std::string getRandomCard(bool includeLocked, bool allowHeroes, bool allowNonHeroes,
                              const CardPredicate& predicate) const;
    bool hasRandomCard(bool includeLocked, bool allowHeroes, bool allowNonHeroes,
                       const CardPredicate& predicate) const;
    // A reward card of the rarity. `mode` "" rolls between a uniform and a
    // weighted pick, "random" is uniform, anything else weighted; a weighted
    // pick may offer a locked card, else favours the fewest copies.
    std::string pickRewardCard(const std::string& rarity, const std::string& mode) const;

    // --- The slot section ---
    engine::ValueMap save() const;
    // Lays the saved records over the collection, raising a level below the
    // card's start; takes the deck only when it names defined cards.
    void load(const engine::ValueMap& section);
    // The collection of a new game.
    void resetCollection();

    // The challenge data of the stage now running (empty outside a stage).
    // The stage installs it; the card manager sits below the stage.
    using ChallengeDataSource = std::function<engine::ValueMap()>;
    static void setChallengeDataSource(ChallengeDataSource source);

private:
    CardManager();
    // The cap a running challenge puts on `key` ("cap_level", "cap_skills");
    // false outside a challenge or without that cap.
    static bool challengeCap(const char* key, int& cap);
    int skillsLimit(const std::string& card) const;
    const engine::ValueMap& stateOf(const std::string& card) const;
    int storedLevel(const std::string& card) const;
    const engine::ValueMap& levelTable(const std::string& card, bool counting) const;
    // Takes the starting collection, then the pools, into the catalogue,
    // each card with a fresh state record.
    void buildCollection(bool newGame);
    // Takes a card of the starting collection (`starting`) or of a pool into
    // the catalogue with a fresh state record.
    void addToCatalogue(const std::string& card, bool starting, bool newGame);

    engine::ValueMap settings_;
    float goldAmountMultiplier_ = 1.0f;
    engine::ValueVector deck_;
    std::map<std::string, engine::ValueMap> cardStates_;
    std::vector<std::string> catalogue_;
    std::vector<std::string> newCards_;
    std::vector<std::string> shownCards_;
    std::vector<engine::ValueVector> usedDecks_;
    std::vector<std::string> playedCards_;
    std::vector<std::string> autoEquipCards_;
    std::map<std::string, engine::ValueMap> poolOrigins_;
    engine::ValueVector lessAmountChances_;
    engine::ValueMap rarityPrices_;
    float chanceLessXpCard_ = 0.0f;
    float chanceNewCard_ = 0.0f;
    std::string equippedHero_ = "card_epic_mad_marc";
};
