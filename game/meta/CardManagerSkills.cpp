// The skills a card brings into play and the skill points that buy them.
#include <algorithm>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;
using engine::vectorOf;

namespace {

// The state record's levels of skill 1 and skill 2.
constexpr const char* kSkillLevelKeys[] = {"skill_1_level", "skill_2_level"};

// The state record's key of the unlockable skill named `key`; null for any
// other key (the base skill's among them).
const char* levelKeyOf(const ValueVector& keys, const std::string& key) {
    // The position in the list decides the record key, so swapping a card's two skills in the
    // settings would swap their stored levels.
    for (size_t skill = 0; skill < keys.size() && skill < 2; ++skill) {
        if (keys[skill].asString() == key) return kSkillLevelKeys[skill];
    }
    return nullptr;
}

bool canAnyOfKindUpgradeSkill(const CardManager& cards, bool heroes) {
    for (const auto& [name, definition] : mapOf(valueAt(cards.getSettings(), "cards"))) {
        (void)definition;
        // With heroes false, every kind other than "hero" is looked at.
        if ((cards.getCardKind(name) == "hero") == heroes && cards.canUpgradeSkill(name)) return true;
    }
    return false;
}

// The pointer leads into the caller's string, so a listener must neither write through it nor keep
// it after that string is gone.
void announcePointsChange(const std::string& card) {
    // Listeners read the card's name as a C string.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "on_skill_points_change", const_cast<char*>(card.c_str()));
}

}  // namespace

// Tier 1 keeps the plain name, tier 2 of "freeze" is "freeze_upgraded" and tier 3 is
// "freeze_upgraded_2". Tier 0 gives "freeze_upgraded_-1".
std::string CardManager::getUpgradedName(const std::string& name, int tier) {
    if (tier == 1) return name;
    if (tier == 2) return name + "_upgraded";
    return name + "_upgraded_" + std::to_string(tier - 1);
}

ValueVector CardManager::getUnlockableSkillKeys(const std::string& card) const {
    const ValueVector& skills = vectorOf(valueAt(getCardData(card), "unlockable_skills"));
    // The result holds either two keys or none, which lets callers index both after a single check
    // for empty. Entries past the second are ignored.
    if (skills.size() < 2) return {};
    return ValueVector{Value(valueAt(mapOf(skills[0]), "key").asString()),
                       Value(valueAt(mapOf(skills[1]), "key").asString())};
}

ValueMap CardManager::getUnlockableSkillData(const std::string& card,
                                             const std::string& key) const {
    for (const Value& entry : vectorOf(valueAt(getCardData(card), "unlockable_skills"))) {
        const ValueMap& skill = mapOf(entry);
        // The presence test keeps an entry without a key from matching an empty search key.
        if (engine::isPresent(skill, "key") && valueAt(skill, "key").asString() == key) return skill;
    }
    // An unknown key yields an empty map, which callers test for before they resolve a level.
    return {};
}

ValueMap CardManager::getBaseSkillData(const std::string& card) const {
    return mapOf(valueAt(getCardData(card), "base_skill"));
}

std::string CardManager::getBaseSkillKey(const std::string& card) const {
    return valueAt(mapOf(valueAt(getCardData(card), "base_skill")), "key").asString();
}

// The base skill is not bought: its level follows the card's level. Tactics have none, a card's
// own table goes before its kind's, and without a table the level is 1.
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
    // Each entry is a gain added to the starting 1, not a level: entries 0, 0 and 1 put a level 3
    // card's base skill at 2.
    for (int n = 1; n <= cardLevel; ++n) level += valueAt(*table, std::to_string(n)).asInt();
    return level;
}

