/*
 * Counts review requests and remembers the time of the latest in one process-wide record. Each
 * entry point takes the record's mutex, so calls may come from different threads.
 */
#include "system/storekit/StoreReviewController.h"

#include <cstdio>
#include <mutex>

namespace sk {

namespace {

struct Record {
    std::mutex lock;
    int count = 0;
    StoreReviewController::Clock::time_point last{};
    std::function<StoreReviewController::Clock::time_point()> clock;
};

Record& record() {
    // Built on the first call; the language makes that initialisation thread-safe.
    static Record instance;
    return instance;
}

}  // namespace

void StoreReviewController::requestReview() {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.lock);
    // The clock runs with the lock held, so a test clock must not call back into this class: the
    // mutex is not recursive.
    r.last = r.clock ? r.clock() : Clock::now();
    ++r.count;
    // The cast drops the fraction: 1.5 seconds after the epoch logs as 1.
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(r.last.time_since_epoch()).count();
    std::fprintf(stderr, "StoreReviewController: review requested (%d so far, at %lld); no store to show it\n",
                 r.count, seconds);
}

int StoreReviewController::requestCount() {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.count;
}

StoreReviewController::Clock::time_point StoreReviewController::lastRequestTime() {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.last;
}

void StoreReviewController::resetForTesting(std::function<Clock::time_point()> clock) {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.lock);
    r.count = 0;
    r.last = {};
    r.clock = std::move(clock);
}

}  // namespace sk
