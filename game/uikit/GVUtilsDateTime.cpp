#include <cstdio>
#include <ctime>
#include <random>

#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr const char* kStampFormat = "%Y-%m-%d_%H:%M:%S";

// The save game's install and revision ids come from the maker below.
const bool kIdMakerInstalled = [] {
    GameSave::setIdMaker([](const std::string& prefix) { return GVUtils::makeUniqueId(prefix); });
    return true;
}();

}  // namespace

std::string GVUtils::makeUniqueId(const std::string& prefix) {
    // Drawn from a generator of its own, seeded once from the clock and the system's entropy:
    // reseeding or drawing from the shared stream would shift every later draw of a stage
    // that saves, and two devices seeded alike would make the same ids.
    static std::mt19937 generator{std::random_device{}() ^ static_cast<uint32_t>(currentTimeMillis())};
    std::uniform_int_distribution<int32_t> draw(0, kRandomMax);
    return prefix + std::to_string(currentTimeMillis()) + "-" + std::to_string(draw(generator));
}

std::string GVUtils::formatDateTime(int64_t secondsSinceEpoch) {
    const time_t when = static_cast<time_t>(secondsSinceEpoch);
    struct tm local {};
    localtime_r(&when, &local);
    char text[32];
    const size_t length = strftime(text, sizeof text, kStampFormat, &local);
    return std::string(text, length);
}

struct tm GVUtils::parseDateTimeFields(const std::string& text) {
    struct tm fields {};
    strptime(text.c_str(), kStampFormat, &fields);
    // Whether summer time applied is the C library's to decide from the
    // date: marking it "not in effect" would put summer stamps an hour off.
    fields.tm_isdst = -1;
    return fields;
}

int64_t GVUtils::parseDateTime(const std::string& text) {
    struct tm fields {};
    if (strptime(text.c_str(), kStampFormat, &fields) == nullptr) return -1;
    fields.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&fields));
}
