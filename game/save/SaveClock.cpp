#include "game/save/SaveClock.h"

#include <chrono>
#include <ctime>
#include <random>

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

std::string makeUniqueId(const std::string& prefix) {
    // Identity, not gameplay: it must differ between devices and runs, so it
    // is drawn from the system's entropy rather than the stage's seed.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> draw(0, 999999);
    return prefix + std::to_string(nowMilliseconds()) + "-" + std::to_string(draw(generator));
}

std::string formatDateTime(long long seconds, const char* format) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    const size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

}  // namespace SaveClock
