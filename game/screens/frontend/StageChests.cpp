/*
 * Holds the chests of won stages in one list that lasts as long as the program, and turns such a
 * list into a single reward map. Results enter through queue, which drops entries that are not
 * maps, and leave through take, which hands over everything at once. toReward never touches the
 * shared list; it works only on the chests passed to it, so take must come first and its result be
 * passed on.
 */
#include "game/screens/frontend/StageChests.h"

#include <utility>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace stage_chests {

namespace {

ValueVector& waiting() {
    static ValueVector chests;
    return chests;
}

// The pointer refers into the given value, so it is valid only while that value lives unchanged.
const ValueMap* mapOf(const Value& value) {
    return value.getType() == Value::Type::MAP ? &value.asValueMap() : nullptr;
}

// A missing key or one that holds no list adds nothing. Duplicate entries are kept.
void append(ValueVector& into, const ValueMap& chest, const char* key) {
    const auto found = chest.find(key);
    if (found == chest.end() || found->second.getType() != Value::Type::VECTOR) return;
    const ValueVector& list = found->second.asValueVector();
    into.insert(into.end(), list.begin(), list.end());
}

}  // namespace

void queue(const ValueVector& chests) {
    for (const Value& chest : chests) {
        if (mapOf(chest) != nullptr) waiting().push_back(chest);
    }
}

// The list is moved out and replaced by an empty one in the same step, so a second call returns
// nothing until queue runs again.
ValueVector take() { return std::exchange(waiting(), ValueVector()); }

ValueMap toReward(const ValueVector& chests) {
    ValueVector maps;
    for (const Value& chest : chests) {
        if (mapOf(chest) != nullptr) maps.push_back(chest);
    }
    if (maps.empty()) return {};
    // Counted after filtering: two entries of which one is not a map still give the plain single
    // chest, without any of the pack keys.
    if (maps.size() == 1) return maps.front().asValueMap();
    // The recap of a pack reads the totals at its top level; the same card
    // named by two chests is merged there.
    ValueVector cards, cardsGold;
    int coins = 0, plutonium = 0;
    // Coins are written even when 0, but plutonium appears only if some chest names it. Chests
    // with 100 coins, and 50 coins plus 2 plutonium, give 150 and 2.
    bool anyPlutonium = false;
    for (const Value& value : maps) {
        const ValueMap& chest = value.asValueMap();
        append(cards, chest, "cards");
        append(cardsGold, chest, "cardsGold");
        if (const auto found = chest.find("coins"); found != chest.end()) coins += found->second.asInt();
        if (const auto found = chest.find("plutonium"); found != chest.end()) {
            plutonium += found->second.asInt();
            anyPlutonium = true;
        }
    }
    ValueMap pack{{"show_separeted_chests", Value(true)},
                  {"chests_rewards", Value(maps)},
                  {"cards", Value(cards)},
                  {"cardsGold", Value(cardsGold)},
                  {"coins", Value(coins)}};
    // The pack rattles with the sound of its first chest.
    const auto type = maps.front().asValueMap().find("chest_type");
    if (type != maps.front().asValueMap().end()) pack["chest_type"] = type->second;
    if (anyPlutonium) pack["plutonium"] = Value(plutonium);
    return pack;
}

}  // namespace stage_chests
