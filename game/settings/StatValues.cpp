/*
 * Computes the numbers a stat record gives at one level, following two kinds of scaling. Most keys
 * go through the per-level readers of `GVUtils`, while damage and the hit point limits take one
 * base number and grow it by a multiplier per level. A key absent from the record is normally
 * absent from the result too, so callers test for it before reading. Damage has to be computed
 * before the other keys because it may set the duration. A record with a cooldown range takes a
 * random draw, so two calls can differ.
 */
#include <cmath>

#include "engine/base/Log.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsSupport.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using settings::get;
using settings::has;

namespace {

// Shown damage is a whole number and never below 1; halves round away from
// zero. NaN (from broken data) also gives 1.
float clampRound(float x) {
    // Written as a negated comparison because every comparison with NaN is false, which sends NaN
    // into this branch as well. 0.4 gives 1 and 2.5 gives 3.
    if (!(x >= 1.0f)) return 1.0f;
    return std::round(x);
}

// The level factor 1 + m * (level - 1), in single precision as one fused
// multiply-add, so that truncations downstream land where they always have.
float levelFactor(float m, float steps) {
    // With m = 0.25, level 3 means 2 steps and a factor of 1.5; level 1 means 0 steps and a factor
    // of exactly 1. Splitting this into a multiply and an add would round twice and could move a
    // later truncation by one.
    return std::fma(m, steps, 1.0f);
}

void copyFloatForLevel(const ValueMap& record, int level, const char* key, ValueMap& out) {
    if (has(record, key)) out[key] = GVUtils::getFloatForLevel(level, get(record, key));
}

void copyIntForLevel(const ValueMap& record, int level, const char* key, ValueMap& out) {
    if (has(record, key)) out[key] = GVUtils::getIntForLevel(level, get(record, key));
}

// Damage per hit, per tick or per second, with its variation. The base damage
// is one number (a list reads as 0); the level multiplier grows it.
void computeDamage(const ValueMap& record, int level, bool perSecond, ValueMap& out) {
    const float steps = static_cast<float>(level - 1);
    // Stays a float through all the steps below; only the final `clampRound` makes it whole, so
    // rounding errors do not build up.
    float damage = get(record, "damage").asFloat();
    if (has(record, "multiplier_damage_level")) {
        damage *= levelFactor(get(record, "multiplier_damage_level").asFloat(), steps);
    }
    // A duration alone is enough to make the damage tick; "not_tick" set to true keeps it as one
    // hit and leaves the duration to the per-level read in `computeStatValues`.
    const bool ticks =
        has(record, "duration") && !(has(record, "not_tick") && get(record, "not_tick").asBool());
    if (ticks) {
        const float tick = has(record, "tick_time") ? get(record, "tick_time").asFloat() : 0.2f;
        const float duration = get(record, "duration").asFloat();
        // Written before the checks below, so the result carries both times even when they give no
        // usable tick count.
        out["duration"] = duration;
        out["tick_time"] = tick;
        // A duration of zero or less leaves the damage undivided.
        if (duration > 0.0f) {
            if (tick > 0.0f) {
                // Kept as a float: an absurd duration over a tiny tick must
                // not overflow an int.
                const float tickCount = std::ceil(duration / tick);
                // The record's damage is the total over the whole duration. 40 damage over 2 s
                // with a 0.5 s tick makes 4 ticks of 10, or 20 per second. A partial tick counts
                // as a whole one: 1 s with a 0.3 s tick makes 4.
                damage /= tickCount;
                if (perSecond) damage *= 1.0f / tick;
            } else {
                // No finite tick count: the whole damage lands as one tick.
                engine::log(
                    "GameSettings: stat record with duration %g has tick_time %g; "
                    "counted as one tick",
                    duration, tick);
            }
        }
    }
    // The result holds either "damage" or the min and max pair, never both, and `getStatLines`
    // relies on that to choose. Damage 10 with a variation of 0.25 spans 7.5 to 12.5, which rounds
    // to 8 and 13.
    if (has(record, "multiplier_damage_variation")) {
        const float variation = get(record, "multiplier_damage_variation").asFloat();
        out["damage_min"] = clampRound(damage * (1.0f - variation));
        out["damage_max"] = clampRound(damage * (1.0f + variation));
    } else {
        out["damage"] = clampRound(damage);
    }
}

}  // namespace

