#pragma once

#include <functional>
#include <optional>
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
    // Takes "extra_xp_cards" and "default_prize_factor_plutonium" of the
    // meta-game settings.
    void setPrizeSettings(const engine::ValueMap& metagame);
    int getExtraXpCards() const { return extraXpCards_; }
    float getDefaultPlutoniumFactor() const { return defaultPlutoniumFactor_; }

    // What the stage now running tells the prizes; a source answers nothing
    // while no stage runs. The stage installs it, as it sits above.
    struct RunningStage {
        float xpMultiplier = 1.0f;
        engine::ValueMap challenge;
        bool harpoonersTrial = false;
        // The card of the stage's hero in the hand; empty when it has none.
        std::string heroCard;
    };
    using RunningStageSource = std::function<std::optional<RunningStage>()>;
    static void setRunningStageSource(RunningStageSource source);

    // --- Stage prizes ---
    // Each stage's prizes and chests are the "level_rewards" entry of its
    // world (GameWorlds' worlds list).
    // The cards that share a won stage's copies: the deck played (on the
    // first stage the starting deck), the stage's hero, without the locked
    // placeholders and the cards already at their last level.
    std::vector<std::string> getCardsForStageXp(const std::string& world, int stage) const;
    // Pays a won stage: the chests of the stars won for the first time, the
    // XP (times the running stage's multiplier) to the player and, shared
    // out, as copies to getCardsForStageXp, the extra copies to a few of
    // those cards, the plutonium; a stage won before pays its replay
    // factors, the XP as far toward its factor as the preview shows for the
    // stars held. Then records improved stars and reveals what a first win
    // unlocks. Answers {"chests", "xp", "upgradeCards": card to
    // {"isUpgrade", "oldXp", "oldLvl"}, "extra_xp", "plutonium"}.
    engine::ValueMap giveStageRewards(const std::string& world, int stage, int stars);
    // What winning the stage pays now: "chests" still to win, and "xp",
    // "coins", "plutonium", "extra_xp" when the prizes hold them. A stage
    // never won shows the full prize; each star already won moves "xp",
    // "extra_xp" and "coins" a third of the way to the replay factor.
    engine::ValueMap getStageRewardsPreview(const std::string& world, int stage) const;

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
    // The replay factor on a stage's plutonium once it holds a star.
    float plutoniumFactor(const engine::ValueMap& prizes, int heldStars) const;

    std::vector<StageRecord> records_;
    int extraXpCards_ = 0;
    float defaultPlutoniumFactor_ = 1.0f;
    engine::ValueMap starsConfig_;
};
