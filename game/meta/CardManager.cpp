#include "game/meta/CardManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/meta/GameCurrencies.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"
#include "game/uikit/GVUtils.h"

CardManager* CardManager::getInstance() {
    static CardManager* instance = SavedSections::add("cards", new CardManager());
    return instance;
}

void CardManager::applyGoldAmountMultiplier() {
    const auto found = settings_.find("gold_amount_multiplier");
    if (found == settings_.end()) {
        // Without the entry the last waves would pay nothing at all.
        engine::log("CardManager: no \"gold_amount_multiplier\" in the card settings; kept %f",
                    goldAmountMultiplier_);
        return;
    }
    goldAmountMultiplier_ = found->second.asFloat();
}

engine::Rect CardManager::getExclusionZone() const {
    const engine::ValueMap& zone = engine::mapOf(engine::valueAt(settings_, "exclusion_zone"));
    if (zone.empty()) return {};
    return engine::Rect(engine::valueAt(zone, "x").asFloat(), engine::valueAt(zone, "y").asFloat(),
                        engine::valueAt(zone, "width").asFloat(),
                        engine::valueAt(zone, "height").asFloat());
}

int CardManager::getLimitedWavesCount() const {
    const auto found = settings_.find("limited_waves_count");
    return found == settings_.end() ? 0 : found->second.asInt();
}

bool CardManager::isCardUnlocked(const std::string& cardId) const {
    const auto cards = getSection().find("cards");
    if (cards == getSection().end() || cards->second.getType() != engine::Value::Type::MAP) {
        return false;
    }
    const engine::ValueMap& owned = cards->second.asValueMap();
    return owned.find(cardId) != owned.end();
}

// --- Card skills ---

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

using engine::valueAt;

using engine::mapOf;

using engine::vectorOf;

// A value that may be a list with one entry per level: level L reads entry
// L - 1; a level past the end, or below 1, reads the last.
const Value& atLevel(const Value& value, int level) {
    const ValueVector& list = vectorOf(value);
    if (value.getType() != Value::Type::VECTOR) return value;
    if (list.empty()) return engine::emptyValue;
    const size_t index = level < 1 ? list.size() - 1 : static_cast<size_t>(level - 1);
    return list[std::min(index, list.size() - 1)];
}

std::string cardKind(const ValueMap& definition) {
    if (valueAt(mapOf(valueAt(definition, "info")), "is_hero").asBool()) return "hero";
    const int type = valueAt(definition, "type").asInt();
    return type >= 5 && type <= 7 ? "tower" : "tactic";
}

}  // namespace

bool CardManager::hasNewCards(bool heroes) const {
    for (const Value& card : vectorOf(valueAt(getSection(), "new_cards"))) {
        if (card.getType() != Value::Type::STRING) continue;
        if ((cardKind(getCardData(card.asString())) == "hero") == heroes) return true;
    }
    return false;
}

std::string CardManager::getUpgradedName(const std::string& name, int tier) {
    if (tier == 1) return name;
    if (tier == 2) return name + "_upgraded";
    return name + "_upgraded_" + std::to_string(tier - 1);
}

const ValueMap& CardManager::getCardData(const std::string& card) const {
    return mapOf(valueAt(mapOf(valueAt(settings_, "cards")), card));
}

float CardManager::getCooldownForUnit(const std::string& unitName) const {
    // Cards are keyed by card name; the unit a card brings is its "unit".
    // A name that is itself a card (a partner card) answers for that card.
    const ValueMap& cards = mapOf(valueAt(settings_, "cards"));
    for (const auto& [name, card] : cards) {
        const Value& unit = valueAt(mapOf(card), "unit");
        if (unit.getType() != Value::Type::NONE && unit.asString() == unitName) {
            return valueAt(mapOf(card), "cooldown").asFloat();
        }
    }
    return valueAt(getCardData(unitName), "cooldown").asFloat();
}

ValueVector CardManager::getUnlockableSkillKeys(const std::string& card) const {
    const ValueVector& skills = vectorOf(valueAt(getCardData(card), "unlockable_skills"));
    if (skills.size() < 2) return {};
    return ValueVector{Value(valueAt(mapOf(skills[0]), "key").asString()),
                       Value(valueAt(mapOf(skills[1]), "key").asString())};
}

