// The deck, the equipped hero, the decks played, the cards waiting for a
// free slot, and how a card face is drawn.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;

ValueVector CardManager::getFirstStageDeck() const {
    for (const char* key : {"tutorial_deck", "deck"}) {
        const Value& list = valueAt(settings_, key);
        if (list.getType() == Value::Type::VECTOR) return list.asValueVector();
    }
    return {};
}

void CardManager::setDeck(const engine::ValueVector& deck) {
    deck_ = deck;
    GameSave::getInstance()->setSavePending(true);
}

bool CardManager::isInDeck(const std::string& card) const {
    return std::any_of(deck_.begin(), deck_.end(),
                       [&card](const engine::Value& entry) { return entry.asString() == card; });
}

void CardManager::replaceDeckCard(const std::string& newCard, const std::string& oldCard) {
    for (engine::Value& entry : deck_) {
        if (entry.asString() == oldCard) {
            entry = newCard;
            break;
        }
    }
    GameSave::getInstance()->setSavePending(true);
}

void CardManager::setEquippedHero(const std::string& card) {
    equippedHero_ = card;
    GameSave::getInstance()->setSavePending(true);
}

std::string CardManager::getEquippedHeroUnit() const {
    return valueAt(getCardData(equippedHero_), "unit").asString();
}

void CardManager::recordUsedDeck() {
    // Only a full cache drops its oldest deck: a longer list from an older
    // save keeps growing. Without a limit (or below 1) every deck is kept.
    const int kept = valueAt(settings_, "max_deck_cache").asInt();
    if (kept >= 1 && static_cast<int>(usedDecks_.size()) == kept) usedDecks_.erase(usedDecks_.begin());
    usedDecks_.push_back(deck_);
    GameSave::getInstance()->setSavePending(true);
}

int CardManager::countCardInUsedDecks(const std::string& card) const {
    int count = 0;
    for (const ValueVector& deck : usedDecks_) {
        count += static_cast<int>(std::count_if(deck.begin(), deck.end(),
                                                [&card](const Value& entry) { return entry.asString() == card; }));
    }
    return count;
}

void CardManager::equipCardInFreeSlot(const std::string& card) {
    if (isInDeck(card) || card == "tower_firetrucker") return;
    const ValueMap& definition = getCardData(card);
    if (valueAt(mapOf(valueAt(definition, "info")), "is_hero").asBool()) return;
    const bool tower = isTowerType(valueAt(definition, "type").asInt());
    const char* freeSlot = tower ? "card_tower_locked" : "card_tactic_locked";
    if (isInDeck(freeSlot)) replaceDeckCard(card, freeSlot);
}

void CardManager::addAutoEquipCard(const std::string& card) {
    autoEquipCards_.push_back(card);
    GameSave::getInstance()->setSavePending(true);
}

void CardManager::equipAutoEquipCards() {
    if (autoEquipCards_.empty()) return;
    const std::vector<std::string> waiting = std::move(autoEquipCards_);
    autoEquipCards_.clear();
    for (const std::string& card : waiting) equipCardInFreeSlot(card);
    GameSave::getInstance()->setSavePending(true);
}

void CardManager::removeDeckCardsFromNewCards() {
    for (const Value& entry : ValueVector(deck_)) removeNewCard(entry.asString());
}

void CardManager::addNewCard(const std::string& card) {
    // A nameless card would be announced as a blank face.
    if (card.empty()) return;
    newCards_.push_back(card);
    GameSave::getInstance()->setSavePending(true);
}

bool CardManager::hasNewCards(bool heroes) const {
    return std::any_of(newCards_.begin(), newCards_.end(), [this, heroes](const std::string& card) {
        return (getCardKind(card) == "hero") == heroes;
    });
}

void CardManager::addShownCard(const std::string& card) {
    shownCards_.push_back(card);
    GameSave::getInstance()->setSavePending(true);
}

void CardManager::setCardWon(const std::string& card, bool won) {
    // A card won before it had a record starts at its starting level, as a
    // loaded one does.
    const auto [state, created] = cardStates_.try_emplace(card);
    if (created) state->second["level"] = getInitialLevel(card);
    state->second["winned"] = won;
    GameSave::getInstance()->setSavePending(true);
}

int CardManager::getStarsNeeded(const std::string& card) const {
    return valueAt(getCardData(card), "stars_needed").asInt();
}

ValueMap CardManager::getCardFrameSprites(const std::string& card, bool active) const {
    const std::string rarity = getCardRarity(card);
    const bool tower = isTowerType(valueAt(getCardData(card), "type").asInt());
    // Every face drawn inactive shares one background.
    int background = 7;
    int top = 1;
    if (rarity == "epic") {
        top = 3;
        if (active) background = tower ? 6 : 12;
    } else if (rarity == "rare") {
        top = 2;
        if (active) background = tower ? 5 : 11;
    } else if (active) {
        background = tower ? 4 : 10;
    }
    char backgroundName[40];
    char topName[32];
    std::snprintf(backgroundName, sizeof backgroundName, "cards_background_%04d.png", background);
    std::snprintf(topName, sizeof topName, "cards_top_%04d.png", top);
    return ValueMap{{"background", Value(backgroundName)}, {"top", Value(topName)}};
}

float CardManager::getCardCooldownForUnit(const std::string& unitName) const {
    // The settings' map has no order of its own: the first card by name
    // answers, so the answer does not depend on how the map was read.
    std::vector<std::string> bringing;
    for (const auto& [name, definition] : mapOf(valueAt(settings_, "cards"))) {
        const Value& unit = valueAt(mapOf(definition), "unit");
        if (unit.getType() != Value::Type::NONE && unit.asString() == unitName) bringing.push_back(name);
    }
    if (bringing.empty()) return 0.0f;
    return getNewCardCooldown(*std::min_element(bringing.begin(), bringing.end()));
}
