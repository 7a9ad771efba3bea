/*
 * Passes the end-of-stage menu's questions and records on to the game's managers, which are
 * fetched anew on each call, so no state is kept here. Most calls are plain forwards; the ones
 * that do more announce a plutonium change, read the bonus offers from the settings file, or cope
 * with a sound engine that was not created. Recording and saving are separate calls: the caller
 * makes its records first and then asks for the save.
 */
#include "game/hud/EndStageServices.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameNotifications.h"
#include "game/save/GameSave.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"

// The object is made on the first call and lives until the program ends, so callers may keep the
// pointer and must not delete it.
EndStageServices* EndStageServices::get() {
    static EndStageServices services;
    return &services;
}

int EndStageServices::getDifficulty() { return GameDifficulty::getInstance()->getDifficulty(); }

// The result goes to the difficulty system, which takes the stars together with the flag that says
// whether the stage counts.
void EndStageServices::addMissedStars(bool countStage, int missedStars, const std::string& world,
                                      int stage) {
    GameDifficulty::getInstance()->recordIncreasePopupResult(countStage, missedStars, world, stage);
}

void EndStageServices::recordStageResult(const std::string& world, int stage, int challengeId,
                                          bool won) {
    GameDifficulty::getInstance()->recordStageResult(world, stage, challengeId, won);
}

int EndStageServices::getChallengeResult(const std::string& world, int challengeId) {
    return GameChallenges::getInstance()->getChallengeResult(world, challengeId);
}

void EndStageServices::setChallengeResult(const std::string& world, int challengeId, int bits) {
    GameChallenges::getInstance()->setChallengeResult(world, challengeId, bits);
}

int EndStageServices::getChallengePlutoniumDefault() {
    return GameChallenges::getInstance()->getPlutoniumDefault();
}

float EndStageServices::getChallengeRetryMultiplier() {
    return GameChallenges::getInstance()->getRetryMultiplier();
}

// The amount is added before the event goes out, so a screen that reads the total in its handler
// sees the new value. Adding plutonium straight through the currencies would skip this event.
void EndStageServices::addPlutonium(int amount, const std::string& source) {
    GameCurrencies::getInstance()->addPlutonium(amount, source);
    // The currencies announce their own change; the screens showing them
    // refresh on this one.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_currencies");
}

int EndStageServices::getPlutonium() { return GameCurrencies::getInstance()->getPlutonium(); }

int EndStageServices::getStageStars(const std::string& world, int stage) {
    return GameCampaign::getInstance()->getStageStars(world, stage);
}

int EndStageServices::getCompletedStages(const std::string& world) {
    return GameCampaign::getInstance()->getCompletedStages(world);
}

std::vector<std::string> EndStageServices::getCardsForStageXp(const std::string& world, int stage) {
    return GameCampaign::getInstance()->getCardsForStageXp(world, stage);
}

engine::ValueMap EndStageServices::giveStageRewards(const std::string& world, int stage,
                                                    int stars) {
    return GameCampaign::getInstance()->giveStageRewards(world, stage, stars);
}

bool EndStageServices::hasUserRatedApp() { return GameSave::getInstance()->hasUserRatedApp(); }

int EndStageServices::getRatePoints() { return GameSave::getInstance()->getRatemePoints(); }

// The points are handed on as given; a caller that wants to add to them reads the current points
// first and passes the sum.
void EndStageServices::setRatePoints(int points) {
    GameSave::getInstance()->setRatemePoints(points);
}

int EndStageServices::getRateAppUnlockStage() {
    return GameNotifications::getInstance()->getRateAppUnlockStage();
}

int EndStageServices::getRateFirstWinPoints() {
    return GameNotifications::getInstance()->getRateMeFirstWinPoints();
}

int EndStageServices::getRateReplayPoints() {
    return GameNotifications::getInstance()->getRateMeReplayPoints();
}

void EndStageServices::incrementClearedStages() { GameSave::getInstance()->addClearedStage(); }

// Only marks the save as pending; writing is left to the save call.
void EndStageServices::setSavePending() { GameSave::getInstance()->setSavePending(true); }

void EndStageServices::save() { GameSave::getInstance()->save(); }
void EndStageServices::remindOfUnsavedProgress() { GameSave::getInstance()->remindOfUnsavedProgress(); }

bool EndStageServices::isSavePending() { return GameSave::getInstance()->isSavePending(); }

void EndStageServices::recordUsedDeck() { CardManager::getInstance()->recordUsedDeck(); }

std::string EndStageServices::getEquippedHero() {
    return CardManager::getInstance()->getEquippedHero();
}

void EndStageServices::addNewCard(const std::string& cardId) {
    CardManager::getInstance()->addNewCard(cardId);
}

void EndStageServices::addAutoEquipCard(const std::string& cardId) {
    CardManager::getInstance()->addAutoEquipCard(cardId);
}

// The settings file is read again on each call, so a caller that needs the offers more than once
// should keep the result. A missing file, a missing key and a value that is not a list all give an
// empty vector, which the caller has to expect before it picks an entry.
engine::ValueVector EndStageServices::getXpBonusOffers() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Looking up the path first avoids asking for the contents of a file that is not there.
    if (files->fullPathForFilename("metagame_settings.plist").empty()) return {};
    const engine::ValueMap settings = files->getValueMapFromFile("metagame_settings.plist");
    const auto offers = settings.find("xp_plutonium_bonus");
    // The type is checked because the entry is read as a vector below; a plist may hold any kind
    // of value under this key.
    if (offers == settings.end() || offers->second.getType() != engine::Value::Type::VECTOR) {
        return {};
    }
    return offers->second.asValueVector();
}

float EndStageServices::drawRandomUnit() { return GVUtils::randomUnit(); }

bool EndStageServices::hasMainBoosterAvailable() {
    return GameBoosters::getInstance()->hasMainBoosterAvailable();
}

// Unlike adding plutonium, this sends no update_currencies event from here.
void EndStageServices::addXp(int amount) { GameCurrencies::getInstance()->addXp(amount); }

// The sound engine is used only if something else has created it, so asking for a sound does not
// start it up.
int EndStageServices::playSound(const std::string& name) {
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated();
    return sound != nullptr ? sound->playSound(name) : -1;
}

void EndStageServices::stopSound(int audioId) {
    // Accepts the -1 that playing answers when there is no sound engine, so a caller can pass back
    // the stored id without testing it.
    if (audioId < 0) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->stopSound(audioId);
    }
}
