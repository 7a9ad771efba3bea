/*
 * Draws the cards of the shop's deal slots, keeps them with the save game and redraws them when
 * their time is over. setSettings has to come before load, because load may call resetDeals, which
 * walks the slots the settings name. resetDeals asks drawCard for a card per slot and adds it to
 * usedCards_, which drawCard reads to avoid repeats until the pool is used up. A redraw marks the
 * save as pending and announces itself with an event.
 */
#include "game/meta/GameShopDeals.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/meta/MetaClock.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::valueAt;

namespace {

// The slots load expects in a saved section. The settings have to name their slots the same way,
// or each load finds one missing and draws again.
const char* const kSlotKeys[] = {"slot1", "slot2", "slot3"};

void dispatch(const char* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

bool contains(const ValueVector& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&name](const Value& entry) { return entry.asString() == name; });
}

// The "xp" of the next level's record, compared below with the card's own xp to see how far it is
// from its next level.
int copiesNeeded(const std::string& card) {
    return valueAt(CardManager::getInstance()->getNextLevelData(card), "xp").asInt();
}

// Answers an empty name for an empty list, so no draw is made with an upper end of -1.
std::string anyOf(const std::vector<std::string>& cards) {
    if (cards.empty()) return "";
    return cards[static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(cards.size()) - 1))];
}

}  // namespace

GameShopDeals* GameShopDeals::getInstance() {
    // The initializer runs once, so the system is entered under "shop" a single time, together
    // with the reset to be called on it.
    static GameShopDeals* instance = SavedSections::addSystem("shop", new GameShopDeals(), &GameShopDeals::reset);
    return instance;
}

void GameShopDeals::setSettings(const ValueMap& settings) {
    for (const char* key : {"UI_ITEMS", "deals_pools_card_rarity", "deals_tiers_card_rarity_amount", "smart_deals"}) {
        if (!engine::isPresent(settings, key)) engine::log("Shop deals: the settings lack \"%s\"", key);
    }
    cardPools_ = engine::mapOf(valueAt(settings, "deals_pools_card_rarity"));
    if (!engine::isPresent(cardPools_, "all")) engine::log("Shop deals: the card pools lack \"all\"; no deals");
    tierAmounts_ = engine::mapOf(valueAt(settings, "deals_tiers_card_rarity_amount"));
    dealSlots_ = engine::vectorOf(valueAt(engine::mapOf(valueAt(settings, "smart_deals")), "slots"));
    sections_.clear();
    for (const auto& [name, record] : engine::mapOf(valueAt(settings, "UI_ITEMS"))) {
        // A copy, so the title key can be added without touching the settings: the section keyed X
        // gets "COMMON_X".
        ValueMap section = engine::mapOf(record);
        section["title"] = "COMMON_" + name;
        sections_.push_back(section);
    }
    // Stable, so sections of equal position stay in the order the map gave them.
    std::stable_sort(sections_.begin(), sections_.end(), [](const ValueMap& a, const ValueMap& b) {
        return valueAt(a, "position").asInt() < valueAt(b, "position").asInt();
    });
}

// Type 0 takes any candidate, type 1 prefers the highest card level, and other types prefer the
// card found most often in the used decks. Candidates are pool cards below their last level that
// were not dealt since the used list was last cleared.
std::string GameShopDeals::drawCard(int dealType) {
    const CardManager* cards = CardManager::getInstance();
    const ValueVector& pool = engine::vectorOf(valueAt(cardPools_, "all"));
    std::vector<std::string> candidates;
    for (const Value& entry : pool) {
        const std::string card = entry.asString();
        if (cards->getCardLevel(card) < cards->getMaxLevel(card) && !contains(usedCards_, card)) {
            candidates.push_back(card);
        }
    }
    if (candidates.empty()) {
        // The pool is used up: it starts again, cards at their last level too.
        usedCards_.clear();
        std::vector<std::string> all;
        for (const Value& entry : pool) all.push_back(entry.asString());
        return anyOf(all);
    }
    if (dealType == 0) return anyOf(candidates);
    auto score = [cards, dealType](const std::string& card) {
        return dealType == 1 ? cards->getCardLevel(card) : cards->countCardInUsedDecks(card);
    };
    // Negative when the card has more xp than its next level asks for. Among equal scores the
    // smallest gap comes first: 15 of 20 (5 missing) goes before 2 of 10 (8 missing).
    auto missing = [cards](const std::string& card) { return copiesNeeded(card) - cards->getCardXp(card); };
    std::vector<std::string> ordered = candidates;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const std::string& a, const std::string& b) {
        if (score(a) != score(b)) return score(a) > score(b);
        return missing(a) < missing(b);
    });
    for (const std::string& card : ordered) {
        // Cards that already have enough xp sort ahead of their equals but are passed over: the
        // deal goes to a card that still needs copies. If none does, any candidate is taken.
        if (!card.empty() && cards->getCardXp(card) < copiesNeeded(card)) return card;
    }
    return anyOf(candidates);
}

