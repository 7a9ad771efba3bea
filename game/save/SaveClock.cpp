/*
 * Reads the system clock in whole milliseconds, handed out as fractional seconds, and formats such
 * times as local time.
 */
#include "game/save/SaveClock.h"

#include <chrono>
#include <ctime>

namespace SaveClock {

namespace {
long long nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

double nowSeconds() {
    return static_cast<double>(nowMilliseconds()) / 1000.0;
}

std::string formatDateTime(long long seconds, const char* format) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r fills the caller's own struct, so no static buffer is shared between threads.
    localtime_r(&time, &local);
    char text[64];
    const size_t length = std::strftime(text, sizeof text, format, &local);
    // strftime answers 0 when the text does not fit the 64 bytes with its terminator, which gives
    // an empty string.
    return std::string(text, length);
}

}  // namespace SaveClock
