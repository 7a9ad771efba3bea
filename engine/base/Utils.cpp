#include "engine/base/Utils.h"

#include <sys/time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

const char* engineVersion() {
    return "engine-4.0";
}

namespace utils {

unsigned int nextPOT(unsigned int x) {
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

double atof(const char* text) {
    if (text == nullptr) return 0.0;

    constexpr size_t kBufferSize = 256;
    // Digits kept after the point, counting the point itself.
    constexpr size_t kFractionCut = 8;
    char buffer[kBufferSize];
    std::strncpy(buffer, text, kBufferSize - 1);
    buffer[kBufferSize - 1] = '\0';

    if (char* dot = std::strchr(buffer, '.')) {
        if (static_cast<size_t>(dot - buffer) < kBufferSize - kFractionCut) {
            dot[kFractionCut] = '\0';
        }
    }
    return std::atof(buffer);
}

double gettime() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
}

int64_t getTimeInMilliseconds() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

LanguageType getLanguageTypeByISO2(const char* code) {
    if (code == nullptr) return LanguageType::ENGLISH;

    struct Entry {
        const char* prefix;
        LanguageType language;
    };
    static constexpr Entry kLanguages[] = {
        {"zh", LanguageType::CHINESE},    {"ja", LanguageType::JAPANESE},
        {"fr", LanguageType::FRENCH},     {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH},
        {"nl", LanguageType::DUTCH},      {"ru", LanguageType::RUSSIAN},
        {"hu", LanguageType::HUNGARIAN},  {"pt", LanguageType::PORTUGUESE},
        {"ko", LanguageType::KOREAN},     {"ar", LanguageType::ARABIC},
        {"nb", LanguageType::NORWEGIAN},  {"pl", LanguageType::POLISH},
        {"tr", LanguageType::TURKISH},    {"uk", LanguageType::UKRAINIAN},
        {"ro", LanguageType::ROMANIAN},   {"bg", LanguageType::BULGARIAN},
        {"be", LanguageType::BELARUSIAN},
    };
    for (const Entry& entry : kLanguages) {
        if (std::strncmp(code, entry.prefix, 2) == 0) return entry.language;
    }
    return LanguageType::ENGLISH;
}

std::vector<int> parseIntegerList(const char* text) {
    std::vector<int> result;
    if (text == nullptr) return result;

    const char* position = text;
    for (;;) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(position, &end, 10);
        if (end == position) break;
        // A range error still yields a clamped number, which is kept.
        if (errno == ERANGE) errno = 0;
        result.push_back(static_cast<int>(value));
        position = end;
    }
    return result;
}

}  // namespace utils
}  // namespace engine
