#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {
// Lets GoogleTest print values readably in failure messages.
void PrintTo(const Value& value, std::ostream* out);
}  // namespace engine

namespace test {

// Every engine::log line written while it exists.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const;
    // True when one line holds every one of the fragments.
    bool hasLineWith(const std::vector<std::string>& fragments) const;
};

// The map as readable text, for failure messages.
std::string describe(const engine::ValueMap& map);

// Compares two maps deeply, types included, and names the map on failure.
::testing::AssertionResult sameMap(const engine::ValueMap& expected,
                                   const engine::ValueMap& actual);

}  // namespace test
