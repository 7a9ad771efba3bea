/*
 * Reads optional entries out of settings records and holds the two function pointers through which
 * the rest of the game supplies the running screen kind and the random percent. The lookups work
 * on const maps and answer an absent key with a shared empty value or map, so callers can chain
 * them without testing first. The pointers are file-wide state that starts on the defaults and
 * stays as last set, for every caller.
 */
#include "game/settings/SettingsSupport.h"

#include "engine/base/SaturatingCast.h"
#include "game/uikit/GVUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Value;
using engine::ValueMap;

namespace settings {
namespace {

SceneKind noSceneKind() {
    return SceneKind::Other;
}

// The game's seedable random source, so a stage replays exactly.
int libraryPercent() {
    return GVUtils::drawRandom() % 100;
}

SceneKindProbe sceneKindProbe = noSceneKind;
PercentSource percentSource = libraryPercent;

}  // namespace

void setSceneKindProbe(SceneKindProbe probe) {
    // Never stores null, so `runningSceneKind` can call the pointer without a test.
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
    // With a = 2 and b = 4, a draw of 0 gives 2, 50 gives 3 and 99 gives 3.98.
    return a + (static_cast<float>(r) / 100.0f) * (b - a);
}

bool has(const ValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    return it != map.end() && it->second.getType() != Value::Type::NONE;
}

const Value& get(const ValueMap& map, const std::string& key) {
    const auto it = map.find(key);
    // The result is a reference, either into `map` or to the shared empty value, so it must not
    // outlive the entry it came from.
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

ValueMap damageRange(int low, int high) {
    ValueMap range;
    range["min"] = low;
    range["max"] = high;
    return range;
}

void copyText(const ValueMap& record, const std::string& key, ValueMap& target,
              const std::string& line) {
    // An absent key leaves `target` as it was; an existing line is neither cleared nor replaced.
    if (has(record, key)) target[line] = get(record, key).asString();
}

int truncToInt(float value) { return engine::truncateSaturating<int>(value); }

}  // namespace settings
