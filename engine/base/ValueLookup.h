#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

// The value at `key`, or the null value where the map has no such key: data
// records read this way treat a missing entry like an explicit null.
inline const Value& valueAt(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? emptyValue : found->second;
}

// Whether a value holds anything: data records leave out what they do not
// set, and an explicit null reads the same.
inline bool isPresent(const Value& value) { return value.getType() != Value::Type::NONE; }

inline bool isPresent(const ValueMap& map, const std::string& key) {
    return isPresent(valueAt(map, key));
}

// A map or a list as such; any other value (null included) reads as empty.
inline const ValueMap& mapOf(const Value& value) {
    return value.getType() == Value::Type::MAP ? value.asValueMap() : emptyValueMap;
}

inline const ValueVector& vectorOf(const Value& value) {
    return value.getType() == Value::Type::VECTOR ? value.asValueVector() : emptyValueVector;
}

}  // namespace engine
