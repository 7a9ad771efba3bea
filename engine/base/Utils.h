#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/LanguageType.h"

namespace engine {

// The engine's version text, "engine-4.0".
const char* engineVersion();

namespace utils {

// The smallest power of two that is >= x; 0 gives 0 and 1 gives 1.
unsigned int nextPOT(unsigned int x);

// Parses a decimal number the way the C library's atof does, but keeps at
// most 7 digits after the decimal point so that long fractions read the same
// everywhere. A null text gives 0.0.
double atof(const char* text);

// Wall-clock time: seconds since the epoch with microsecond resolution.
double gettime();
// Wall-clock time in whole milliseconds since the epoch.
int64_t getTimeInMilliseconds();

// The language whose ISO 639-1 code starts `code` (only the first two
// characters count, case-sensitively); ENGLISH for anything unknown.
LanguageType getLanguageTypeByISO2(const char* code);

// Every decimal integer in `text`, read one after another with strtol until
// no further number is found (numbers are separated by white space). Values
// out of range are clamped as strtol clamps them.
std::vector<int> parseIntegerList(const char* text);

}  // namespace utils
}  // namespace engine
