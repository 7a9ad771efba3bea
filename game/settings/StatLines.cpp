/*
 * Turns one stat record into the lines of an info panel. The numbers come from
 * `computeStatValues`, while titles, icons and the switches that reveal a line are read from the
 * record itself. The record's own lines are written first and its items afterwards, so an item's
 * damage or duration replaces the record's.
 */
#include <cstdlib>

#include "game/settings/GameSettings.h"
#include "game/settings/SettingsSupport.h"

using engine::Value;
using engine::ValueMap;
using settings::copyText;
using settings::damageRange;
using settings::get;
using settings::getMap;
using settings::has;

ValueMap GameSettings::getStatLines(const ValueMap& stats, int level) {
    // Passing true makes damage that ticks over a duration appear as damage per second.
    const ValueMap values = computeStatValues(stats, level, true);
    ValueMap lines;
    ValueMap titles;
    ValueMap icons;

    // Both stay 0 when the record has no damage, which is how the test below knows to leave the
    // line out; computed damage is at least 1.
    int low = 0;
    int high = 0;
    if (has(values, "damage")) {
        // A single number fills both ends, so damage of 12 is shown as min 12, max 12 and the
        // panel meets one shape only.
        low = high = get(values, "damage").asInt();
    } else if (has(values, "damage_max")) {
        low = get(values, "damage_min").asInt();
        high = get(values, "damage_max").asInt();
    }
    if (has(values, "range")) lines["range"] = get(values, "range").asInt();
    if (low > 0 || high > 0) lines["damage"] = damageRange(low, high);
    // Titles and icons are copied whether or not their line exists, so a reader should walk the
    // lines and look titles up, not the reverse.
    copyText(stats, "damage_title", titles, "damage");
    copyText(stats, "range_title", titles, "range");
    copyText(stats, "damage_icon", icons, "damage");
    if (has(values, "duration")) lines["duration"] = get(values, "duration").asFloat();
    // The sign of "nodes" is dropped for display: -3 and 3 both give a distance of 3.
    if (has(values, "nodes")) lines["distance"] = std::abs(get(values, "nodes").asInt());

    // The value of "show_reload_cooldown" is itself the cooldown shown.
    if (has(stats, "show_reload_cooldown")) {
        lines["reload_cooldown"] = get(stats, "show_reload_cooldown").asFloat();
        titles["reload_cooldown"] = has(stats, "reload_cooldown_title")
                                        ? get(stats, "reload_cooldown_title").asString()
                                        : std::string("UI_INFO_RELOAD_COOLDOWN");
        copyText(stats, "reload_cooldown_icon", icons, "reload_cooldown");
    }

    // The values were computed recursively, but only this first level of items gets lines; items
    // nested deeper are not visited.
    const ValueMap& itemValues = getMap(values, "items");
    const ValueMap& itemRecords = getMap(stats, "items");
    // Sorted, so the item that lands on "factor" rather than "factor_2" is
    // the same on every run.
    for (const std::string& name : settings::sortedKeys(itemValues)) {
        // `computeStatValues` also makes an entry for an item that is not a map, so the record has
        // to be checked here again.
        const Value& recordValue = get(itemRecords, name);
        if (recordValue.getType() != Value::Type::MAP) continue;
        const ValueMap& record = recordValue.asValueMap();
        const ValueMap& item = getMap(itemValues, name);

        if (has(item, "multiplier") && has(record, "show_modifier_multiplier")) {
            const bool asFactor = get(record, "show_multiplier_as_factor").asBool();
            const std::string titleKey = asFactor ? "factor" : "multiplier";
            // The first item shown as a factor takes "factor" and the next takes "factor_2". The
            // title and icon come from the enclosing record, not from the item.
            const std::string lineKey = has(lines, titleKey) ? titleKey + "_2" : titleKey;
            lines[lineKey] = get(item, "multiplier").asFloat();
            copyText(stats, "multiplier_title", titles, titleKey);
            copyText(stats, "multiplier_icon", icons, titleKey);
        }
        // Shown unless the item says otherwise; the flag reaches `item` because
        // `computeStatValues` passes it through.
        const bool showDuration =
            !has(item, "show_duration") || get(item, "show_duration").asBool();
        if (has(item, "duration") && showDuration) {
            // When several items have a duration, the last one in name order is the one shown.
            lines["duration"] = get(item, "duration").asFloat();
        }
        if (has(item, "damage")) {
            const int damage = get(item, "damage").asInt();
            lines["damage"] = damageRange(damage, damage);
        } else if (has(item, "damage_max")) {
            lines["damage"] =
                damageRange(get(item, "damage_min").asInt(), get(item, "damage_max").asInt());
        }
    }

    if (has(stats, "multiplier_icon") && has(stats, "show_modifier_multiplier")) {
        copyText(stats, "multiplier_icon", icons, "multiplier");
    }
    if (has(values, "max_units")) lines["max_units"] = get(values, "max_units").asInt();
    if (has(values, "max_targets")) lines["max_targets"] = get(values, "max_targets").asInt();
    if (has(values, "max_effects")) {
        lines["max_effects"] = get(values, "max_effects").asInt();
        copyText(stats, "max_effects_icon", icons, "max_effects");
    }

    // Moved in last, once nothing more is added to them; both maps are present even when empty.
    lines["titles"] = std::move(titles);
    lines["icons"] = std::move(icons);
    return lines;
}
