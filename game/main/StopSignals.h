#pragma once

#include <chrono>

namespace velmora {

// SIGINT and SIGTERM ask the run to stop. The frame loop sees the request at
// its next turn and quits as the window's close does, which saves the game.
// A turn that has not come back within the grace (a long load, a stuck
// frame) is not waited for: the process ends with status 128 + the signal's
// number, and the files stay as the last finished write left them (every
// save is written aside and renamed into place).
//
// One at a time; its end puts the previous handlers back.
class StopSignals {
public:
    using EndProcess = void (*)(int status);

    explicit StopSignals(std::chrono::milliseconds grace, EndProcess end = nullptr);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once a signal asked the run to stop.
    static bool requested();
};

}  // namespace velmora
