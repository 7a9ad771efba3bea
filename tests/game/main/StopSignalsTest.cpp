#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "game/main/StopSignals.h"

namespace {

using namespace std::chrono_literals;
using velmora::StopSignals;

std::atomic<int> endedWith{0};

void recordEnd(int status) {
    endedWith = status;
}

// Waits up to two seconds for the watchdog to end the "process".
bool endedWithin2s() {
    const auto start = std::chrono::steady_clock::now();
    while (endedWith == 0 && std::chrono::steady_clock::now() - start < 2s) {
        std::this_thread::sleep_for(1ms);
    }
    return endedWith != 0;
}

// A signal asks the run to stop; a run that does not end within the grace
// (busy in a load) is ended with 128 + the signal's number.
TEST(StopSignalsTest, ABusyRunIsEndedAfterTheGrace) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        endedWith = 0;
        StopSignals stop(100ms, recordEnd);
        EXPECT_FALSE(StopSignals::requested());
        const auto sent = std::chrono::steady_clock::now();
        std::raise(signal);
        EXPECT_TRUE(StopSignals::requested());
        ASSERT_TRUE(endedWithin2s());
        EXPECT_EQ(endedWith, 128 + signal);
        EXPECT_GE(std::chrono::steady_clock::now() - sent, 100ms);
    }
}

// A run that ends within the grace ends on its own terms; without a signal
// nothing ends it.
TEST(StopSignalsTest, ARunThatEndsInTimeIsLeftToEnd) {
    endedWith = 0;
    {
        StopSignals stop(300ms, recordEnd);
        std::raise(SIGTERM);
        EXPECT_TRUE(StopSignals::requested());
    }
    {
        StopSignals quiet(10ms, recordEnd);
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(StopSignals::requested());
    }
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(endedWith, 0);
}

}  // namespace
