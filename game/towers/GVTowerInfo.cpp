// Read-only views of a tower for the interface: the tooltips of its quick
// menu items (sale price, the stats of an upgrade, the texts of an ability
// level, with the range circle the choice would have) and the information
// record of the info panel.

#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerRecord.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using tower_record::get;
using tower_record::has;
using tower_record::listAt;
using tower_record::mapAt;

namespace {

// The first skill of a definition's "skills" marked "main"; empty when none.
ValueMap mainSkillOf(const ValueMap& definition) {
    for (const Value& entry : listAt(definition, "skills")) {
        if (entry.getType() != Value::Type::MAP) continue;
        if (get(entry.asValueMap(), "main").asBool()) return entry.asValueMap();
    }
    return {};
}

// A level value read for level 1; absent or an empty list reads as 0, so a
// broken definition shows a zero instead of failing.
int intAtFirstLevel(const Value& value) {
    if (value.getType() == Value::Type::VECTOR && value.asValueVector().empty()) return 0;
    return GVUtils::getIntForLevel(1, value);
}

float floatAtFirstLevel(const Value& value) {
    if (value.getType() == Value::Type::VECTOR && value.asValueVector().empty()) return 0.0f;
    return GVUtils::getFloatForLevel(1, value);
}

// Fractions are cut, not rounded: 7 at factor 1.5 is 10.5 and reads "10".
std::string scaled(int value, float factor) {
    return GVUtils::intToString(engine::truncateSaturating<int>(static_cast<float>(value) * factor));
}

// The slots are, in order, damage, cooldown, armor and health; a slot left as an empty string has
// nothing to show.
ValueVector emptyStats() {
    return ValueVector{Value(std::string()), Value(std::string()), Value(std::string()),
                       Value(std::string())};
}

// The main ranged skill of a unit type, which gives the range of a tower
// whose attack sits on that unit.
ValueMap unitRangeSkill(const std::string& unitKey) {
    const ValueMap& unit = mapAt(GameSettings::getInstance()->unitsSettings, unitKey.c_str());
    for (const Value& entry : listAt(unit, "skills")) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& skill = entry.asValueMap();
        const std::string key = get(skill, "key").asString();
        if (get(skill, "main").asBool() && (key == "range_with_partner" || key == "range_unit"))
            return skill;
    }
    return {};
}

// "range_min" of a skill's "stats_data" when there, else its own; 0 when
// neither has one.
int rangeMinOf(const ValueMap& skill) {
    const ValueMap& stats = mapAt(skill, "stats_data");
    if (has(stats, "range_min")) return get(stats, "range_min").asInt();
    if (has(skill, "range_min")) return get(skill, "range_min").asInt();
    return 0;
}

// The result is a reference into `skill`, so the caller must keep that map alive while it uses the
// value.
const Value& rangeOf(const ValueMap& skill) {
    const ValueMap& stats = mapAt(skill, "stats_data");
    return has(stats, "range") ? get(stats, "range") : get(skill, "range");
}

}  // namespace

