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
    virtual ~EndStageServices() = default;

    // The one set of services.
    static EndStageServices* get();

    // Difficulty.
    virtual int getDifficulty();
    virtual void addMissedStars(bool countStage, int missedStars, const std::string& world,
                                int stage);
    virtual void recordStageResult(const std::string& world, int stage, int challengeId,
                                    bool won);
    // Challenges.
    virtual int getChallengeResult(const std::string& world, int challengeId);
    virtual void setChallengeResult(const std::string& world, int challengeId, int bits);
    virtual int getChallengePlutoniumDefault();
    virtual float getChallengeRetryMultiplier();
    // Currencies.
    virtual void addPlutonium(int amount, const std::string& source);
    virtual int getPlutonium();
    virtual void addXp(int amount);
    // Campaign.
    virtual int getStageStars(const std::string& world, int stage);
    virtual int getCompletedStages(const std::string& world);
    virtual std::vector<std::string> getCardsForStageXp(const std::string& world, int stage);
    virtual engine::ValueMap giveStageRewards(const std::string& world, int stage, int stars);
    // Rate prompt.
    virtual bool hasUserRatedApp();
    virtual int getRatePoints();
    virtual void setRatePoints(int points);
    virtual int getRateAppUnlockStage();
    virtual int getRateFirstWinPoints();
    virtual int getRateReplayPoints();
    // Save.
    virtual void incrementClearedStages();
    virtual void setSavePending();
    virtual void save();
    // Cards.
    virtual void recordUsedDeck();
    virtual std::string getEquippedHero();
    virtual void addNewCard(const std::string& cardId);
    // A card won in the stage takes a free deck slot on the next map visit.
    virtual void addAutoEquipCard(const std::string& cardId);
    // The XP bonus offers ("xp_plutonium_bonus" of "metagame_settings.plist")
    // and the one draw that picks among them.
    virtual engine::ValueVector getXpBonusOffers();
    virtual float drawRandomUnit();
    // Boosters.
    virtual bool hasMainBoosterAvailable();
    // Sound effects by name; the id answered is -1 when nothing plays.
    virtual int playSound(const std::string& name);
    virtual void stopSound(int audioId);
    // True while a change is not on disk: the last save could not write it.
    virtual bool isSavePending();
    // Tells the player again that the latest save failed, and why.
    virtual void remindOfUnsavedProgress();
};
