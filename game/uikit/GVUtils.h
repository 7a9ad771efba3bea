#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"

// The game's shared small utilities.
class GVUtils {
public:
    GVUtils() = delete;

    // An integer from a to b, both included, from the C library's rand
    // (which the game seeds at start-up); a when a equals b.
    static int randomInt(int a, int b);
    // A float drawn uniformly from [a, b] by a Mersenne twister seeded afresh
    // from the system's random device.
    static float randomFloat(float a, float b);
    // Wall-clock milliseconds since the epoch.
    static int64_t currentTimeMillis();

    // Turns a map of folders into one level of records. A map holding at
    // least one value that is not a map (the key "flatName" aside) is a
    // record and comes back unchanged; otherwise each entry that is a record
    // lands under its own key and each folder contributes the records inside
    // it; a later record of a name replaces an earlier one.
    static engine::ValueMap flattenValueMap(const engine::ValueMap& map);

    // Tagged debug logging; this game writes nothing.
    static void log(const std::string& tag, const std::string& text);
};
