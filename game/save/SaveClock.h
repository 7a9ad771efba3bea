#pragma once

#include <string>

// Time and identity helpers of the save game.
namespace SaveClock {

// Seconds since the epoch, from the current time in milliseconds.
double nowSeconds();
// The time (seconds since the epoch) as local time in the strftime format.
std::string formatDateTime(long long seconds, const char* format);

}  // namespace SaveClock
