// The deck, the equipped hero, the decks played and the cards to announce.
#include <algorithm>

#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"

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

void CardManager::recordUsedDeck() {
    const engine::Value& limit = engine::valueAt(settings_, "max_deck_cache");
    const int kept = limit.asInt();
    // Without a limit (or a limit below 1) every deck is kept.
    while (kept >= 1 && static_cast<int>(usedDecks_.size()) >= kept) usedDecks_.erase(usedDecks_.begin());
    usedDecks_.push_back(deck_);
    GameSave::getInstance()->setSavePending(true);
}

void CardManager::addNewCard(const std::string& card) {
    if (card.empty()) return;
    if (std::find(newCards_.begin(), newCards_.end(), card) != newCards_.end()) return;
    newCards_.push_back(card);
    GameSave::getInstance()->setSavePending(true);
}

bool CardManager::hasNewCards(bool heroes) const {
    return std::any_of(newCards_.begin(), newCards_.end(), [this, heroes](const std::string& card) {
        return (getCardKind(card) == "hero") == heroes;
    });
}