// Edits `record` in place and returns the four stats, drawing the range circle on the way where
// the item has one. Only "upgrade_tower" fills stats; the other types leave the slots empty. A
// record still empty at the end gives an empty list, so callers can tell no tooltip from one
// without stats.
ValueVector GVTower::fillTooltip(const std::string& type, const std::string& key,
                                 ValueMap& record) {
    ValueVector stats = emptyStats();
    GVStage* scene = GVStage::current();
    if (type == "sell_tower") {
        ValueMap main = mapAt(record, "main_text");
        std::string text = GVUtils::getLocalizedString(get(main, "text").asString());
        // The tooltip always quotes the usual share of the gold paid; the
        // sale itself may pay more (all of it in the building wave).
        const size_t at = text.find("%i");
        if (at != std::string::npos) {
            // Cut to a whole number: 101 gold spent at multiplier 1 gives 70.7 and shows 70.
            // Without a stage the multiplier is 1.
            const float multiplier = scene != nullptr ? scene->getCostTowersMultiplier() : 1.0f;
            text.replace(at, 2,
                         GVUtils::intToString(static_cast<int>(multiplier * static_cast<float>(goldSpent) * 0.7f)));
        }
        main["text"] = text;
        record["main_text"] = std::move(main);
    } else if (type == "upgrade_tower") {
        // `key` names the tower type to change into, and its settings, not this tower's data, give
        // the main skill. With no main skill, no circle is drawn and the stats stay empty.
        const ValueMap& upgrade = mapAt(GameSettings::getInstance()->towersSettings, key.c_str());
        const ValueMap mainSkill = mainSkillOf(upgrade);
        if (!mainSkill.empty()) {
            showSkillRange(mainSkill, 1);
            stats = has(record, "unit_key")
                        ? getUnitTooltipStats(get(record, "unit_key").asString())
                        : getSkillTooltipStats(mainSkill, 1.0f);
        }
    } else if (type == "upgrade_skill") {
        if (record.empty()) return {};
        const int gained = getSkillLevelsGained(key);
        const std::string base = get(record, "tooltip_key").asString();
        // Texts are keyed by the level about to be bought: with 1 level gained and a base of
        // "RAY", the title is "RAY_TITLE_2". The bottom text carries no level number.
        const std::string upgrade = GVUtils::intToString(gained + 1);
        ValueMap title = mapAt(record, "title_text");
        title["text"] = base + "_TITLE_" + upgrade;
        record["title_text"] = std::move(title);
        ValueMap main = mapAt(record, "main_text");
        main["text"] = base + "_DESCRIPTION_" + upgrade;
        record["main_text"] = std::move(main);
        ValueMap bottom = mapAt(record, "bottom_text");
        bottom["text"] =
            get(record, "without_bottom_text").asBool() ? std::string() : base + "_BOTTOM_TEXT";
        record["bottom_text"] = std::move(bottom);
        if (get(record, "show_range").asBool()) {
            const ValueMap& own =
                mapAt(GameSettings::getInstance()->towersSettings, getName().c_str());
            // The range counts from level 1 for a tower with nothing gained, so it runs one ahead
            // of the texts: with 0 gained, the text is for upgrade 1 and the range for level 2.
            showSkillRange(mainSkillOf(own), gained + 2);
        }
        // Cleared for an item without "show_affected" too, so marks from the item shown before do
        // not linger.
        if (scene) scene->clearShowAffectedModifiers();
        if (get(record, "show_affected").asBool()) {
            if (GVSkill* skill = getSkill(key)) skill->showAffected();
        }
    }
    if (record.empty()) return {};
    return stats;
}

bool GVTower::fillTooltip(const std::string& type, const std::string& key, ValueMap& record,
                          ValueVector& stats) {
    // The record is tested after the call because the call edits it: a sale writes "main_text"
    // even into an empty one. `stats` is overwritten even when the answer is false.
    stats = fillTooltip(type, key, record);
    return !record.empty();
}

// `level` picks from the skill's own range list; for "range_on_unit" the range comes from the
// unit's settings at level 1 and `level` is not used. Nothing is drawn without a stage.
void GVTower::showSkillRange(const ValueMap& definition, int level) {
    if (definition.empty()) return;
    GVStage* scene = GVStage::current();
    const std::string key = get(definition, "key").asString();
    int radius = 0;
    int minimum = 0;
    if (key == "range_on_unit") {
        const std::string unitKey = get(definition, "unit_key").asString();
        radius = getUnitSkillRange(unitKey);
        minimum = getUnitSkillRangeMin(unitKey);
    } else {
        const Value& range = rangeOf(definition);
        radius = range.getType() == Value::Type::VECTOR && range.asValueVector().empty()
                     ? 0
                     : GVUtils::getIntForLevel(level, range);
        minimum = rangeMinOf(definition);
    }
    if (scene == nullptr) return;
    // A rally circle takes no minimum, so 0 is passed whatever the skill holds.
    if (key == "rally") {
        scene->showRangeCircle(radius, "rally", 0, rangeCenter);
    } else {
        scene->showRangeCircle(radius, "range", minimum, rangeCenter);
    }
}

// Damage and cooldown come from the first main skill that is "melee", or "range_unit" with a
// projectile; main skills of other kinds are passed over. Armor and health are filled either way,
// and are taken as 0 when the unit has no such entry.
ValueVector GVTower::getUnitTooltipStats(const std::string& unitKey) {
    ValueVector stats = emptyStats();
    const ValueMap& unit = mapAt(GameSettings::getInstance()->unitsSettings, unitKey.c_str());
    for (const Value& entry : listAt(unit, "skills")) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& skill = entry.asValueMap();
        if (!get(skill, "main").asBool()) continue;
        const std::string key = get(skill, "key").asString();
        if (key == "melee") {
            stats[0] = getDamageText(skill, 1.0f);
            stats[1] = getCooldownText(skill);
            break;
        }
        if (key == "range_unit" && has(skill, "proyectile")) {
            stats[0] = getDamageText(mapAt(skill, "proyectile"), 1.0f);
            stats[1] = getCooldownText(skill);
            break;
        }
    }
    stats[2] = getArmorText(unit);
    stats[3] = getHealthValue(unit);
    return stats;
}

