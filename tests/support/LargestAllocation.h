#pragma once

#include <cstddef>

namespace test {

// Records the largest single allocation made between start() and stop(),
// through the address sanitizer's allocation hooks. Without the sanitizer
// nothing is recorded and available() is false: tests skip then.
class LargestAllocation {
public:
    static bool available();
    void start();
    // The largest block asked for since start().
    size_t stop();
};

}  // namespace test
