#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/base/Value.h"

// The missions of each world ("challenges_settings.plist"), the player's
// result for each of them, and the trophy road: per world, the rewards that
// unlock as won missions add up. A result is a set of difficulty bits (see
// getDifficultyBit); a mission with any bit is won. Slot section
// "missions". Main thread only.
class GameChallenges {
public:
    static GameChallenges* getInstance();

    // Takes "challenges_settings.plist": "missions" (world key to its list of
    // mission maps), "lives_default", "plutonium_default",
    // "retry_multiplier" and "trophy_road_default_reward" ({"type", "qty"}).
    void setSettings(const engine::ValueMap& settings);

    // --- Results ---
    // 0 when none, or for a name that is not one of the five worlds.
    int getChallengeResult(const std::string& world, int id) const;
    // Adds `bits` to the stored result; only a new bit changes anything
    // (and marks the save pending).
    void setChallengeResult(const std::string& world, int id, int bits);
    static bool isChallengeWon(int result) { return result > 0; }
    static bool hasResultBits(int result, int bits) { return (result & bits) == bits; }
    // Difficulty 0 to 3 gives the bit 1, 2, 4, 8; anything else 0.
    static int getDifficultyBit(int difficulty);
    int countWonMissions(const std::string& world) const;

    // --- Settings ---
    engine::ValueVector getWorldMissions(const std::string& world) const;
    // How many missions the settings list over every world.
    int getMissionsTotal() const;
    // The lives of a mission whose data names none.
    int getDefaultLives() const { return defaultLives_; }
    void setDefaultLives(int lives) { defaultLives_ = lives; }
    // Paid for a won mission whose data names no "plutonium".
    int getPlutoniumDefault() const { return defaultPlutonium_; }
    // The factor on that pay for a mission won before.
    float getRetryMultiplier() const { return retryMultiplier_; }

    // --- Trophy road ---
    // These setters change memory only; the next save takes them along.
    int getLastMissionWinned(const std::string& world) const;
    void setLastMissionWinned(const std::string& world, int count);
    // Step threshold (decimal text) to the reward granted there.
    engine::ValueMap getTrophyRewards(const std::string& world) const;
    void setTrophyReward(const std::string& world, int threshold, const engine::ValueMap& reward);
    // Shows (`checkOnly`) or grants the trophy-road step `step` reached at
    // `threshold` won missions. Answers {"checked": whether the step can be
    // granted as it is, "upgraded": whether it raises an unlocked card a
    // level, "newCard": a card it unlocked}. A step that cannot be granted
    // grants the default reward instead; a grant is stored under the
    // threshold.
    engine::ValueMap claimTrophyReward(const std::string& world, const engine::ValueMap& step, int threshold,
                                       bool checkOnly);

    // --- The slot section ---
    engine::ValueMap save() const;
    // Starts from reset; a mission listed twice keeps its first result.
    void load(const engine::ValueMap& section);
    // No results and no trophy road; the settings stay.
    void reset();

private:
    GameChallenges();
    using Results = std::map<int, int>;
    Results* resultsOf(const std::string& world);
    const Results* resultsOf(const std::string& world) const;

    std::array<Results, 5> results_;
    int defaultLives_ = 0;
    int defaultPlutonium_ = 0;
    float retryMultiplier_ = 0.0f;
    engine::ValueMap missions_;
    engine::ValueMap trophyRoad_;
    engine::ValueMap defaultReward_;
};
