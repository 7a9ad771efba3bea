// The deck, the hero and the new-card list of the slot.
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"

namespace {

const engine::Value* find(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

std::vector<std::string> names(const engine::Value* list) {
    std::vector<std::string> out;
    if (list == nullptr || list->getType() != engine::Value::Type::VECTOR) return out;
    for (const engine::Value& entry : list->asValueVector()) out.push_back(entry.asString());
    return out;
}

}  // namespace

std::vector<std::string> CardManager::getCurrentDeck() const {
    if (const engine::Value* deck = find(getSection(), "deck")) return names(deck);
    return names(find(settings_, "deck"));
}

std::string CardManager::getEquippedHero() const {
    if (const engine::Value* hero = find(getSection(), "hero")) return hero->asString();
    const engine::Value* hero = find(settings_, "hero");
    return hero ? hero->asString() : std::string();
}

void CardManager::cacheCurrentDeck() {
    engine::ValueVector deck;
    for (const std::string& card : getCurrentDeck()) deck.emplace_back(card);
    engine::Value& history = getSection()["deck_history"];
    if (history.getType() != engine::Value::Type::VECTOR) history = engine::ValueVector();
    history.asValueVector().emplace_back(deck);
    GameSave::getInstance()->setSavePending(true);
}

void CardManager::addNewCard(const std::string& cardId) {
    if (cardId.empty()) return;
    engine::Value& list = getSection()["new_cards"];
    if (list.getType() != engine::Value::Type::VECTOR) list = engine::ValueVector();
    for (const engine::Value& entry : list.asValueVector()) {
        if (entry.asString() == cardId) return;
    }
    list.asValueVector().emplace_back(cardId);
    GameSave::getInstance()->setSavePending(true);
}
