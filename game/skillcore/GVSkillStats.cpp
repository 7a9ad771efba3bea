// A skill's stat values: computed from its "stats_data" at its level, folded
// back into its records, and summed up for the information panels.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using skill_record::get;
using skill_record::has;

namespace {

const char* const kDamageKeys[] = {"damage", "damage_min", "damage_max"};

// Adds the damage of one set of stat values: "damage" to both ends, else
// "damage_min" and "damage_max".
void addDamage(const ValueMap& values, int& low, int& high) {
    // A single "damage" wins over the pair, and "damage_max" decides whether the pair counts. Sums
    // build up over calls: a damage of 10, then a set of 5 to 8, gives 15 and 18.
    if (has(values, "damage")) {
        const int damage = get(values, "damage").asInt();
        low += damage;
        high += damage;
    } else if (has(values, "damage_max")) {
        low += get(values, "damage_min").asInt();
        high += get(values, "damage_max").asInt();
    }
}

}  // namespace

// Recomputes statValues for the current level and writes the known keys into both baseData and
// data. A key the stats do not name keeps its value in both records; without "stats_data" nothing
// changes at all.
void GVSkill::applyStatsData(ValueMap override) {
    if (!has(data, "stats_data")) return;
    markRecordChanged();
    Value& statsEntry = data["stats_data"];
    if (!skill_record::isMap(statsEntry)) {
        engine::log("GVSkill: \"stats_data\" of \"%s\" is not a map", getId().c_str());
        return;
    }
    // The merged map replaces the entry in data, so the override outlasts this call: a later call
    // with an empty override computes from the merged stats. "merge_inside" is read from the
    // override itself and selects the recursive merge.
    if (!override.empty()) {
        const bool inside = skill_record::boolOr(override, "merge_inside", false);
        statsEntry = inside ? GVUtils::mergeValueMapsRecursive(override, statsEntry.asValueMap())
                            : GVUtils::mergeValueMapsDeep(override, statsEntry.asValueMap());
    }
    statValues = GameSettings::computeStatValues(statsEntry.asValueMap(), level, false);

    auto copyFloat = [this](const char* key) {
        if (!has(statValues, key)) return;
        const float value = get(statValues, key).asFloat();
        baseData[key] = value;
        data[key] = value;
    };
    auto copyInt = [this](const char* key) {
        if (!has(statValues, key)) return;
        const int value = get(statValues, key).asInt();
        baseData[key] = value;
        data[key] = value;
    };
    copyFloat("cooldown");
    copyFloat("follow_target_cooldown");
    copyInt("range");
    copyInt("range_min");
    // A change between a single damage and a minimum and maximum leaves no
    // stale damage key behind.
    const bool anyDamage = has(statValues, "damage") || has(statValues, "damage_min") ||
                           has(statValues, "damage_max");
    if (anyDamage) {
        // For example, a record with a damage of 20 and new stats of 8 to 12 ends with
        // "damage_min" and "damage_max" only. The erasing is bound to anyDamage, as stats without
        // damage would otherwise wipe the record's own.
        for (const char* key : kDamageKeys) {
            baseData.erase(key);
            data.erase(key);
        }
        for (const char* key : kDamageKeys) copyInt(key);
    }
    copyFloat("duration");
}

// Builds the panel values from statValues, so applyStatsData has to run first; until it has filled
// them the result is an empty map, without even the "damage" entry.
ValueMap GVSkill::getStatsInfo() {
    ValueMap info;
    if (statValues.empty()) return info;
    int low = 0;
    int high = 0;
    addDamage(statValues, low, high);

    const Value& items = get(statValues, "items");
    if (skill_record::isMap(items)) {
        const Value& stats = get(data, "stats_data");
        const ValueMap& statsMap = skill_record::isMap(stats) ? stats.asValueMap() : engine::emptyValueMap;
        // The presence of the key and its value are two separate questions. Absent, each
        // multiplier overwrites the one before under "multiplier"; present, its value picks the
        // name, "factor" for true and "multiplier" for false, and a second item gets its own key.
        const bool labelled = has(statsMap, "show_multiplier_as_factor");
        const bool asFactor = labelled && get(statsMap, "show_multiplier_as_factor").asBool();
        // Items in name order, so the "_2" keys do not depend on hashing.
        const ValueMap& itemMap = items.asValueMap();
        std::vector<std::string> names;
        for (const auto& entry : itemMap) names.push_back(entry.first);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const Value& item = itemMap.at(name);
            if (!skill_record::isMap(item)) continue;
            const ValueMap& itemValues = item.asValueMap();
            addDamage(itemValues, low, high);
            if (!has(itemValues, "multiplier")) continue;
            const float multiplier = get(itemValues, "multiplier").asFloat();
            if (!labelled) {
                info["multiplier"] = multiplier;
            } else {
                const char* first = asFactor ? "factor" : "multiplier";
                const char* second = asFactor ? "factor_2" : "multiplier_2";
                // With the flag true, items "a" of 1.5 and "b" of 2 give "factor" 1.5 and
                // "factor_2" 2. There are two slots, so a third multiplier replaces the second.
                info[has(info, first) ? second : first] = multiplier;
            }
        }
    }

    // The owner's damage factor scales the summed ends, without rounding: 15 and 18 under a factor
    // of 1.5 become 22.5 and 27. Without an owner the sums stay as they are.
    float factor = 1.0f;
    if (GVGameObject* ownerObject = owner.get()) factor = ownerObject->getDamageFactor();
    info["damage"] = ValueMap{{"min", Value(factor * static_cast<float>(low))},
                              {"max", Value(factor * static_cast<float>(high))}};
    if (has(statValues, "cooldown")) {
        // The stats only decide whether the entry appears; the base value is the skill's cooldown
        // member. The follow-target part is added after the factor and is not scaled: 10 with a
        // factor of 0.8 plus 2 gives 10.
        info["cooldown"] = cooldown * cooldownFactor +
                           skill_record::floatOr(statValues, "follow_target_cooldown", 0.0f);
    }
    info["range"] = getRange();
    info["range_min"] = skill_record::intOr(data, "range_min", 0);
    return info;
}