ValueMap CardManager::getUnlockableSkillData(const std::string& card,
                                             const std::string& key) const {
    for (const Value& entry : vectorOf(valueAt(getCardData(card), "unlockable_skills"))) {
        const ValueMap& skill = mapOf(entry);
        if (valueAt(skill, "key").getType() != Value::Type::NONE &&
            valueAt(skill, "key").asString() == key) {
            return skill;
        }
    }
    return {};
}

int CardManager::getCardLevel(const std::string& card) const {
    const ValueMap& state = mapOf(valueAt(mapOf(valueAt(getSection(), "cards")), card));
    return valueAt(state, "level").asInt();
}

int CardManager::getBaseSkillLevel(const std::string& card) const {
    const ValueMap& definition = getCardData(card);
    const std::string kind = cardKind(definition);
    if (kind == "tactic") return 0;
    const ValueMap& progression = mapOf(valueAt(settings_, "cards_base_skill_progression"));
    const ValueMap* table = nullptr;
    if (progression.count(card) != 0) {
        table = &mapOf(valueAt(progression, card));
    } else if (progression.count(kind) != 0) {
        table = &mapOf(valueAt(progression, kind));
    }
    if (table == nullptr) return 1;
    int level = 1;
    const int cardLevel = getCardLevel(card);
    for (int n = 1; n <= cardLevel; ++n) level += valueAt(*table, std::to_string(n)).asInt();
    return level;
}

int CardManager::getSkillLevel(const std::string& card, const std::string& key) const {
    const ValueVector keys = getUnlockableSkillKeys(card);
    const ValueMap& state = mapOf(valueAt(mapOf(valueAt(getSection(), "cards")), card));
    if (!keys.empty() && keys[0].asString() == key) return valueAt(state, "skill_1_level").asInt();
    if (!keys.empty() && keys[1].asString() == key) return valueAt(state, "skill_2_level").asInt();
    return getBaseSkillLevel(card);
}

ValueMap CardManager::configureSkillForLevel(const std::string& card,
                                             const ValueMap& configuration, int level) const {
    ValueMap resolved = configuration;
    const std::string key = valueAt(configuration, "key").asString();
    if (level == -1) level = getSkillLevel(card, key);
    resolved["key_base"] = key;
    resolved["key"] = getUpgradedName(key, level);
    resolved["sprite"] = atLevel(valueAt(configuration, "sprite"), level).asString();
    resolved["id"] = atLevel(valueAt(configuration, "id"), level).asString();
    resolved["points"] = atLevel(valueAt(configuration, "points"), level).asInt();
    if (configuration.count("range_upgrade") != 0) {
        resolved["range_upgrade"] = atLevel(valueAt(configuration, "range_upgrade"), level).asInt();
    }
    return resolved;
}

ValueMap CardManager::getUnlockableSkillConfig(const std::string& card, const std::string& key,
                                               bool forTower, int level) const {
    const ValueMap configuration = getUnlockableSkillData(card, key);
    if (configuration.empty()) return {};
    if (!forTower) return configureSkillForLevel(card, configuration, -1);
    ValueMap resolved = configureSkillForLevel(card, configuration, level);
    resolved["skillLevel"] = level;
    resolved["maxLevel"] = getSkillLevel(card, key);
    return resolved;
}

engine::ValueMap CardManager::getCardState(const std::string& cardId) const {
    const auto cards = getSection().find("cards");
    if (cards == getSection().end() || cards->second.getType() != engine::Value::Type::MAP) return {};
    const engine::ValueMap& owned = cards->second.asValueMap();
    const auto card = owned.find(cardId);
    if (card == owned.end() || card->second.getType() != engine::Value::Type::MAP) return {};
    return card->second.asValueMap();
}

engine::ValueMap& CardManager::ownedCards() {
    engine::Value& cards = getSection()["cards"];
    if (cards.getType() != engine::Value::Type::MAP) cards = engine::Value(engine::ValueMap());
    return cards.asValueMap();
}

