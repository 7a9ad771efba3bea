#pragma once

#include <utility>
#include <vector>

#include "engine/base/Value.h"

// Reading description maps: a key counts as present when it holds a value
// that is not null; an absent key reads as the null value.
namespace modifier_values {

inline bool has(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != engine::Value::Type::NONE;
}

inline const engine::Value& get(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? engine::emptyValue : found->second;
}

// A map or a vector as such; any other value (null included) reads empty.
inline const engine::ValueMap& mapOf(const engine::Value& value) {
    static const engine::ValueMap empty;
    return value.getType() == engine::Value::Type::MAP ? value.asValueMap() : empty;
}

inline const engine::ValueVector& vectorOf(const engine::Value& value) {
    static const engine::ValueVector empty;
    return value.getType() == engine::Value::Type::VECTOR ? value.asValueVector() : empty;
}

}  // namespace modifier_values
