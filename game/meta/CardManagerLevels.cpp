// Card levels bought with copies of the card.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/ValueLookup.h"
#include "game/meta/Bridges.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameShopDeals.h"
#include "game/save/GameSave.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;

namespace {

// The event carries a bare pointer, so each listener must know what type its event sends. Callers
// here pass pointers into local strings, which are gone once the caller returns.
void dispatch(const char* event, void* data = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
}

int copiesOf(const ValueMap& levelRecord) { return valueAt(levelRecord, "xp").asInt(); }

}  // namespace

void CardManager::setCardLevel(const std::string& card, int level) {
    cardStates_[card]["level"] = level;
    std::string name = card;
    // This event hands over the characters, while the level_up events below hand over the
    // std::string object; a listener that mixes the two misreads the pointer.
    dispatch("on_level_card_change", name.data());
    dispatch("level_up_card", &name);
    // Milestones compare for equality, so a jump from 9 to 11 announces none. upgradeCard climbs
    // one level at a time and so hits each one it reaches.
    if (level == 15) dispatch("level_up_card_to_lvl15", &name);
    if (level == 10) dispatch("level_up_card_to_lvl10", &name);
    if (level == 5) dispatch("level_up_card_to_lvl5", &name);
    GameSave::getInstance()->setSavePending(true);
}

int CardManager::getCardXp(const std::string& card) const {
    return valueAt(stateOf(card), "xp").asInt();
}

// A card with its own progression uses that table for counting and pricing alike; only the shared
// tables tell the two apart.
const ValueMap& CardManager::levelTable(const std::string& card, bool counting) const {
    const ValueMap& own = mapOf(valueAt(settings_, "cards_progression"));
    if (own.count(card) != 0) return mapOf(valueAt(own, card));
    // Levels are counted in the rarity's table and priced in the kind's.
    const ValueMap& shared = mapOf(valueAt(settings_, "cards_rarity_progression"));
    return mapOf(valueAt(shared, counting ? getCardRarity(card) : getCardKind(card)));
}

int CardManager::getMaxLevel(const std::string& card) const {
    // The first level needs no entry, so a table of 14 entries gives a maximum of 15.
    return static_cast<int>(levelTable(card, true).size()) + 1;
}

ValueMap CardManager::getLevelData(const std::string& card, int level) const {
    if (level > getMaxLevel(card)) return ValueMap{{"xp", Value(0)}, {"coins", Value(0)}};
    return mapOf(valueAt(levelTable(card, false), std::to_string(level)));
}

ValueMap CardManager::getNextLevelData(const std::string& card) const {
    return getLevelData(card, storedLevel(card) + 1);
}

// Sums the copies of the levels still ahead, less those in hand. At level 3 of 5, with steps of 20
// and 50 and 15 copies held, 55 are missing.
int CardManager::getCopiesToMaxLevel(const std::string& card) const {
    int64_t need = 0;
    for (int level = storedLevel(card) + 1; level <= getMaxLevel(card); ++level) {
        need += copiesOf(getLevelData(card, level));
    }
    need -= getCardXp(card);
    return static_cast<int>(std::clamp<int64_t>(need, 0, INT32_MAX));
}

// Adds the copies spent on levels above the starting one to those in hand: start 1, now 3, steps
// of 2 and 4, 1 held, makes 7.
int CardManager::getTotalCopies(const std::string& card) const {
    int64_t total = getCardXp(card);
    for (int level = getInitialLevel(card) + 1; level <= storedLevel(card); ++level) {
        total += copiesOf(getLevelData(card, level));
    }
    return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

int CardManager::getCopiesValueInCoins(const std::string& card, int count) const {
    // Multiplied in 64 bits, so a large count cannot overflow before the clamp.
    const int64_t value = int64_t{count} * valueAt(rarityPrices_, getCardRarity(card)).asInt();
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int CardManager::addCardAmount(const std::string& card, int amount) {
    const int need = getCopiesToMaxLevel(card);
    const int current = getCardXp(card);
    // With 30 copies missing and 50 added, 20 are paid out in coins and 30 are kept. At the last
    // level nothing is missing, so the whole amount becomes coins.
    const int64_t surplus = int64_t{amount} - need;
    if (surplus > 0) {
        GameCurrencies::getInstance()->addCoins(getCopiesValueInCoins(card, static_cast<int>(surplus)));
        amount = need;
    }
    const int64_t copies = int64_t{current} + amount;
    // A negative amount, as upgradeCard passes, stops at zero copies.
    cardStates_[card]["xp"] = copies < 1 ? 0 : static_cast<int>(std::min<int64_t>(copies, INT32_MAX));
    std::string name = card;
    dispatch("on_amount_card_change", name.data());
    dispatch("ui_refresh_alerts");
    GameSave::getInstance()->setSavePending(true);
    // upgradeCard calls back into this method with a negative amount, so the two climb level by
    // level until the copies run short or the last level is reached.
    upgradeCard(card, false);
    // Asked only once the upgrades ran, so the card whose copies were just
    // completed stands at its last level when the deals look at it.
    if (need >= 1 && amount == need) GameShopDeals::getInstance()->refreshMaxedDeals();
    return surplus > 0 ? static_cast<int>(std::min<int64_t>(surplus, INT32_MAX)) : 0;
}

bool CardManager::canUpgradeCard(const std::string& card, bool checkCoins) const {
    if (isPlaceholder(card)) return false;
    const int level = storedLevel(card);
    if (level >= getMaxLevel(card)) return false;
    const ValueMap next = getLevelData(card, level + 1);
    if (getCardXp(card) < copiesOf(next)) return false;
    return !checkCoins || GameCurrencies::getInstance()->getCoins() >= valueAt(next, "coins").asInt();
}

bool CardManager::upgradeCard(const std::string& card, bool checkCoins) {
    if (!canUpgradeCard(card, checkCoins)) return false;
    // Read before the level is raised; afterwards the same lookup would give the cost of the level
    // after it.
    const ValueMap next = getLevelData(card, storedLevel(card) + 1);
    setCardLevel(card, storedLevel(card) + 1);
    // Spending the copies may pay for the level after, too.
    addCardAmount(card, -copiesOf(next));
    BridgeAnalytics::getInstance()->logEvent("onUpgradeCard");
    dispatch("ui_refresh_alerts");
    return true;
}

bool CardManager::canUpgradeAnyCard(bool checkCoins) const {
    for (const auto& entry : mapOf(valueAt(settings_, "cards"))) {
        if (canUpgradeCard(entry.first, checkCoins)) return true;
    }
    return false;
}
