#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

// What the end of a stage asks of the meta-game systems, the save and the
// settings, in one place: the end-of-stage menu records a result through
// these calls and nothing else, so that it saves once, after all of its
// records. Each call forwards to the game's singletons.
class EndStageServices {
public:
    ~EndStageServices() = default;

    // The one set of services.
    static EndStageServices* get();

    // Difficulty.
    int getDifficulty();
    void addMissedStars(bool countStage, int missedStars, const std::string& world,
                                int stage);
    void recordStageResult(const std::string& world, int stage, int challengeId,
                                    bool won);
    // Challenges.
    int getChallengeResult(const std::string& world, int challengeId);
    void setChallengeResult(const std::string& world, int challengeId, int bits);
    int getChallengePlutoniumDefault();
    float getChallengeRetryMultiplier();
    // Currencies.
    void addPlutonium(int amount, const std::string& source);
    int getPlutonium();
    void addXp(int amount);
    // Campaign.
    int getStageStars(const std::string& world, int stage);
    int getCompletedStages(const std::string& world);
    std::vector<std::string> getCardsForStageXp(const std::string& world, int stage);
    engine::ValueMap giveStageRewards(const std::string& world, int stage, int stars);
    // Rate prompt.
    bool hasUserRatedApp();
    int getRatePoints();
    void setRatePoints(int points);
    int getRateAppUnlockStage();
    int getRateFirstWinPoints();
    int getRateReplayPoints();
    // Save.
    void incrementClearedStages();
    void setSavePending();
    void save();
    // Cards.
    void recordUsedDeck();
    std::string getEquippedHero();
    void addNewCard(const std::string& cardId);
    // A card won in the stage takes a free deck slot on the next map visit.
    void addAutoEquipCard(const std::string& cardId);
    // The XP bonus offers ("xp_plutonium_bonus" of "metagame_settings.plist")
    // and the one draw that picks among them.
    engine::ValueVector getXpBonusOffers();
    float drawRandomUnit();
    // Boosters.
    bool hasMainBoosterAvailable();
    // Sound effects by name; the id answered is -1 when nothing plays.
    int playSound(const std::string& name);
    void stopSound(int audioId);
    // True while a change is not on disk: the last save could not write it.
    bool isSavePending();
    // Tells the player again that the latest save failed, and why.
    void remindOfUnsavedProgress();
};