void GameShopDeals::resetDeals(const std::string& slot) {
    for (const Value& slotValue : dealSlots_) {
        const ValueMap& record = engine::mapOf(slotValue);
        const std::string key = valueAt(record, "slot").asString();
        if (!slot.empty() && key != slot) continue;
        const std::string card = drawCard(valueAt(record, "deal_type").asInt());
        deals_[key] = ValueMap{{"card", Value(card)}, {"purchased", Value(false)}};
        // Added before the next slot is drawn, which keeps the slots of one redraw different
        // unless the pool starts again in between.
        usedCards_.emplace_back(card);
    }
    // A single slot drawn again leaves the running day and the free chest as they are.
    if (slot.empty()) {
        dealsStartTime_ = MetaClock::now();
        freeChestTaken_ = false;
    }
    GameSave::getInstance()->setSavePending(true);
    dispatch("reset_deals");
}

void GameShopDeals::refreshMaxedDeals() {
    const CardManager* cards = CardManager::getInstance();
    // Collected first, because resetDeals writes to deals_, the map being walked here.
    std::vector<std::string> maxed;
    for (const auto& [slot, deal] : deals_) {
        const std::string card = valueAt(engine::mapOf(deal), "card").asString();
        if (cards->getCardLevel(card) >= cards->getMaxLevel(card)) maxed.push_back(slot);
    }
    for (const std::string& slot : maxed) resetDeals(slot);
}

// With a start of 1000 and a period of 86400, a clock at 80000 leaves 7400 seconds.
int64_t GameShopDeals::getSecondsToReset() const { return dealsStartTime_ + dealPeriod_ - MetaClock::now(); }

ValueMap GameShopDeals::save() const {
    return {{"deals_start_time", Value(GVUtils::formatDateTime(dealsStartTime_))},
            {"rarity_deals", Value(deals_)},
            {"rarity_pool_deals_used", Value(usedCards_)},
            {"free_chest_purchased", Value(freeChestTaken_)}};
}

// Takes over the keys that are present and leaves the other fields as they were, then judges the
// outcome. The start time comes back from the date text that save wrote.
void GameShopDeals::load(const ValueMap& section) {
    const Value& start = valueAt(section, "deals_start_time");
    if (engine::isPresent(start)) dealsStartTime_ = GVUtils::parseDateTime(start.asString());
    const Value& deals = valueAt(section, "rarity_deals");
    if (engine::isPresent(deals)) deals_ = engine::mapOf(deals);
    const Value& used = valueAt(section, "rarity_pool_deals_used");
    if (used.getType() == Value::Type::VECTOR) usedCards_ = used.asValueVector();
    const Value& chest = valueAt(section, "free_chest_purchased");
    if (engine::isPresent(chest)) freeChestTaken_ = chest.asBool();
    // At exactly start plus period the day is over. The start of -1 left by reset ends at 86399,
    // so without a saved start time a present-day clock leads to a full redraw.
    const bool current = MetaClock::now() < dealsStartTime_ + dealPeriod_ && !deals_.empty();
    const bool complete = std::all_of(std::begin(kSlotKeys), std::end(kSlotKeys),
                                      [this](const char* key) { return deals_.count(key) != 0; });
    if (!current || !complete) resetDeals("");
}

// Clears the player's state alone; the pools, slots and sections taken from the settings stay for
// the next load.
void GameShopDeals::reset() {
    dealsStartTime_ = -1;
    deals_.clear();
    usedCards_.clear();
    freeChestTaken_ = false;
    dispatch("ui_refresh_alerts");
}
