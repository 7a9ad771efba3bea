/*
 * Reads settings held as loosely typed engine values and supplies small text, number and
 * reference-count helpers around them. The per-level getters share one path: elementForLevel picks
 * a vector element, valueForLevel extends that to plain values, and the typed getters convert the
 * result. Unsuitable input mostly falls back to a zero, an empty result or the last element, in
 * several cases with a log line, so callers get no error to check. No state is kept between calls.
 */
#include <cstdarg>
#include <cstdio>
#include <sstream>

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The element that serves a level: level - 1 when inside the vector, the
// last element otherwise (levels above the end, 0 and negative levels).
// Null for an empty vector, which has nothing to fall back to.
const Value* elementForLevel(int level, const ValueVector& values) {
    if (values.empty()) {
        engine::log("GVUtils: per-level vector is empty, level %d reads as nothing", level);
        return nullptr;
    }
    // Widened before subtracting, so the lowest int level cannot overflow. With three elements,
    // level 1 gives index 0 and level 3 gives index 2, while levels 4, 0 and -5 all fail the test
    // below and read the last element.
    const int64_t index = static_cast<int64_t>(level) - 1;
    if (index >= 0 && static_cast<uint64_t>(index) < values.size()) {
        return &values[static_cast<size_t>(index)];
    }
    return &values.back();
}

// The value for a level of a per-level value: the level's element of a
// vector, or the value itself.
const Value& valueForLevel(int level, const Value& value) {
    // A value that is not a vector applies to every level, so a setting can be written once
    // instead of being repeated per level. The result is a reference into the caller's value, not
    // a copy, and must not outlive it.
    if (value.getType() != Value::Type::VECTOR) return value;
    const Value* element = elementForLevel(level, value.asValueVector());
    return element ? *element : engine::emptyValue;
}

using engine::valueAt;

// Exact, case-sensitive match. Elements that are not strings are skipped rather than converted, so
// a number 5 does not match the name "5".
bool listHolds(const Value& list, const std::string& name) {
    if (list.getType() != Value::Type::VECTOR) return false;
    for (const Value& element : list.asValueVector()) {
        if (element.getType() == Value::Type::STRING && element.asString() == name) return true;
    }
    return false;
}

}  // namespace

// ---- Per-level values ----

int GVUtils::getIntForLevel(int level, const Value& value) {
    return valueForLevel(level, value).asInt();
}

float GVUtils::getFloatForLevel(int level, const Value& value) {
    return valueForLevel(level, value).asFloat();
}

std::string GVUtils::getStringForLevel(int level, const Value& value) {
    return valueForLevel(level, value).asString();
}

int GVUtils::getIntFromVector(int level, const ValueVector& values) {
    const Value* element = elementForLevel(level, values);
    return element ? element->asInt() : 0;
}

std::string GVUtils::getStringFromVector(int level, const ValueVector& values) {
    const Value* element = elementForLevel(level, values);
    return element ? element->asString() : std::string();
}

ValueMap GVUtils::getValueMapForLevel(int level, const Value& value) {
    const Value& chosen = valueForLevel(level, value);
    if (chosen.getType() == Value::Type::MAP) return chosen.asValueMap();
    // An absent value yields an empty map silently; only a value of another type is worth a log
    // line.
    if (chosen.getType() != Value::Type::NONE) {
        engine::log("GVUtils::getValueMapForLevel: level %d holds no map", level);
    }
    return ValueMap();
}

ValueVector GVUtils::getVectorForLevel(int level, const Value& value) {
    // A map is keyed by the level in decimal text, so level 3 looks up "3", with no fallback to
    // another level. A plain vector is returned whole and the level is ignored.
    if (value.getType() == Value::Type::MAP) {
        const Value& entry = valueAt(value.asValueMap(), intToString(level).c_str());
        if (entry.getType() == Value::Type::VECTOR) return entry.asValueVector();
        engine::log("GVUtils::getVectorForLevel: no vector for level %d", level);
        return ValueVector();
    }
    if (value.getType() == Value::Type::VECTOR) return value.asValueVector();
    if (value.getType() != Value::Type::NONE) {
        engine::log("GVUtils::getVectorForLevel: value is neither a vector nor a map");
    }
    return ValueVector();
}

