// When a card becomes available to the player, and the lists that announce
// newly unlocked cards.
#include <algorithm>

#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"

using engine::isPresent;
using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;

namespace {

// "stage_needed", 1 when the definition leaves it out.
int stageNeeded(const ValueMap& definition) {
    const Value& stage = valueAt(definition, "stage_needed");
    return isPresent(stage) ? stage.asInt() : 1;
}

// Any name not listed here reads as "4", so a further world needs its own line, or its cards would
// be announced with that number.
std::string worldNumberText(const std::string& world) {
    if (world == "wasteland") return "1";
    if (world == "swamp") return "2";
    if (world == "overgrown") return "3";
    if (world == "underground") return "5";
    return "4";
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool CardManager::isCardWon(const std::string& card) const { return valueAt(stateOf(card), "winned").asBool(); }

// The state keeps a number here, and any value but 0 counts as bought.
bool CardManager::isCardPurchased(const std::string& card) const {
    return valueAt(stateOf(card), "purchased").asInt() != 0;
}

// Such a card is opened by buying or winning it, so updateNewCards never announces it as newly
// reached.
bool CardManager::hasNoUnlockCondition(const std::string& card) const {
    const ValueMap& definition = getCardData(card);
    return !isPresent(definition, "stars_needed") && !isPresent(definition, "world_needed");
}

// The order of the tests decides. A win opens the card whatever else it asks for, and a purchase
// counts just for cards without "stars_needed". If a definition holds both conditions, the world
// is tested and the stars are not looked at.
bool CardManager::isCardUnlocked(const std::string& card) const {
    const ValueMap& definition = getCardData(card);
    if (valueAt(definition, "can_be_winned").asBool() && isCardWon(card)) return true;
    const bool starsCondition = isPresent(definition, "stars_needed");
    if (!starsCondition && isCardPurchased(card)) return true;
    const GameCampaign* campaign = GameCampaign::getInstance();
    if (isPresent(definition, "world_needed")) {
        // One star on the needed stage is enough, which means the stage has been beaten at least
        // once.
        return campaign->getStageStars(valueAt(definition, "world_needed").asString(), stageNeeded(definition)) > 0;
    }
    // With "stars_needed" 40, a total of 39 keeps the card locked and 40 opens it. A card with
    // neither condition that was not bought or won ends here as false.
    return starsCondition && campaign->getTotalStars() >= valueAt(definition, "stars_needed").asInt();
}

// The "state" tells the caller what to show: 0 in the deck or equipped, 1 available, 2 still to be
// bought, 3 or 5 waiting for a stage, 4 waiting for stars. The extra keys come with 3, 4 and 5
// alone, so read the state first.
ValueMap CardManager::getUnlockInfo(const std::string& card) const {
    if (isInDeck(card) || card == equippedHero_) return {{"state", Value(0)}};
    const ValueMap& definition = getCardData(card);
    if (valueAt(definition, "can_be_winned").asBool() && isCardWon(card)) return {{"state", Value(1)}};
    const GameCampaign* campaign = GameCampaign::getInstance();
    if (isPresent(definition, "world_needed")) {
        const std::string world = valueAt(definition, "world_needed").asString();
        const int stage = stageNeeded(definition);
        if (campaign->getStageStars(world, stage) > 0) return {{"state", Value(1)}};
        // Held in a local because `number` below refers into it; calling valueAt on the temporary
        // would leave that reference dangling.
        const ValueMap flag = GameWorlds::getInstance()->getStageFlag(world, stage);
        const Value& number = valueAt(flag, "stage_number");
        // State 5 stands for a card that needs the first stage of its world, 3 for one that needs
        // another stage.
        return {{"state", Value(stage == 1 ? 5 : 3)},
                {"world", Value(world)},
                {"stage_needed", Value(stage)},
                {"level_number", Value(isPresent(number) ? number.asInt() : 1)},
                {"world_number", Value(worldNumberText(world))}};
    }
    if (isPresent(definition, "stars_needed")) {
        const int stars = valueAt(definition, "stars_needed").asInt();
        if (campaign->getTotalStars() < stars) return {{"state", Value(4)}, {"stars", Value(stars)}};
        return {{"state", Value(1)}};
    }
    return {{"state", Value(isCardPurchased(card) ? 1 : 2)}};
}

bool CardManager::isCardKnown(const std::string& card) const {
    return contains(shownCards_, card) || hasNoUnlockCondition(card) || card == "card_epic_mad_marc";
}

// Can be run repeatedly: cards already listed or already known are skipped, so no card is added
// twice by it. A card in the deck has state 0 and is not announced either.
void CardManager::updateNewCards() {
    for (const std::string& card : catalogue_) {
        if (contains(newCards_, card) || isCardKnown(card)) continue;
        if (valueAt(getUnlockInfo(card), "state").asInt() == 1) newCards_.push_back(card);
    }
}

// The save is marked pending even when the card was not in the list.
void CardManager::removeNewCard(const std::string& card) {
    newCards_.erase(std::remove(newCards_.begin(), newCards_.end(), card), newCards_.end());
    GameSave::getInstance()->setSavePending(true);
}

bool CardManager::isNewCard(const std::string& card) const { return contains(newCards_, card); }

// Splits newCards_ together with getNewNonHeroCards: a listed card lands in exactly one of the two
// results, in the order it was added.
std::vector<std::string> CardManager::getNewHeroCards() const {
    std::vector<std::string> heroes;
    for (const std::string& card : newCards_) {
        if (valueAt(mapOf(valueAt(getCardData(card), "info")), "is_hero").asBool()) heroes.push_back(card);
    }
    return heroes;
}

std::vector<std::string> CardManager::getNewNonHeroCards() const {
    std::vector<std::string> others;
    for (const std::string& card : newCards_) {
        if (!valueAt(mapOf(valueAt(getCardData(card), "info")), "is_hero").asBool()) others.push_back(card);
    }
    return others;
}

// A card can be in both lists, since being shown does not by itself take it out of newCards_ here.
std::vector<std::string> CardManager::getUnseenNewCards() const {
    std::vector<std::string> unseen;
    for (const std::string& card : newCards_) {
        if (!contains(shownCards_, card)) unseen.push_back(card);
    }
    return unseen;
}
