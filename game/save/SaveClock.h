#pragma once

#include <string>

// Time and identity helpers of the save game.
namespace SaveClock {

// Seconds since the epoch, from the current time in milliseconds.
double nowSeconds();
// The prefix, the current time in milliseconds, "-" and a random number.
std::string makeUniqueId(const std::string& prefix);
// The time (seconds since the epoch) as local time in the strftime format.
std::string formatDateTime(long long seconds, const char* format);

}  // namespace SaveClock
