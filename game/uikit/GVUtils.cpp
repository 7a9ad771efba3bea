/*
 * Provides random draws, the wall clock in milliseconds and the flattening of nested value maps.
 * Flattening walks the tree recursively, testing each nested map: records are copied to the result
 * and other maps are searched further. Nothing is cached here between calls.
 */
#include "game/uikit/GVUtils.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <utility>

namespace {

constexpr const char* kFlatNameKey = "flatName";

// One value that is not a map makes a record, flatName aside. An empty map is therefore a folder
// and adds nothing.
bool isRecord(const engine::ValueMap& map) {
    for (const auto& [key, value] : map) {
        if (key == kFlatNameKey) continue;
        if (value.getType() != engine::Value::Type::MAP) return true;
    }
    return false;
}

void collectRecords(const engine::ValueMap& folder, engine::ValueMap& out) {
    for (const auto& [key, value] : folder) {
        if (key == kFlatNameKey || value.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& entry = value.asValueMap();
        if (isRecord(entry)) {
            engine::ValueMap record = entry;
            record.erase(kFlatNameKey);
            // When two folders hold the same key, the record visited last wins.
            out[key] = std::move(record);
        } else {
            collectRecords(entry, out);
        }
    }
}

}  // namespace

int GVUtils::randomInt(int a, int b) {
    if (a == b) return a;
    // For 3 and 5 the remainder is 0 to 2, giving 3, 4 or 5.
    return a + std::rand() % (b - a + 1);
}

float GVUtils::randomFloat(float a, float b) {
    if (b < a) std::swap(a, b);
    std::random_device device;
    std::mt19937 engine(device());
    std::uniform_real_distribution<float> distribution(a, b);
    return distribution(engine);
}

int64_t GVUtils::currentTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

engine::ValueMap GVUtils::flattenValueMap(const engine::ValueMap& map) {
    if (isRecord(map)) return map;
    engine::ValueMap flat;
    collectRecords(map, flat);
    return flat;
}

void GVUtils::log(const std::string& /*tag*/, const std::string& /*text*/) {}