ValueMap GameSettings::computeStatValues(const ValueMap& record, int level, bool perSecond) {
    ValueMap out;
    const float steps = static_cast<float>(level - 1);

    if (has(record, "damage")) computeDamage(record, level, perSecond, out);

    if (has(record, "cooldown")) {
        // A fixed "cooldown" wins over a range, and a range counts only when both of its ends are
        // present.
        out["cooldown"] = GVUtils::getFloatForLevel(level, get(record, "cooldown"));
    } else if (has(record, "cooldown_min") && has(record, "cooldown_max")) {
        // Both ends are taken at `level` before the draw: ends of 2 and 4 with a draw of 50 give
        // 3. Showing a panel for such a record also uses up a draw.
        out["cooldown"] = settings::randomRange(GVUtils::getFloatForLevel(level, get(record, "cooldown_min")),
                                                GVUtils::getFloatForLevel(level, get(record, "cooldown_max")));
    }

    copyFloatForLevel(record, level, "follow_target_cooldown", out);
    copyIntForLevel(record, level, "range_min", out);
    copyIntForLevel(record, level, "range", out);
    copyFloatForLevel(record, level, "multiplier", out);
    copyFloatForLevel(record, level, "factor", out);
    copyIntForLevel(record, level, "bounces_max", out);
    // A ticking damage has already set the duration it ticked over.
    if (!has(out, "duration")) copyFloatForLevel(record, level, "duration", out);
    copyIntForLevel(record, level, "amount", out);
    copyIntForLevel(record, level, "heal_points", out);
    copyIntForLevel(record, level, "max_targets", out);
    copyIntForLevel(record, level, "max_objects", out);

    struct HitPointTarget {
        const char* key;
        const char* multiplierKey;
    };
    // These two limits scale like damage but are truncated, not rounded: 25 with a multiplier of
    // 0.25 at level 2 is 31.25 and gives 31. Without a multiplier the base number is kept at every
    // level.
    for (const HitPointTarget& target :
         {HitPointTarget{"max_hp_target", "multiplier_max_hp_level"},
          HitPointTarget{"min_hp_target", "multiplier_min_hp_level"}}) {
        const char* key = target.key;
        const char* multiplierKey = target.multiplierKey;
        if (!has(record, key)) continue;
        int value = get(record, key).asInt();
        if (has(record, multiplierKey)) {
            const float factor = levelFactor(get(record, multiplierKey).asFloat(), steps);
            value = settings::truncToInt(static_cast<float>(value) * factor);
        }
        out[key] = value;
    }

    copyIntForLevel(record, level, "max_effects", out);
    copyIntForLevel(record, level, "width", out);
    copyIntForLevel(record, level, "nodes", out);
    copyIntForLevel(record, level, "max_units", out);
    copyFloatForLevel(record, level, "time_to_deduct", out);

    const Value& items = get(record, "items");
    // Each item is a stat record of its own, computed at the same level and with the same
    // per-second choice. An item that is not a map keeps its name with an empty result.
    if (items.getType() == Value::Type::MAP) {
        ValueMap itemValues;
        for (const auto& [name, item] : items.asValueMap()) {
            const ValueMap& itemRecord =
                item.getType() == Value::Type::MAP ? item.asValueMap() : engine::emptyValueMap;
            itemValues[name] = computeStatValues(itemRecord, level, perSecond);
        }
        out["items"] = std::move(itemValues);
    }

    copyFloatForLevel(record, level, "lifesteal", out);
    copyFloatForLevel(record, level, "area", out);
    copyFloatForLevel(record, level, "percentage_health", out);
    copyFloatForLevel(record, level, "damage_receive_multiplier", out);

    // Passed on unchanged, as a display switch and not a number to scale; `getStatLines` reads it
    // from an item's values.
    if (has(record, "show_duration")) out["show_duration"] = get(record, "show_duration");
    return out;
}