int CardManager::getSkillLevel(const std::string& card, const std::string& key) const {
    const char* stored = levelKeyOf(getUnlockableSkillKeys(card), key);
    // Any key that is not one of the two unlockable skills gets the base skill's level, even a key
    // the card does not have.
    const int level = stored != nullptr ? valueAt(stateOf(card), stored).asInt() : getBaseSkillLevel(card);
    int cap = 0;
    // The cap only lowers the answer; the stored level stays as it was.
    return challengeCap("cap_skills", cap) ? std::min(level, cap) : level;
}

ValueVector CardManager::getUnlockedSkillKeys(const std::string& card) const {
    ValueVector unlocked;
    for (const Value& key : getUnlockableSkillKeys(card)) {
        // The test uses the capped level, so a challenge capping skills at 0 leaves this list
        // empty although the points remain spent.
        if (getSkillLevel(card, key.asString()) > 0) unlocked.push_back(key);
    }
    return unlocked;
}

int CardManager::getSkillUpgradeCost(const std::string& card, const std::string& key,
                                     int level) const {
    // -1 stands for the current level, with a challenge's cap applied. Callers that need the
    // stored price pass the level themselves.
    if (level == -1) level = getSkillLevel(card, key);
    const ValueMap* configuration = nullptr;
    for (const Value& entry : vectorOf(valueAt(getCardData(card), "unlockable_skills"))) {
        const ValueMap& skill = mapOf(entry);
        if (engine::isPresent(skill, "key") && valueAt(skill, "key").asString() == key) {
            configuration = &skill;
        }
    }
    const ValueMap& base = mapOf(valueAt(getCardData(card), "base_skill"));
    // The base skill is tried only when no unlockable skill has the key.
    if (configuration == nullptr && engine::isPresent(base, "key") &&
        valueAt(base, "key").asString() == key) {
        configuration = &base;
    }
    // A result of -1 means the card has no such skill; it is not a price.
    if (configuration == nullptr) return -1;
    // Entry i prices the step from level i to i + 1; past the end the last
    // entry repeats.
    return GVUtils::getIntForLevel(std::max(level, 0) + 1, valueAt(*configuration, "points"));
}

int CardManager::getSpentSkillPoints(const std::string& card) const {
    const ValueVector keys = getUnlockableSkillKeys(card);
    if (keys.empty()) return 0;
    const ValueMap& state = stateOf(card);
    int spent = 0;
    for (size_t skill = 0; skill < 2; ++skill) {
        // The stored levels: a challenge's cap does not refund points.
        const int level = valueAt(state, kSkillLevelKeys[skill]).asInt();
        // Adds the price of each step taken: at level 2 with prices 1 and 2 the skill has cost 3.
        // The base skill is left out because its level comes with the card's.
        for (int i = 0; i < level; ++i) spent += getSkillUpgradeCost(card, keys[skill].asString(), i);
    }
    return spent;
}

// Points are not stored anywhere; they are worked out as earned minus spent, so a change to the
// settings' awards or prices shifts every card's balance at once.
int CardManager::getAvailableSkillPoints(const std::string& card) const {
    if (!isCardUnlocked(card)) return 0;
    const Value& perLevel = valueAt(getCardData(card), "level_points");
    // Missing or empty awards count as zero points, and the per-level lookup is not made.
    const bool none = perLevel.getType() == Value::Type::NONE ||
                      (perLevel.getType() == Value::Type::VECTOR && perLevel.asValueVector().empty());
    int earned = 0;
    if (!none) {
        const int level = getCardLevel(card);
        // Awards add up over all levels so far: entries 0, 1 and 1 give a level 3 card 2 points
        // before spending.
        for (int n = 1; n <= level; ++n) earned += GVUtils::getIntForLevel(n, perLevel);
    }
    // Can be negative if the stored skills cost more than the card has earned; the callers here
    // treat that like zero.
    return earned - getSpentSkillPoints(card);
}

int CardManager::skillsLimit(const std::string& card) const {
    // The extra one is the step from 0 that unlocks the skill: a limit of 2 upgrades puts a maxed
    // skill at level 3.
    return valueAt(getCardData(card), "skills_upgrades_limit").asInt() + 1;
}

