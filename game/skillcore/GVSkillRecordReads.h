#pragma once

#include "engine/base/Value.h"

// Reads of skill records shared by the skill's source files. A key counts as
// present when the map holds it with a value that is not null.
namespace skill_record {

inline bool has(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != engine::Value::Type::NONE;
}

inline const engine::Value& get(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? engine::emptyValue : found->second;
}

inline bool boolOr(const engine::ValueMap& map, const char* key, bool fallback) {
    return has(map, key) ? get(map, key).asBool() : fallback;
}

inline int intOr(const engine::ValueMap& map, const char* key, int fallback) {
    return has(map, key) ? get(map, key).asInt() : fallback;
}

inline float floatOr(const engine::ValueMap& map, const char* key, float fallback) {
    return has(map, key) ? get(map, key).asFloat() : fallback;
}

// A level value (one value, or a list with one entry per level) is present
// when `has` holds and it is not an empty list: an empty list has no entry
// to give, so it counts as absent and is reported.
bool hasLevelValue(const engine::ValueMap& map, const char* key);

inline bool isMap(const engine::Value& value) {
    return value.getType() == engine::Value::Type::MAP;
}

inline bool isList(const engine::Value& value) {
    return value.getType() == engine::Value::Type::VECTOR;
}

// The map under `key`, empty when absent or not a map.
inline const engine::ValueMap& mapAt(const engine::ValueMap& map, const char* key) {
    const engine::Value& value = get(map, key);
    return isMap(value) ? value.asValueMap() : engine::emptyValueMap;
}

}  // namespace skill_record
