#pragma once

#include <string>
#include <vector>

#include "game/save/SavedSection.h"

// Campaign progress; slot section "campaign", whose "levels" list holds {"level_world", "level_index", "stars"}.
class GameCampaign : public SavedSection {
public:
    static GameCampaign* getInstance();

    // The stars stored for a stage; 0 when it was never won.
    int getStageStars(const std::string& world, int stage) const;
    // Whether the stage has a record: it has been shown on the map.
    bool isStageUnlocked(const std::string& world, int stage) const;
    // Adds a record without stars when there is none.
    void unlockStage(const std::string& world, int stage);
    // The stages of `world` won at least once.
    int getCompletedStages(const std::string& world) const;
    // The cards that share a won stage's card copies: the deck played and
    // the hero, without the locked placeholders ("locked" in the name).
    std::vector<std::string> getStageXpCards(const std::string& world, int stage) const;
    // Records a win: the stars (a replay never takes stars away), and the
    // stage's prize (the settings' "prizes" -> world -> stage number: "xp",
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

    // The campaign settings; "lives_three_stars" and "lives_two_stars" are
    // the lives a win needs for three and for two stars.
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    const engine::ValueMap& getSettings() const { return settings_; }
    int getLivesForThreeStars() const;
    int getLivesForTwoStars() const;

    // Marks every world of the campaign list (GameWorlds) up to and including
    // `world` as completed in the section's "completed_worlds" (world key to
    // 2 for complete, 1 for half) and marks all tutorials viewed. A key that
    // is not listed changes nothing.
    void completeWorld(const std::string& world);
    // As completeWorld, with `world` itself completed only in part.
    void completeWorldHalf(const std::string& world);
    // 2 complete, 1 half, 0 not completed.
    int getWorldCompletion(const std::string& world) const;

private:
    GameCampaign() = default;
    engine::ValueMap newGameSection() const override;
    const engine::ValueMap* findLevel(const std::string& world, int stage) const;
    void completeWorldsUpTo(const std::string& world, int last);

    engine::ValueMap settings_;
};
