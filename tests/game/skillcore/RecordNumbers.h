#pragma once

#include <vector>

#include "engine/base/Value.h"

// The numbers of unit and tower records, found so that a test or a fuzzer
// can set them to values no sane file holds.
namespace record_numbers {

// Number keys the attack, area and healing skills read, which records often
// leave out.
inline constexpr const char* kSkillKeys[] = {
    "cooldown", "cooldown_min", "cooldown_max", "cooldown_wait", "range", "range_min",
    "extra_range", "retarget_extra_range", "range_random_extra", "chance", "action_time",
    "max_units", "min_units", "penetration", "ignore_armor_points", "damage", "damage_min",
    "damage_max", "damage_type", "area", "area_damage", "hp_damage_factor",
    "max_health_percentage", "target_max_health_percentage", "target_min_health_percentage",
    "unit_health_percentage", "multiplier_damage_variation", "xp_multiplier", "cost",
    "multiplier", "duration", "healing_percentage"};

inline bool isNumber(const engine::Value& value) {
    switch (value.getType()) {
        case engine::Value::Type::BYTE:
        case engine::Value::Type::INTEGER:
        case engine::Value::Type::UNSIGNED:
        case engine::Value::Type::FLOAT:
        case engine::Value::Type::DOUBLE:
            return true;
        default:
            return false;
    }
}

// The numbers of `value` however deep, and the maps among them that are
// skills (they hold a "key"). A skill's "type" and "level" pick its code
// and its row of values, not quantities, and are left out.
inline void collect(engine::Value& value, std::vector<engine::Value*>& numbers,
                    std::vector<engine::ValueMap*>& skills) {
    if (isNumber(value)) {
        numbers.push_back(&value);
    } else if (value.getType() == engine::Value::Type::VECTOR) {
        for (engine::Value& item : value.asValueVector()) collect(item, numbers, skills);
    } else if (value.getType() == engine::Value::Type::MAP) {
        engine::ValueMap& map = value.asValueMap();
        if (map.count("key") != 0) skills.push_back(&map);
        for (auto& [key, item] : map) {
            if (key != "type" && key != "level") collect(item, numbers, skills);
        }
    }
}

}  // namespace record_numbers