bool CardManager::canUpgradeSkill(const std::string& card) const {
    const int points = getAvailableSkillPoints(card);
    // Without this exit a step priced at 0 would count as payable by a card with no points.
    if (points < 1) return false;
    // The question is whether the points pay a next step: the maximum level
    // is not looked at, and past the price list its last entry repeats.
    for (const Value& key : getUnlockableSkillKeys(card)) {
        if (points >= getSkillUpgradeCost(card, key.asString())) return true;
    }
    return engine::isPresent(getCardData(card), "base_skill") &&
           points >= getSkillUpgradeCost(card, getBaseSkillKey(card));
}

bool CardManager::canAnyCardUpgradeSkill() const { return canAnyOfKindUpgradeSkill(*this, false); }

bool CardManager::canAnyHeroUpgradeSkill() const { return canAnyOfKindUpgradeSkill(*this, true); }

// Deck order decides which card answers first, and an empty name means no card in the deck has
// points left.
std::string CardManager::getFirstCardWithSkillPoints() const {
    for (const Value& entry : deck_) {
        if (getAvailableSkillPoints(entry.asString()) > 0) return entry.asString();
    }
    return "";
}

// Turns a skill's per-level lists into the single values of one level, working on a copy so the
// settings stay as loaded.
ValueMap CardManager::configureSkillForLevel(const std::string& card,
                                             const ValueMap& configuration, int level) const {
    ValueMap resolved = configuration;
    const std::string key = valueAt(configuration, "key").asString();
    if (level == -1) level = getSkillLevel(card, key);
    // The plain key is kept beside the tiered one, so a reader can still find the skill after
    // "key" becomes, say, "freeze_upgraded".
    resolved["key_base"] = key;
    resolved["key"] = getUpgradedName(key, level);
    resolved["sprite"] = GVUtils::getStringForLevel(level, valueAt(configuration, "sprite"));
    resolved["id"] = GVUtils::getStringForLevel(level, valueAt(configuration, "id"));
    // Looked up at the level itself, this is the price of the step that led here;
    // getSkillUpgradeCost asks for level + 1 to get the next one.
    resolved["points"] = GVUtils::getIntForLevel(level, valueAt(configuration, "points"));
    // Written only when configured, so its absence still tells a skill without a range upgrade.
    if (configuration.count("range_upgrade") != 0) {
        resolved["range_upgrade"] =
            GVUtils::getIntForLevel(level, valueAt(configuration, "range_upgrade"));
    }
    return resolved;
}

ValueMap CardManager::getUnlockableSkillConfig(const std::string& card, const std::string& key,
                                               bool forTower, int level) const {
    const ValueMap configuration = getUnlockableSkillData(card, key);
    if (configuration.empty()) return {};
    // Outside a tower the level argument is ignored and the card's current skill level is used.
    if (!forTower) return configureSkillForLevel(card, configuration, -1);
    ValueMap resolved = configureSkillForLevel(card, configuration, level);
    resolved["skillLevel"] = level;
    // The ceiling is the level the card has reached, after any cap, not the highest the settings
    // allow.
    resolved["maxLevel"] = getSkillLevel(card, key);
    return resolved;
}

ValueVector CardManager::getCardSkillsData(const std::string& card, bool forTower) const {
    ValueVector skills;
    const ValueMap& definition = getCardData(card);
    // A base skill at level 1 is not listed; it joins from level 2 on, ahead of the unlockable
    // ones.
    if (engine::isPresent(definition, "base_skill") && getBaseSkillLevel(card) >= 2) {
        // Resolved at its capped level: a challenge capping skills at 0
        // names a tier no skill has, so the base skill stays out of play.
        skills.emplace_back(configureSkillForLevel(card, mapOf(valueAt(definition, "base_skill")),
                                                   getSkillLevel(card, getBaseSkillKey(card))));
    }
    for (const Value& key : getUnlockedSkillKeys(card)) {
        // A tower starts each skill at level 1, with maxLevel telling how far it may rise.
        ValueMap configuration = getUnlockableSkillConfig(card, key.asString(), forTower, 1);
        if (!configuration.empty()) skills.emplace_back(std::move(configuration));
    }
    return skills;
}

