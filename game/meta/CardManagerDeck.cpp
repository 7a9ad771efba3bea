// The decks played and the new-card list of the slot.
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"

namespace {

const engine::Value* find(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

void CardManager::recordUsedDeck() {
    engine::Value& used = getSection()["used_decks"];
    if (used.getType() != engine::Value::Type::VECTOR) used = engine::ValueVector();
    engine::ValueVector& decks = used.asValueVector();
    const engine::Value* limit = find(settings_, "max_deck_cache");
    const int kept = limit ? limit->asInt() : 0;
    // Without a limit (or a limit below 1) every deck is kept.
    while (kept >= 1 && static_cast<int>(decks.size()) >= kept) decks.erase(decks.begin());
    decks.emplace_back(getDeck());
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
