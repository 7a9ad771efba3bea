/*
 * Answers host time in seconds from the one installed function-and-context pair, or from the
 * steady clock while no function is set.
 */
#include "system/uikit/MediaTime.h"

#include <atomic>
#include <chrono>

namespace uik {

namespace {

struct Clock {
    ClockFunction function = nullptr;
    void* context = nullptr;
};
Clock clock;

}  // namespace

double CACurrentMediaTime() {
    if (clock.function != nullptr) return clock.function(clock.context);
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceBoot).count();
}

void setMediaClock(ClockFunction function, void* context) {
    clock.function = function;
    clock.context = context;
}

void clearMediaClock(void* context) {
    // The context marks the owner: a clock installed since with another context stays in place.
    if (clock.context == context) clock = Clock{};
}

}  // namespace uik