// ---- Value readers and tests ----

engine::Vec2 GVUtils::vec2FromValueMap(const ValueMap& map) {
    const auto x = map.find("x");
    const auto y = map.find("y");
    // Only logs: a map holding just "x" = 5 still gives the point (5, 0).
    if (x == map.end() || y == map.end()) {
        engine::log("GVUtils::vec2FromValueMap: point without \"x\" or \"y\", missing reads as 0");
    }
    return engine::Vec2(x == map.end() ? 0.0f : x->second.asFloat(),
                        y == map.end() ? 0.0f : y->second.asFloat());
}

// Each channel keeps its low byte and is not clamped: 255 stays 255, 256 becomes 0 and -1 becomes
// 255.
engine::Color3B GVUtils::colorFromValueMap(const ValueMap& map) {
    return engine::Color3B(static_cast<uint8_t>(valueAt(map, "r").asInt() & 0xff),
                           static_cast<uint8_t>(valueAt(map, "g").asInt() & 0xff),
                           static_cast<uint8_t>(valueAt(map, "b").asInt() & 0xff));
}

GVPathLocation GVUtils::pathLocationFromValueMap(const ValueMap& map) {
    return GVPathLocation{valueAt(map, "path").asInt(), valueAt(map, "subpath").asInt(),
                          valueAt(map, "node").asInt()};
}

// Chosen for a map the caller may modify. Reading through operator[] adds an entry for each
// missing channel, so the map can grow here, unlike in the const overload.
engine::Color3B GVUtils::colorFromValueMap(ValueMap& map) {
    return engine::Color3B(static_cast<uint8_t>(map["r"].asInt() & 0xff),
                           static_cast<uint8_t>(map["g"].asInt() & 0xff),
                           static_cast<uint8_t>(map["b"].asInt() & 0xff));
}

GVPathLocation GVUtils::pathLocationFromValueMap(ValueMap& map) {
    return GVPathLocation{map["path"].asInt(), map["subpath"].asInt(), map["node"].asInt()};
}

// A -1 in any one field marks the whole location as unset; other negative numbers pass.
bool GVUtils::isPathLocationValid(const GVPathLocation& location) {
    return location.path != -1 && location.subpath != -1 && location.node != -1;
}

// The exclude list wins over the include list. Without an include list every remaining name is
// allowed; once one is present, names it does not hold are excluded, so an empty include vector
// excludes everything.
bool GVUtils::isNameExcluded(const Value& excludeList, const Value& includeList,
                             const std::string& name) {
    if (listHolds(excludeList, name)) return true;
    if (includeList.getType() == Value::Type::NONE) return false;
    return !listHolds(includeList, name);
}

// Bitwise OR, so repeats do no harm: 1, 4 and 4 give 5. An empty vector gives 0.
int GVUtils::combineFlags(const ValueVector& flags) {
    int combined = 0;
    for (const Value& flag : flags) combined |= flag.asInt();
    return combined;
}

bool GVUtils::contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// ---- Text keys ----

std::string GVUtils::getArmorKey(int armor) {
    // Upper bounds are inclusive and tested in ascending order: 30 gives ARMOR_1 and 31 gives
    // ARMOR_2.
    if (armor <= 0) return "ARMOR_0";
    if (armor <= 30) return "ARMOR_1";
    if (armor <= 60) return "ARMOR_2";
    if (armor <= 90) return "ARMOR_3";
    return "ARMOR_4";
}

int GVUtils::getStatTier(int value) {
    if (value <= 0) return 0;
    if (value <= 30) return 1;
    if (value <= 60) return 2;
    return 3;
}

std::string GVUtils::getCooldownKey(float seconds) {
    // Shorter cooldowns get higher numbers, and the upper bounds are exclusive: 0.5 gives
    // COOLDOWN_3 and 1.5 gives COOLDOWN_1. This first test takes negative times out before the
    // ascending comparisons, which would otherwise count them as the shortest.
    if (seconds < 0.0f || seconds >= 2.0f) return "COOLDOWN_0";
    if (seconds < 0.5f) return "COOLDOWN_4";
    if (seconds < 0.8f) return "COOLDOWN_3";
    if (seconds < 1.5f) return "COOLDOWN_2";
    return "COOLDOWN_1";
}

