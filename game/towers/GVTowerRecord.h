#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

// Reads of tower definitions shared by the tower's sources. A key counts as
// present when the map holds it with a value that is not null.
namespace tower_record {

inline bool has(const engine::ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->second.getType() != engine::Value::Type::NONE;
}

inline const engine::Value& get(const engine::ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? engine::emptyValue : it->second;
}

inline const engine::ValueMap& mapAt(const engine::ValueMap& map, const char* key) {
    const engine::Value& value = get(map, key);
    return value.getType() == engine::Value::Type::MAP ? value.asValueMap() : engine::emptyValueMap;
}

inline const engine::ValueVector& listAt(const engine::ValueMap& map, const char* key) {
    const engine::Value& value = get(map, key);
    return value.getType() == engine::Value::Type::VECTOR ? value.asValueVector()
                                                          : engine::emptyValueVector;
}

// A point {"x", "y"}; `fallback` when the key is absent or not a map.
inline engine::Vec2 pointAt(const engine::ValueMap& map, const char* key,
                            const engine::Vec2& fallback = engine::Vec2::ZERO) {
    const engine::Value& value = get(map, key);
    if (value.getType() != engine::Value::Type::MAP) return fallback;
    const engine::ValueMap& point = value.asValueMap();
    return engine::Vec2(get(point, "x").asFloat(), get(point, "y").asFloat());
}

}  // namespace tower_record