// Lists the unlockable skills alone, each at its current level; the base skill and the tower's
// level fields are not part of it.
ValueVector CardManager::getUnlockedSkillsData(const std::string& card) const {
    ValueVector skills;
    for (const Value& key : getUnlockedSkillKeys(card)) {
        const ValueMap configuration = getUnlockableSkillData(card, key.asString());
        if (!configuration.empty()) skills.emplace_back(configureSkillForLevel(card, configuration, -1));
    }
    return skills;
}

// Neither the points nor the limit is checked here, so callers must do that first. A key that is
// not unlockable stores nothing, but the save and the event still follow.
void CardManager::setSkillLevel(const std::string& card, int level, const std::string& key) {
    if (const char* stored = levelKeyOf(getUnlockableSkillKeys(card), key)) cardStates_[card][stored] = level;
    GameSave* save = GameSave::getInstance();
    save->setSavePending(true);
    announcePointsChange(card);
    save->setTutorialDeckSkillViewed(true);
}

// No points need crediting: getSpentSkillPoints reads the stored levels, so a level of 0 frees
// them by itself.
void CardManager::resetSkillLevel(const std::string& card, const std::string& key) {
    if (const char* stored = levelKeyOf(getUnlockableSkillKeys(card), key)) cardStates_[card][stored] = 0;
    GameSave::getInstance()->setSavePending(true);
}

void CardManager::upgradeSkillByName(const std::string& card, const std::string& name) {
    const ValueVector keys = getUnlockableSkillKeys(card);
    // Only a tiered name counts as an upgrade; the plain key returns before anything is stored or
    // announced.
    if (!keys.empty() && (name == keys[0].asString() || name == keys[1].asString())) return;
    for (size_t skill = 0; skill < keys.size(); ++skill) {
        // Matches by substring, so "freeze_upgraded_2" finds "freeze". The tier in the name is not
        // read: the stored level rises by one whatever it says. The loop runs on after a match, so
        // one key must not be part of the other.
        if (name.find(keys[skill].asString()) == std::string::npos) continue;
        Value& level = cardStates_[card][kSkillLevelKeys[skill]];
        level = level.asInt() + 1;
    }
    GameSave::getInstance()->setSavePending(true);
    announcePointsChange(card);
}

// Compares stored levels for equality with the limit, so a challenge's cap has no effect, and both
// skills must stand exactly there.
bool CardManager::areCardSkillsMaxed(const std::string& card) const {
    const ValueMap& state = stateOf(card);
    const int maximum = skillsLimit(card);
    return valueAt(state, "skill_1_level").asInt() == maximum &&
           valueAt(state, "skill_2_level").asInt() == maximum;
}

// One skill at the limit is enough here, where areCardSkillsMaxed wants both.
bool CardManager::isAnyCardSkillMaxed(const std::string& card) const {
    const ValueMap& state = stateOf(card);
    const int maximum = skillsLimit(card);
    return valueAt(state, "skill_1_level").asInt() == maximum ||
           valueAt(state, "skill_2_level").asInt() == maximum;
}

bool CardManager::areAllCardsSkillsMaxed() const {
    for (const auto& [name, definition] : mapOf(valueAt(settings_, "cards"))) {
        (void)definition;
        // Placeholders only mark slots and would keep the answer false for good.
        if (isPlaceholder(name)) continue;
        if (hasNoUnlockCondition(name)) continue;
        // Cards still locked are not skipped, so a single one short of the limit settles the
        // answer.
        if (!areCardSkillsMaxed(name)) return false;
    }
    return true;
}