void CardManager::addCardAmount(const std::string& cardId, int amount) {
    if (cardId.empty()) return;
    engine::Value& entry = ownedCards()[cardId];
    if (entry.getType() != engine::Value::Type::MAP) {
        entry = engine::Value(engine::ValueMap{{"xp", engine::Value(0)}, {"level", engine::Value(1)}});
    }
    const int need = getCopiesToMaxLevel(cardId);
    // Only a card with a level table has levels to fill; without one every
    // copy is kept.
    if (getMaxLevel(cardId) > 1 && amount > need) {
        const int surplus = amount - need;
        const ValueMap& prices = mapOf(valueAt(settings_, "cards_rarity_prices"));
        const Value& rarity = valueAt(getCardData(cardId), "rarity");
        const int price =
            valueAt(prices, rarity.getType() == Value::Type::NONE ? "common" : rarity.asString())
                .asInt();
        if (price > 0) GameCurrencies::getInstance()->addCoins(surplus * price);
        amount = need;
    }
    engine::ValueMap& state = ownedCards()[cardId].asValueMap();
    const long long copies = static_cast<long long>(state["xp"].asInt()) + amount;
    state["xp"] = engine::Value(static_cast<int>(std::clamp<long long>(copies, 0, INT32_MAX)));
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent("on_amount_card_change");
    dispatcher->dispatchCustomEvent("ui_refresh_alerts");
    GameSave::getInstance()->setSavePending(true);
    upgradeWithCopies(cardId);
}

bool CardManager::upgradeWithCopies(const std::string& card) {
    if (card == "card_tower_locked" || card == "card_tactic_locked") return false;
    const int level = getCardLevel(card);
    if (level >= getMaxLevel(card)) return false;
    const int cost = valueAt(getLevelData(card, level + 1), "xp").asInt();
    if (getCardXp(card) < cost) return false;
    setCardLevel(card, level + 1, 0);
    // Spending the copies may pay for the level after, too.
    addCardAmount(card, -cost);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("ui_refresh_alerts");
    return true;
}

int CardManager::getCardXp(const std::string& card) const {
    return valueAt(mapOf(valueAt(mapOf(valueAt(getSection(), "cards")), card)), "xp").asInt();
}

const ValueMap& CardManager::levelTable(const std::string& card, bool counting) const {
    const ValueMap& own = mapOf(valueAt(settings_, "cards_progression"));
    if (own.count(card) != 0) return mapOf(valueAt(own, card));
    const ValueMap& shared = mapOf(valueAt(settings_, "cards_rarity_progression"));
    const ValueMap& definition = getCardData(card);
    if (!counting) return mapOf(valueAt(shared, cardKind(definition)));
    const Value& rarity = valueAt(definition, "rarity");
    return mapOf(valueAt(shared, rarity.getType() == Value::Type::NONE ? "common" : rarity.asString()));
}

int CardManager::getMaxLevel(const std::string& card) const {
    return static_cast<int>(levelTable(card, true).size()) + 1;
}

ValueMap CardManager::getLevelData(const std::string& card, int level) const {
    if (level > getMaxLevel(card)) return ValueMap{{"xp", Value(0)}, {"coins", Value(0)}};
    return mapOf(valueAt(levelTable(card, false), std::to_string(level)));
}

ValueMap CardManager::getNextLevelData(const std::string& card) const {
    return getLevelData(card, getCardLevel(card) + 1);
}

int CardManager::getCopiesToMaxLevel(const std::string& card) const {
    long long need = 0;
    for (int level = getCardLevel(card) + 1; level <= getMaxLevel(card); ++level) {
        need += valueAt(getLevelData(card, level), "xp").asInt();
    }
    need -= getCardXp(card);
    return static_cast<int>(std::clamp<long long>(need, 0, INT32_MAX));
}

void CardManager::setCardLevel(const std::string& cardId, int level, int cap) {
    if (cardId.empty()) return;
    engine::Value& entry = ownedCards()[cardId];
    if (entry.getType() != engine::Value::Type::MAP) {
        entry = engine::Value(engine::ValueMap{{"xp", engine::Value(0)}});
    }
    if (cap > 0) level = std::min(level, cap);
    entry.asValueMap()["level"] = engine::Value(std::max(level, 1));
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("on_level_card_change");
    GameSave::getInstance()->setSavePending(true);
}

