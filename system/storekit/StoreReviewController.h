#pragma once

#include <chrono>
#include <functional>

namespace sk {

// The platform's review prompt. There is no store on this platform: a
// request is recorded (how many, and when the last one came) and logged,
// and nothing is shown. The same with or without a window.
class StoreReviewController {
public:
    using Clock = std::chrono::system_clock;

    // Asks for the review prompt; returns at once, as the platform does.
    static void requestReview();

    static int requestCount();
    // The moment of the last request; the clock's epoch before the first.
    static Clock::time_point lastRequestTime();

    // Forgets the requests; an empty clock restores the system clock.
    static void resetForTesting(std::function<Clock::time_point()> clock = {});
};

}  // namespace sk
