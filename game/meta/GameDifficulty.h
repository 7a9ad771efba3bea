#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Value.h"

// The difficulty the player chose and the two multipliers it puts on a
// stage: enemies' health and the damage of the player's army, by unit type,
// world or default (the "difficulty" map of "metagame_settings.plist").
// A player who keeps losing a stage has its multipliers eased toward the
// next lower level's; wins and missed stars count toward proposing a higher
// level. Its slot section is "difficulty". Main thread only.
class GameDifficulty {
public:
    enum Level : int32_t { EASY = 0, NORMAL = 1, HARD = 2, IMPOSSIBLE = 3 };

    static GameDifficulty* getInstance();

    int32_t getDifficulty() const { return difficulty_; }
    // "EASY", "NORMAL", "HARD" or "IMPOSSIBLE"; any other level is "NORMAL".
    std::string getDifficultyName() const { return getDifficultyName(difficulty_); }
    static std::string getDifficultyName(int32_t level);
    // Clears the loss records and the popup counters, stores the level and
    // (until the player used the switch) turns the dynamic difficulty on
    // for NORMAL and off for HARD; sends "on_difficulty_change". Nothing
    // when the level is the current one.
    void setDifficulty(int32_t level);
    bool isDynamicDifficultyEnabled() const { return dynamicDifficulty_; }
    void setDynamicDifficulty(bool enabled);
    // Stage 20 of "order" is won.
    bool isImpossibleUnlocked() const;

    // The multipliers of the selected level, before easing.
    float getBaseHealthModifier(const std::string& world, const std::string& unitName) const;
    float getBaseDamageModifier(const std::string& world) const;
    // The multipliers a stage gets: eased toward the next lower level after
    // repeated losses on the stage (or its challenge `challengeId`, 0 for
    // none), and past it while the losses go on, though never below a tenth
    // of the smaller of the two levels' multipliers.
    float getHealthModifier(const std::string& world, const std::string& unitName, int stage,
                            int challengeId) const;
    float getDamageModifier(const std::string& world, int stage, int challengeId) const;

    int32_t getLossCount(const std::string& world, int stage, int challengeId) const;
    // A win clears the stage's loss count, a loss adds one. A challenge's
    // result replaces the counts of the stage's other challenges.
    void recordStageResult(const std::string& world, int stage, int challengeId, bool won);
    // Counts a win and the stars missed toward proposing a higher level;
    // both counters start over once the missed stars reach the reset count.
    void recordIncreasePopupResult(bool won, int32_t missedStars, const std::string& world, int stage);
    bool shouldShowIncreasePopup() const;
    void resetIncreasePopupCounters();
    int32_t getIncreasePopupWins() const { return popupWins_; }
    int32_t getIncreasePopupMissedStars() const { return popupMissedStars_; }

    // The "difficulty" map of the settings.
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    const engine::ValueMap& getSettings() const { return settings_; }

    // Whether the campaign map now plays the reveal of a new world. The map
    // installs it; the difficulty sits below the screens.
    using RevealQuery = std::function<bool()>;
    static void setRevealingWorldQuery(RevealQuery query);

    // --- The slot section ---
    engine::ValueMap save() const;
    void load(const engine::ValueMap& section);
    void reset();

private:
    GameDifficulty();
    float lookupModifier(const std::string& world, const std::string& unitName, const char* table,
                         const std::string& levelName) const;
    float getBlendFactor(int32_t losses) const;
    // base eased toward `lower` when the stage's losses call for it.
    float ease(float base, float lower, const std::string& world, int stage, int challengeId) const;
    const engine::ValueMap& dynamicSettings() const;

    int32_t difficulty_ = NORMAL;
    bool dynamicDifficulty_ = true;
    bool wasDynamicDifficultySetByPlayer_ = false;
    int32_t popupWins_ = 0;
    int32_t popupMissedStars_ = 0;
    engine::ValueMap losses_;
    engine::ValueMap settings_;
};
