#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "system/metal/Object.h"

// The libdispatch counting semaphore, in the same spelling.

namespace mtl {

class DispatchSemaphore : public Object {
public:
    explicit DispatchSemaphore(long value) : value_(value) {}

    // Returns 0 when a unit was taken, non-zero when the timeout passed.
    long wait(uint64_t timeout);
    // Returns non-zero when a waiting thread was woken.
    long signal();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    long value_;
    long waiters_ = 0;
};

using dispatch_semaphore_t = Ptr<DispatchSemaphore>;
using dispatch_time_t = uint64_t;

inline constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
inline constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ull;

// Null for a negative value.
dispatch_semaphore_t dispatch_semaphore_create(long value);
// DISPATCH_TIME_FOREVER blocks until a unit is free, DISPATCH_TIME_NOW only
// tries; any other value is a relative timeout in nanoseconds.
long dispatch_semaphore_wait(const dispatch_semaphore_t& semaphore, dispatch_time_t timeout);
long dispatch_semaphore_signal(const dispatch_semaphore_t& semaphore);

}  // namespace mtl
