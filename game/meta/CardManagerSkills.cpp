// The skills a card brings into play, and its face.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/uikit/GVUtils.h"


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

}  // namespace

std::string CardManager::getUpgradedName(const std::string& name, int tier) {
    if (tier == 1) return name;
    if (tier == 2) return name + "_upgraded";
    return name + "_upgraded_" + std::to_string(tier - 1);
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

int CardManager::getBaseSkillLevel(const std::string& card) const {
    const std::string kind = getCardKind(card);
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
    const ValueMap& state = stateOf(card);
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
