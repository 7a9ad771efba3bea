#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Truncates toward zero, clamping to the limits of T; NaN gives 0. Numbers
// read from files become counts and indices through it, where a plain cast
// of an out-of-range float is undefined.
template <typename T>
T truncateSaturating(double number) {
    if (std::isnan(number)) return 0;
    constexpr double kLowest = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kHighest = static_cast<double>(std::numeric_limits<T>::max());
    if (number <= kLowest) return std::numeric_limits<T>::min();
    if (number >= kHighest) return std::numeric_limits<T>::max();
    return static_cast<T>(number);
}

}  // namespace engine
