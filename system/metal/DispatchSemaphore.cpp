/*
 * Implements a counting semaphore with a mutex and a condition variable, behind free functions
 * that tolerate a null handle. Waiting returns 0 after taking a unit and 1 on timeout; signalling
 * adds a unit and returns 1 if a thread was blocked.
 */
#include "system/metal/DispatchSemaphore.h"

#include <chrono>

namespace mtl {

long DispatchSemaphore::wait(uint64_t timeout) {
    std::unique_lock lock(mutex_);
    auto available = [this] { return value_ > 0; };
    if (timeout == DISPATCH_TIME_FOREVER) {
        ++waiters_;
        changed_.wait(lock, available);
        --waiters_;
    } else if (timeout != DISPATCH_TIME_NOW) {
        ++waiters_;
        // The timeout is a duration in nanoseconds from this call, not a point in time.
        bool got = changed_.wait_for(lock, std::chrono::nanoseconds(timeout), available);
        --waiters_;
        if (!got) return 1;
    } else if (!available()) {
        return 1;
    }
    --value_;
    return 0;
}

long DispatchSemaphore::signal() {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        ++value_;
        wake = waiters_ > 0;
    }
    if (wake) changed_.notify_one();
    return wake ? 1 : 0;
}

dispatch_semaphore_t dispatch_semaphore_create(long value) {
    // Null reports a negative starting count.
    if (value < 0) return nullptr;
    return makePtr<DispatchSemaphore>(value);
}

long dispatch_semaphore_wait(const dispatch_semaphore_t& semaphore, dispatch_time_t timeout) {
    return semaphore ? semaphore->wait(timeout) : 1;
}

long dispatch_semaphore_signal(const dispatch_semaphore_t& semaphore) {
    return semaphore ? semaphore->signal() : 0;
}

}  // namespace mtl