std::string CardManager::pickRandomCard(const std::string& rarity, const std::string& exclude) {
    const auto cards = settings_.find("cards");
    if (cards == settings_.end() || cards->second.getType() != engine::Value::Type::MAP) return "";
    // The map's own order is a hash order; sort so a seed picks the same card.
    std::vector<std::string> candidates;
    for (const auto& [name, definition] : cards->second.asValueMap()) {
        if (name == exclude || definition.getType() != engine::Value::Type::MAP) continue;
        const auto found = definition.asValueMap().find("rarity");
        if (found != definition.asValueMap().end() && found->second.asString() == rarity) {
            candidates.push_back(name);
        }
    }
    if (candidates.empty()) return "";
    std::sort(candidates.begin(), candidates.end());
    return candidates[GVUtils::randomInt(0, static_cast<int>(candidates.size()) - 1)];
}

// --- The deck and the in-stage hand ---

bool CardManager::isTowerType(int type) { return type >= 5 && type <= 7; }

ValueVector CardManager::getDeck() const {
    const Value& saved = valueAt(getSection(), "deck");
    if (saved.getType() == Value::Type::VECTOR) return saved.asValueVector();
    return vectorOf(valueAt(settings_, "deck"));
}

void CardManager::setDeck(const ValueVector& deck) {
    getSection()["deck"] = deck;
    GameSave::getInstance()->setSavePending(true);
}

std::string CardManager::getEquippedHero() const {
    const Value& hero = valueAt(getSection(), "hero_equipped");
    return hero.getType() == Value::Type::STRING ? hero.asString() : "card_epic_mad_marc";
}

void CardManager::setEquippedHero(const std::string& card) {
    getSection()["hero_equipped"] = card;
    GameSave::getInstance()->setSavePending(true);
}

float CardManager::getNewCardCooldown(const std::string& card) const {
    const Value& own = valueAt(getCardData(card), "fh_cooldown");
    if (own.getType() != Value::Type::NONE) return own.asFloat();
    return valueAt(settings_, "fh_new_card_cooldown").asFloat();
}

float CardManager::getFirstCooldownMultiplier(const std::string& card) const {
    const Value& own = valueAt(getCardData(card), "first_cooldown_multiplier");
    if (own.getType() != Value::Type::NONE) return own.asFloat();
    return valueAt(settings_, "first_cooldown_multiplier").asFloat();
}

std::vector<std::string> CardManager::getUnlockedCards() const {
    std::vector<std::string> unlocked;
    for (const auto& [name, definition] : mapOf(valueAt(settings_, "cards"))) {
        if (isCardUnlocked(name)) unlocked.push_back(name);
    }
    std::sort(unlocked.begin(), unlocked.end());
    return unlocked;
}

ValueMap CardManager::getCardFrameSprites(const std::string& card, bool spareCopies) const {
    const ValueMap& definition = getCardData(card);
    const std::string rarity = valueAt(definition, "rarity").getType() == Value::Type::NONE
                                   ? "common"
                                   : valueAt(definition, "rarity").asString();
    const bool tower = isTowerType(valueAt(definition, "type").asInt());
    int background = 7;
    int top = 1;
    if (rarity == "epic") {
        top = 3;
        if (spareCopies) background = tower ? 6 : 12;
    } else if (rarity == "rare") {
        top = 2;
        if (spareCopies) background = tower ? 5 : 11;
    } else if (spareCopies) {
        background = tower ? 4 : 10;
    }
    char backgroundName[40];
    char topName[32];
    std::snprintf(backgroundName, sizeof backgroundName, "cards_background_%04d.png", background);
    std::snprintf(topName, sizeof topName, "cards_top_%04d.png", top);
    return ValueMap{{"background", Value(backgroundName)}, {"top", Value(topName)}};
}

std::vector<std::string> CardManager::getUpgradedSkills(const std::string& card) const {
    std::vector<std::string> upgraded;
    for (const Value& key : getUnlockableSkillKeys(card)) {
        if (getSkillLevel(card, key.asString()) > 0) upgraded.push_back(key.asString());
    }
    return upgraded;
}

ValueVector CardManager::getCardSkillsData(const std::string& card, bool forTower) const {
    ValueVector skills;
    for (const std::string& key : getUpgradedSkills(card)) {
        ValueMap configuration = getUnlockableSkillConfig(card, key, forTower, 1);
        if (!configuration.empty()) skills.emplace_back(std::move(configuration));
    }
    return skills;
}
