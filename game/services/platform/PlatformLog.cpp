/*
 * Formats one printf-style message and hands it to the engine's log, stamped with the seconds
 * since the start of 2001.
 */
#include "game/services/platform/PlatformLog.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"

namespace {
// Seconds from 1970 to 2001, where the platform's absolute time starts.
constexpr double kAbsoluteTimeOffset = 978307200.0;
}  // namespace

void platformLog(const char* signature, const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    // Keeps at most 1023 characters and the terminator; a longer message is cut.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // Unix time 978307260 is logged as 60.000000.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
        kAbsoluteTimeOffset;
    engine::log("(%f) %s - %s", now, signature, message);
}