std::string GVUtils::getRangeKey(int range) {
    // -1 is the melee marker and has to be tested before the other negatives, which give an empty
    // key.
    if (range == -1) return "RANGE_MELEE";
    if (range < 0) return std::string();
    if (range < 320) return "RANGE_0";
    if (range < 360) return "RANGE_1";
    if (range < 1000) return "RANGE_2";
    return "RANGE_4";
}

std::string GVUtils::getWorldInfoKey(const std::string& world) {
    if (world == "wasteland") return "UI_INFO_WASTELAND";
    if (world == "swamp") return "UI_INFO_SWAMP";
    if (world == "overgrown") return "UI_INFO_OVERGROWN_CITY";
    if (world == "order") return "UI_INFO_ORDER";
    if (world == "underground") return "UI_INFO_UNDERGROUND";
    return "UNDEFINED_WORLD_KEY";
}

// ---- Numbers and texts ----

std::string GVUtils::intToString(int value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

// Default stream formatting keeps six significant digits and drops trailing zeros: 2.0 becomes "2"
// and 0.25 stays "0.25".
std::string GVUtils::floatToString(float value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

std::string GVUtils::formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // The first vsnprintf pass consumes its argument list, so measuring works on a copy and leaves
    // args intact for the pass that writes.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        // One extra byte for the terminator vsnprintf writes; the second resize drops it again. An
        // empty result or a formatting error skips this block and returns an empty string.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

// Splits into words and keeps each line break as a word of its own: "a  b\nc" split at a space
// gives "a", "b", "\n", "c". Runs of separators produce no empty words. The text is walked byte by
// byte, and multi-byte characters stay whole as long as the separator is plain ASCII.
std::vector<std::string> GVUtils::splitWords(const std::string& text, char separator) {
    std::vector<std::string> words;
    bool inWord = false;
    for (char byte : text) {
        if (byte == '\n') {
            words.emplace_back("\n");
            inWord = false;
        } else if (byte == separator) {
            inWord = false;
        } else if (inWord) {
            words.back() += byte;
        } else {
            words.emplace_back(1, byte);
            inWord = true;
        }
    }
    return words;
}

// A zero on either side counts as the same sign, because the product is then zero.
bool GVUtils::haveSameSign(float a, float b) {
    return a * b >= 0.0f;
}

float GVUtils::remapClamped(float inMin, float inMax, float outMin, float outMax, float value) {
    if (value < inMin) return outMin;
    if (value > inMax) return outMax;
    // An empty input range would divide zero by zero.
    if (inMax == inMin) return outMin;
    // Mapping 2.5 from 0..10 to 100..200 gives 100 + 0.25 * 100 = 125.
    return outMin + (value - inMin) / (inMax - inMin) * (outMax - outMin);
}

// t is not clamped, so values outside 0..1 run past the ends. From 10 to 20 at 0.5 gives 15.
int GVUtils::lerpInt(int from, int to, float t) {
    return engine::truncateSaturating<int>(static_cast<float>(from) + static_cast<float>(to - from) * t);
}

int GVUtils::roundUpToMultiple(int value, int step) {
    if (step == 0) return value;
    // For value 7 and step 5 the remainder is 2, giving 7 + 5 - 2 = 10; an exact multiple is
    // returned unchanged.
    const int remainder = value % step;
    return remainder == 0 ? value : value + step - remainder;
}

// Takes one reference per occurrence, so an object listed twice is retained twice. Balance it with
// releaseAll on groups of the same content; null entries are skipped in both.
void GVUtils::retainAll(const std::vector<std::vector<engine::Ref*>>& groups) {
    for (const auto& group : groups) {
        for (engine::Ref* object : group) {
            if (object) object->retain();
        }
    }
}

void GVUtils::releaseAll(const std::vector<std::vector<engine::Ref*>>& groups) {
    for (const auto& group : groups) {
        for (engine::Ref* object : group) {
            if (object) object->release();
        }
    }
}
