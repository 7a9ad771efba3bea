/*
 * Takes the system clock at start and stop and subtracts; the two flags tell whether both readings
 * exist.
 */
#include "game/uikit/GVStopwatch.h"

#include <chrono>

namespace {

int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void GVStopwatch::reset() { *this = GVStopwatch(); }

void GVStopwatch::start() {
    started = true;
    startTime = nowMicros();
}

void GVStopwatch::stop() {
    if (stopped) return;
    stopped = true;
    stopTime = nowMicros();
}

double GVStopwatch::getElapsedMs() const {
    if (!started || !stopped) return -1;
    // Divides as double to keep the fraction: 1500 microseconds give 1.5.
    return double(stopTime - startTime) / 1000.0;
}
