#pragma once

#include <string>

#include "engine/base/Value.h"

// Readers of bullet records. A key counts as present when it holds a value
// that is not null; an absent key reads as the default.
namespace gv_bullet_record {

inline const engine::Value* find(const engine::ValueMap& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->second.getType() == engine::Value::Type::NONE) return nullptr;
    return &it->second;
}
inline bool has(const engine::ValueMap& map, const char* key) { return find(map, key) != nullptr; }
inline int intAt(const engine::ValueMap& map, const char* key, int fallback = 0) {
    const engine::Value* value = find(map, key);
    return value ? value->asInt() : fallback;
}
inline float floatAt(const engine::ValueMap& map, const char* key, float fallback = 0.0f) {
    const engine::Value* value = find(map, key);
    return value ? value->asFloat() : fallback;
}
inline bool boolAt(const engine::ValueMap& map, const char* key, bool fallback) {
    const engine::Value* value = find(map, key);
    return value ? value->asBool() : fallback;
}
inline std::string stringAt(const engine::ValueMap& map, const char* key) {
    const engine::Value* value = find(map, key);
    return value ? value->asString() : std::string();
}
inline engine::ValueMap mapAt(const engine::ValueMap& map, const char* key) {
    const engine::Value* value = find(map, key);
    return value && value->getType() == engine::Value::Type::MAP ? value->asValueMap()
                                                                  : engine::ValueMap{};
}

// A single value, or entry level - 1 of a list (the last entry for higher
// levels, the first for levels below 1).
inline engine::Value valueForLevel(int level, const engine::Value& value) {
    if (value.getType() != engine::Value::Type::VECTOR) return value;
    const engine::ValueVector& list = value.asValueVector();
    if (list.empty()) return engine::Value();
    const size_t index = level < 1 ? 0 : static_cast<size_t>(level - 1);
    return list[index < list.size() ? index : list.size() - 1];
}

}  // namespace gv_bullet_record
