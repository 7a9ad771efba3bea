/*
 * Builds the stat lines of a tower's or unit's info card for one level. Health and ammo come from
 * the definition and its skills list; then one chosen skill supplies damage, items, cooldown and
 * the rest through computeStatValues. A skill that shows a unit makes buildCardInfo call itself
 * for that unit and fold the result in. The returned map holds values by line name, plus two
 * nested maps, "titles" and "icons", that use the same names. Order matters throughout, because
 * later writes replace earlier ones except where the code first checks for the key.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsSupport.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using settings::copyText;
using settings::damageRange;
using settings::get;
using settings::getMap;
using settings::has;

namespace {

// A missing key reads as false, so flags can be left out of the settings.
bool readsTrue(const ValueMap& record, const char* key) {
    return has(record, key) && get(record, key).asBool();
}

// The stat keys that the running screen hides for this definition.
std::vector<std::string> hiddenKeys(const ValueMap& definition) {
    // Each screen has its own list under "info", so a stat can be hidden on the map and still show
    // during play. Other scenes hide nothing.
    const char* listName = nullptr;
    switch (settings::runningSceneKind()) {
        case settings::SceneKind::Map:
            listName = "deck_info";
            break;
        case settings::SceneKind::Gameplay:
            listName = "card_info";
            break;
        case settings::SceneKind::Other:
            return {};
    }
    std::vector<std::string> hidden;
    const Value& notShow = get(getMap(getMap(definition, "info"), listName), "not_show");
    if (notShow.getType() == Value::Type::VECTOR) {
        for (const Value& key : notShow.asValueVector()) hidden.push_back(key.asString());
    }
    return hidden;
}

// The first match wins, by id or by the "main" flag, and null means that none matched. The result
// points into the given list, so it must not outlive it.
const ValueMap* chooseSkill(const ValueVector& skills, bool selectById,
                            const std::string& skillId) {
    for (const Value& skill : skills) {
        if (skill.getType() != Value::Type::MAP) continue;
        const ValueMap& record = skill.asValueMap();
        const bool chosen =
            selectById ? get(record, "id").asString() == skillId : readsTrue(record, "main");
        if (chosen) return &record;
    }
    return nullptr;
}

}  // namespace

ValueMap GameSettings::getCardInfo(const std::string& name, int level, bool isUnit, bool selectById,
                                   const std::string& skillId) const {
    // The chain starts without the requested name. A unit whose main skill shows that same unit is
    // therefore folded in once: the first nested call puts the name on the chain, and the check
    // inside that call stops the second.
    std::vector<std::string> unitChain;
    return buildCardInfo(name, level, isUnit, selectById, skillId, unitChain);
}

ValueMap GameSettings::buildCardInfo(const std::string& name, int level, bool isUnit,
                                     bool selectById, const std::string& skillId,
                                     std::vector<std::string>& unitChain) const {
    const ValueMap& definition = getMap(isUnit ? unitsSettings : towersSettings, name);
    const std::vector<std::string> hidden = hiddenKeys(definition);
    // Hiding is tested key by key where a line is written; lines without such a test show whatever
    // the list says.
    const auto isHidden = [&hidden](const char* key) {
        return std::find(hidden.begin(), hidden.end(), key) != hidden.end();
    };
    ValueMap lines;
    ValueMap titles;
    ValueMap icons;

    if (isUnit) {
        const Value& health = get(definition, "health");
        if (has(definition, "health") && !isHidden("health")) {
            lines["health"] = GVUtils::getIntForLevel(level, health);
        }
        if (has(definition, "healthString") && !isHidden("healthString")) {
            lines["healthString"] =
                GVUtils::getStringForLevel(level, get(definition, "healthString"));
        }
        // Same number as "health" but hidden under its own name, so a screen can drop one line and
        // keep the other.
        if (has(definition, "health") && !isHidden("initHealth")) {
            lines["initHealth"] = GVUtils::getIntForLevel(level, health);
        }
        const Value& healthLevels = get(definition, "health_levels");
        if (has(definition, "health_levels") && !isHidden("health_levels")) {
            // The sum of all parts replaces the per-level health: 100, 150 and 200 give 450 at any
            // level. It is hidden by "health_levels", not by "health", and a value that is not a
            // list gives 0.
            int total = 0;
            if (healthLevels.getType() == Value::Type::VECTOR) {
                for (const Value& part : healthLevels.asValueVector()) total += part.asInt();
            }
            lines["health"] = total;
        }
    }

    const Value& skillsValue = get(definition, "skills");
    const ValueVector& skills = skillsValue.getType() == Value::Type::VECTOR
                                    ? skillsValue.asValueVector()
                                    : engine::emptyValueVector;

    if (isUnit) {
        if (readsTrue(definition, "has_ammo")) {
            for (const Value& skill : skills) {
                if (skill.getType() != Value::Type::MAP) continue;
                const ValueMap& record = skill.asValueMap();
                if (get(record, "key").asString() != "lifetime") continue;
                if (has(record, "shoots_limit")) {
                    lines["ammo"] = GVUtils::getIntForLevel(level, get(record, "shoots_limit"));
                }
                // The first "lifetime" skill settles the matter, even when it has no shoots_limit
                // and so gives no ammo line.
                break;
            }
        }
        copyText(definition, "health_title", titles, "health");
        copyText(definition, "health_icon", icons, "health");
    }

    const ValueMap* skill = chooseSkill(skills, selectById, skillId);
    // A skill picked by id need not be the main one; then the card gets no flying-targets line
    // from it. For a main skill, a missing key counts as true.
    if (skill != nullptr && readsTrue(*skill, "main")) {
        lines["targets_flying_units"] =
            !has(*skill, "targets_flying_units") || get(*skill, "targets_flying_units").asBool();
    }

    // Without a chosen skill or its stats the whole block below is skipped, but the reload and
    // lifetime lines at the end are still added.
    const Value& statsValue = skill != nullptr ? get(*skill, "stats_data") : engine::emptyValue;
    if (statsValue.getType() == Value::Type::MAP) {
        const ValueMap& stats = statsValue.asValueMap();
        // Numbers are read from these values, worked out for the level; labels and display
        // switches come from the raw stats.
        const ValueMap values = computeStatValues(stats, level, true);
        const bool asFactor = readsTrue(stats, "show_multiplier_as_factor");
        const bool onlyOneFactor = readsTrue(stats, "show_only_one_factor");
        const bool showDuration = readsTrue(stats, "show_duration");

        // A fixed damage of 30 becomes the range 30 to 30, so both forms share one path. If both
        // ends stay 0, no damage line is written.
        int low = 0;
        int high = 0;
        if (has(values, "damage")) {
            low = high = get(values, "damage").asInt();
        } else if (has(values, "damage_max")) {
            low = get(values, "damage_min").asInt();
            high = get(values, "damage_max").asInt();
        }
        if (has(values, "heal_points")) lines["heal_points"] = get(values, "heal_points").asInt();

        // Item damage gets its own lines further down, keyed by item name.
        ValueMap itemDamage;
        const ValueMap& items = getMap(values, "items");
        // Sorted, so the item that lands on "factor" rather than "factor_2"
        // is the same on every run.
        for (const std::string& itemName : settings::sortedKeys(items)) {
            const ValueMap& item = getMap(items, itemName);
            if (has(item, "damage")) {
                const int damage = get(item, "damage").asInt();
                itemDamage[itemName] = damageRange(damage, damage);
            } else if (has(item, "damage_max")) {
                itemDamage[itemName] =
                    damageRange(get(item, "damage_min").asInt(), get(item, "damage_max").asInt());
            }
            if (has(item, "multiplier") && !isHidden("multiplier")) {
                const float multiplier = get(item, "multiplier").asFloat();
                // Item multipliers shown as factors compete with the items' own "factor" entries
                // for the same two lines. Multipliers 1.5 and 2 on items a and b give factor 1.5
                // and factor_2 2; with show_only_one_factor the 2 is dropped. A third value would
                // overwrite factor_2.
                if (asFactor) {
                    if (!has(lines, "factor")) {
                        lines["factor"] = multiplier;
                    } else if (!onlyOneFactor) {
                        lines["factor_2"] = multiplier;
                    }
                } else {
                    lines[has(lines, "multiplier") ? "multiplier_2" : "multiplier"] = multiplier;
                }
            }
            if (has(item, "factor")) {
                const float factor = get(item, "factor").asFloat();
                if (!has(lines, "factor")) {
                    lines["factor"] = factor;
                } else if (!onlyOneFactor) {
                    lines["factor_2"] = factor;
                }
            }
            // Bounces, heal points and duration have one line each, so the last item in sorted
            // order that carries the value sets it, and item heal points replace the skill's own.
            if (has(item, "bounces_max") && !isHidden("bounces_max")) {
                lines["bounces"] = get(item, "bounces_max").asFloat();
            }
            if (has(item, "heal_points")) lines["heal_points"] = get(item, "heal_points").asInt();
            if (showDuration && has(item, "duration")) {
                lines["duration"] = get(item, "duration").asFloat();
            }
        }

        // When multipliers are shown as factors, both sets of labels aim at the same entries. The
        // factor labels are copied last, so they take precedence.
        const std::string first = asFactor ? "factor" : "multiplier";
        const std::string second = asFactor ? "factor_2" : "multiplier_2";
        copyText(stats, "multiplier_title", titles, first);
        copyText(stats, "multiplier_icon", icons, first);
        copyText(stats, "multiplier_title_2", titles, second);
        copyText(stats, "multiplier_icon_2", icons, second);
        copyText(stats, "factor_title", titles, "factor");
        copyText(stats, "factor_icon", icons, "factor");
        copyText(stats, "factor_title_2", titles, "factor_2");
        copyText(stats, "factor_icon_2", icons, "factor_2");

        // Hiding "damage" drops the item damage lines with it.
        if (!isHidden("damage")) {
            if (low > 0 || high > 0) lines["damage"] = damageRange(low, high);
            copyText(stats, "damage_title", titles, "damage");
            copyText(stats, "damage_icon", icons, "damage");
            for (const std::string& itemName : settings::sortedKeys(itemDamage)) {
                // An item named fire gets the line damage_fire, with its title looked up under
                // damage_fire_title and its icon under damage_fire_icon.
                const std::string line = "damage_" + itemName;
                lines[line] = get(itemDamage, itemName);
                titles[line] = has(stats, line + "_title") ? get(stats, line + "_title").asString()
                                                           : std::string("UI_INFO_DAMAGE");
                copyText(stats, line + "_icon", icons, line);
            }
        }

        float cooldown = 0.0f;
        if (has(values, "cooldown") && !isHidden("cooldown")) {
            cooldown = get(values, "cooldown").asFloat();
        }
        // Time spent following the target counts towards the displayed cooldown: 1.5 and 0.5 show
        // as 2.
        if (has(values, "follow_target_cooldown")) {
            cooldown += get(values, "follow_target_cooldown").asFloat();
        }
        copyText(stats, "cooldown_title", titles, "cooldown");
        copyText(stats, "cooldown_icon", icons, "cooldown");
        // The second hidden test is needed because the follow-target part is added without one and
        // would otherwise show on its own.
        if (cooldown > 0.0f && !isHidden("cooldown")) lines["cooldown"] = cooldown;

        if (has(values, "range") && !isHidden("range")) {
            lines["range"] = get(values, "range").asInt();
        }
        if (has(values, "amount")) lines["amount"] = get(values, "amount").asInt();
        copyText(stats, "amount_title", titles, "amount");
        copyText(stats, "amount_icon", icons, "amount");
        copyText(stats, "heal_points_title", titles, "heal_points");
        copyText(stats, "heal_points_icon", icons, "heal_points");

        // Runs after the item loop, so the skill's own duration replaces one taken from an item.
        if (showDuration && has(values, "duration")) {
            lines["duration"] = get(values, "duration").asFloat();
        }
        // The node count may be negative; the card shows its size, so -5 gives 5.
        if (has(values, "nodes")) lines["distance"] = std::abs(get(values, "nodes").asInt());
        copyText(stats, "duration_title", titles, "duration");
        copyText(stats, "duration_icon", icons, "duration");

        if (readsTrue(stats, "show_unit") && has(stats, "unit")) {
            const std::string unitName = get(stats, "unit").asString();
            // The chain holds the units now being built, from the outermost in. Meeting a name
            // again means a cycle, which would otherwise recurse without end.
            if (std::find(unitChain.begin(), unitChain.end(), unitName) != unitChain.end()) {
                engine::log(
                    "GameSettings: unit \"%s\" folds itself into its own card info; "
                    "folded in once",
                    unitName.c_str());
            } else {
                unitChain.push_back(unitName);
                // The shown unit is built at the card's level with its main skill, whichever skill
                // was chosen for the card.
                const ValueMap unitLines =
                    buildCardInfo(unitName, level, true, false, std::string(), unitChain);
                unitChain.pop_back();
                // The card's own lines win on every shared key.
                for (const auto& [key, value] : unitLines) {
                    if (!has(lines, key)) lines[key] = value;
                }
            }
            // A tower writes no health line of its own; one can arrive with the unit, so the
            // skill's stats may label it.
            copyText(stats, "health_title", titles, "health");
            copyText(stats, "health_icon", icons, "health");
        }

        // Written after the folding, so these overwrite the same lines brought by the unit, as do
        // the reload and lifetime lines below.
        if (has(values, "max_hp_target")) {
            lines["max_hp_target"] = get(values, "max_hp_target").asInt();
        }
        if (has(values, "min_hp_target")) {
            lines["min_hp_target"] = get(values, "min_hp_target").asInt();
        }
    }

    // Depends on the definition alone: neither the chosen skill nor the hidden list affects this
    // line or the lifetime one.
    if (has(definition, "show_reload_cooldown")) {
        lines["reload_cooldown"] = get(definition, "show_reload_cooldown").asFloat();
        titles["reload_cooldown"] = has(definition, "reload_cooldown_title")
                                        ? get(definition, "reload_cooldown_title").asString()
                                        : std::string("UI_INFO_RELOAD_COOLDOWN");
        copyText(definition, "reload_cooldown_icon", icons, "reload_cooldown");
    }
    if (has(definition, "show_lifetime")) {
        lines["lifetime"] = get(definition, "show_lifetime").asFloat();
        titles["lifetime"] = has(definition, "lifetime_title")
                                 ? get(definition, "lifetime_title").asString()
                                 : std::string("UI_INFO_DURATION");
        copyText(definition, "lifetime_icon", icons, "lifetime");
    }

    // Replaces any titles and icons a folded-in unit brought: it lends its
    // lines, not its labels.
    lines["titles"] = std::move(titles);
    lines["icons"] = std::move(icons);
    return lines;
}
