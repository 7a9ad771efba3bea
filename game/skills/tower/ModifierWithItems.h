#pragma once

#include "engine/base/Value.h"

// A modifier description (a map or a list of maps) carrying the skill's
// custom "items", when it has them, as the "stats_data" of each map.
inline engine::Value modifierWithItems(engine::Value modifier, const engine::ValueMap& custom) {
    const auto items = custom.find("items");
    if (items == custom.end()) return modifier;
    if (modifier.getType() == engine::Value::Type::MAP) {
        modifier.asValueMap()["stats_data"] = items->second;
    } else if (modifier.getType() == engine::Value::Type::VECTOR) {
        for (engine::Value& entry : modifier.asValueVector()) {
            if (entry.getType() == engine::Value::Type::MAP) {
                entry.asValueMap()["stats_data"] = items->second;
            }
        }
    }
    return modifier;
}