ValueVector GVTower::getSkillTooltipStats(const ValueMap& skill, float factor) {
    ValueVector stats = emptyStats();
    // The projectile carries the damage when there is one; the cooldown stays on the skill itself.
    stats[0] = getDamageText(has(skill, "proyectile") ? mapAt(skill, "proyectile") : skill, factor);
    stats[1] = getCooldownText(skill);
    return stats;
}

// The first form found wins: a single "damage", then a minimum and maximum, then a modifier. With
// a minimum of 4, a maximum of 6 and factor 1.5 the text is "6-9".
std::string GVTower::getDamageText(const ValueMap& definition, float factor) {
    if (has(definition, "damage"))
        return scaled(intAtFirstLevel(get(definition, "damage")), factor);
    if (has(definition, "damage_min")) {
        return scaled(intAtFirstLevel(get(definition, "damage_min")), factor) + "-" +
               scaled(intAtFirstLevel(get(definition, "damage_max")), factor);
    }
    if (has(definition, "modifier")) {
        const Value& modifier = get(definition, "modifier");
        if (modifier.getType() == Value::Type::VECTOR) {
            // In a list only "damage_over_time" counts, and the first one ends the search; a lone
            // modifier map, handled below, is read whatever its key.
            for (const Value& entry : modifier.asValueVector()) {
                if (entry.getType() != Value::Type::MAP) continue;
                const ValueMap& effect = entry.asValueMap();
                if (get(effect, "key").asString() == "damage_over_time")
                    return scaled(intAtFirstLevel(get(effect, "damage")), factor);
            }
            return "0";
        }
        if (modifier.getType() == Value::Type::MAP)
            return scaled(intAtFirstLevel(get(modifier.asValueMap(), "damage")), factor);
    }
    return "0";
}

std::string GVTower::getCooldownText(const ValueMap& definition) {
    return GVUtils::getCooldownKey(floatAtFirstLevel(get(definition, "cooldown")));
}

std::string GVTower::getArmorText(const ValueMap& definition) {
    return GVUtils::getArmorKey(has(definition, "armor") ? intAtFirstLevel(get(definition, "armor"))
                                                         : 0);
}

Value GVTower::getHealthValue(const ValueMap& definition) {
    return Value(has(definition, "health") ? intAtFirstLevel(get(definition, "health")) : 0);
}

int GVTower::getUnitSkillRange(const std::string& unitKey) {
    const ValueMap skill = unitRangeSkill(unitKey);
    return skill.empty() ? 0 : intAtFirstLevel(rangeOf(skill));
}

int GVTower::getUnitSkillRangeMin(const std::string& unitKey) {
    const ValueMap skill = unitRangeSkill(unitKey);
    return skill.empty() ? 0 : rangeMinOf(skill);
}

// Starts from the attack skill's stats, then merges in either a carried unit or a soldier card,
// never both. A named unit is tried first, but with no attached units the soldier card takes its
// place; with units attached and none matching, the stats stay as they are.
ValueMap GVTower::getInfoData() {
    ValueMap result;
    const ValueMap info = mapAt(originalData, "info");
    const std::string mergeUnit = get(info, "merge_unit_info").asString();
    const std::string mergeSoldier = get(info, "merge_soldier_info").asString();

    int level = 1;
    if (GVSkill* attack = getAttackSkill()) {
        result = attack->getStatsInfo();
        level = attack->getLevel();
    }

    if (!mergeUnit.empty() && !attachedUnits.empty()) {
        const GVRetainedList<GVGameObject> carried = getAttachedUnits();
        GVGameObject* match = nullptr;
        for (GVGameObject* unit : carried) {
            if (match == nullptr && unit->getName() == mergeUnit) match = unit;
        }
        if (match) result = GVUtils::mergeValueMaps(match->getInfoData(), result);
    } else if (!mergeSoldier.empty()) {
        ValueMap card = GameSettings::getInstance()->getCardInfo(mergeSoldier, level, true, false,
                                                                 std::string());
        // Unless the definition keeps it, the card's cooldown is dropped before the merge, so it
        // cannot mix with the one from the attack's stats.
        if (!get(info, "not_erase_soldier_cooldown").asBool()) card.erase("cooldown");
        if (has(info, "convert_item_to_damage")) {
            const std::string item = get(info, "convert_item_to_damage").asString();
            if (card.count(item) != 0) {
                // Moves the value under a new name: a card with 12 under the named item ends up
                // with "damage" 12 and without that item.
                card["damage"] = card[item];
                card.erase(item);
            }
        }
        result = GVUtils::mergeValueMaps(card, result);
    }

    if (!info.empty()) result["basic_info"] = info;
    // Written in every case, as 0 without a "power", while "basic_info" is left out when the
    // definition has no "info".
    result["ability"] =
        has(originalData, "power") ? get(mapAt(originalData, "power"), "cooldown").asFloat() : 0.0f;
    return result;
}
