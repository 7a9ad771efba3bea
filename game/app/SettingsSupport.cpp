/*
 * Reads settings out of value maps, with fallbacks for entries that are absent or of another type,
 * and picks the entry for a level from per-level lists. The scene kind and the random percent come
 * through two replaceable function pointers shared by the whole program.
 */
#include "game/app/SettingsSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using engine::Value;
using engine::ValueMap;

namespace settings {
namespace {

SceneKind noSceneKind() {
    return SceneKind::Other;
}

int libraryPercent() {
    return std::rand() % 100;
}

SceneKindProbe sceneKindProbe = noSceneKind;
PercentSource percentSource = libraryPercent;

// The entry of a per-level list, or the value itself; null for an empty list.
const Value* levelEntry(int level, const Value& value) {
    if (value.getType() != Value::Type::VECTOR) return &value;
    const auto& list = value.asValueVector();
    if (list.empty()) return nullptr;
    // Levels count from 1: in a list of three, level 3 takes the third entry, while 4, 0 and -1
    // all take the last.
    const bool inside = level >= 1 && static_cast<size_t>(level) <= list.size();
    return inside ? &list[static_cast<size_t>(level) - 1] : &list.back();
}

}  // namespace

void setSceneKindProbe(SceneKindProbe probe) {
    // Null puts the default back, so the pointer can be called without a check.
    sceneKindProbe = probe != nullptr ? probe : noSceneKind;
}

SceneKind runningSceneKind() {
    return sceneKindProbe();
}

void setPercentSource(PercentSource source) {
    percentSource = source != nullptr ? source : libraryPercent;
}

float randomRange(float a, float b) {
    const int r = percentSource();
    // With a percent of 50, the range 2 to 4 gives 3. The default source stops at 99, which gives
    // 3.98.
    return a + (static_cast<float>(r) / 100.0f) * (b - a);
}

bool has(const ValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    return it != map.end() && it->second.getType() != Value::Type::NONE;
}

const Value& get(const ValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    // The reference points into `map` or at the shared empty value, so it must not outlive the
    // map's entry.
    return it != map.end() ? it->second : engine::emptyValue;
}

const ValueMap& getMap(const ValueMap& map, const std::string& key) {
    const Value& value = get(map, key);
    return value.getType() == Value::Type::MAP ? value.asValueMap() : engine::emptyValueMap;
}

std::vector<std::string> sortedKeys(const ValueMap& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

float floatForLevel(int level, const Value& value) {
    const Value* entry = levelEntry(level, value);
    return entry != nullptr ? entry->asFloat() : 0.0f;
}

int intForLevel(int level, const Value& value) {
    const Value* entry = levelEntry(level, value);
    return entry != nullptr ? entry->asInt() : 0;
}

std::string stringForLevel(int level, const Value& value) {
    const Value* entry = levelEntry(level, value);
    return entry != nullptr ? entry->asString() : std::string();
}

ValueMap mergeValueMaps(const ValueMap& winner, const ValueMap& base) {
    ValueMap merged = base;
    // Replaces whole entries: a nested map in `winner` is not merged with the one in `base`.
    for (const auto& [key, value] : winner) merged[key] = value;
    return merged;
}

int truncToInt(float value) {
    // Checked first, because NaN fails both comparisons below and would reach the cast, which is
    // undefined for it. In-range values drop their fraction: -2.7 gives -2.
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable; anything from there up saturates.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace settings
