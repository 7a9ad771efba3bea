#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

// The player's progress through the campaign: one record for every stage
// opened on the map, with the stars won on it, and the star thresholds a won
// stage is graded by. Worlds are named by their keys in the worlds list
// (GameWorlds), stages by their numbers from 1. Its slot section is
// "campaign". Main thread only.
class GameCampaign {
public:
    struct StageRecord {
        std::string world;
        int stage = 0;
        // 0: opened, not yet won.
        int stars = 0;
        // The stars before the last change setLevelCompleted made.
        int prevStars = 0;
    };

    static GameCampaign* getInstance();

    // Writes the stars of the stage, lowering them too (callers that must
    // not lower compare first), appending a record when there is none.
    // A gain announces the world's new total ("new_stars_" + world, with
    // an int*); a new campaign total lists the cards it unlocks; every call
    // sends "on_set_level_completed" and marks the save pending.
    void setLevelCompleted(const std::string& world, int stage, int stars);
    // Opens the stage (a record without stars) unless it has a record.
    void unlockStage(const std::string& world, int stage);
    bool isStageUnlocked(const std::string& world, int stage) const;
    // 0 for a stage without a record.
    int getStageStars(const std::string& world, int stage) const;
    int getWorldStars(const std::string& world) const;
    // The world's stages won at least once.
    int getCompletedStages(const std::string& world) const;
    // The stars of the listed worlds only.
    int getTotalStars() const;
    const std::vector<StageRecord>& getRecords() const { return records_; }

    // Progress grants of the content-restore service. Every non-debug stage
    // of each world up to and including `world` is won with 3 stars.
    void completeWorldsUpTo(const std::string& world);
    // Every world before `world` as above, then about half of `world`'s
    // stages, nearest to its first stage first.
    void completeHalfOfWorld(const std::string& world);

    // {"lives_three_stars", "lives_two_stars"}: the lives a win needs for
    // three and for two stars.
    engine::ValueMap getStarsConfig() const { return starsConfig_; }
    void setStarsConfig(const engine::ValueMap& config) { starsConfig_ = config; }
    int getExtraXpCards() const { return extraXpCards_; }
    float getDefaultPlutoniumFactor() const { return defaultPlutoniumFactor_; }

    // --- Stage prizes ---
    // The cards that share a won stage's card copies: the deck played and
    // the hero, without the locked placeholders ("locked" in the name).
    std::vector<std::string> getStageXpCards(const std::string& world, int stage) const;
    // Records a win (improved stars only, through setLevelCompleted; the
    // world a first win unlocks waits for the map) and pays the stage's
    // prize (the prize settings' "prizes" -> world -> stage number: "xp",
    // "extra_xp", "plutonium", "prize_factor_xp" for a stage won before).
    // The XP (times `xpMultiplier`) goes to the player and, shared out, to
    // the cards of getStageXpCards as copies. Answers {"xp", "extra_xp"
    // (when the prize has it), "plutonium", "upgradeCards": card to
    // {"isUpgrade", "oldXp", "oldLvl"}}.
    engine::ValueMap giveStageRewards(const std::string& world, int stage, int stars,
                                      float xpMultiplier = 1.0f);
    // What winning the stage pays now, from the world's "level_rewards"
    // entry of the stage ("prizes", "chests"): "chests" still to win, and
    // "xp", "coins", "plutonium", "extra_xp" when the prizes hold them. A
    // stage never won shows the full prize; each star already won moves
    // "xp", "extra_xp" and "coins" a third of the way to the replay factor.
    engine::ValueMap getStageRewardsPreview(const std::string& world, int stage) const;
    // The prize settings ("campaign_settings.plist").
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    const engine::ValueMap& getSettings() const { return settings_; }

    // --- The slot section ---
    engine::ValueMap save() const;
    // Takes the saved records; entries that are not records are left out.
    void load(const engine::ValueMap& section);
    // A new game: no records; sends "on_stars_change".
    void reset();

private:
    GameCampaign();
    // Wins every non-debug stage of the world with 3 stars.
    void completeWholeWorld(const std::string& world);
    StageRecord* findRecord(const std::string& world, int stage);
    const StageRecord* findRecord(const std::string& world, int stage) const;

    std::vector<StageRecord> records_;
    int extraXpCards_ = 0;
    float defaultPlutoniumFactor_ = 1.0f;
    engine::ValueMap starsConfig_;
    engine::ValueMap settings_;
};
