#pragma once

#include <cstdint>

// A wall-clock timer for one interval: reset, start, stop, then read the
// elapsed time. Times are system-clock microseconds.
struct GVStopwatch {
    bool started = false;
    bool stopped = false;
    int64_t startTime = 0;
    int64_t stopTime = 0;

    void reset();
    void start();
    // Only the first stop after a reset counts.
    void stop();
    // Milliseconds between start and stop; -1 until both have happened.
    double getElapsedMs() const;
};
