/*
 * Keeps the size of the largest allocation in a process-wide atomic, fed by a sanitizer hook that
 * stays installed and is switched by a flag. All instances share this state, so overlapping
 * recordings would reset each other.
 */
#include "tests/support/LargestAllocation.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_TEST_ASAN 1
#endif
#endif

#ifdef VELMORA_TEST_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace test {

namespace {

std::atomic<bool> recording{false};
std::atomic<size_t> largest{0};

[[maybe_unused]] void onMalloc(const volatile void*, size_t size) {
    if (!recording.load(std::memory_order_relaxed)) return;
    size_t seen = largest.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`: with 300 asked over 100, another thread storing 400 first
    // ends the loop and 400 stays.
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
}

[[maybe_unused]] void onFree(const volatile void*) {}

bool install() {
#ifdef VELMORA_TEST_ASAN
    // The static makes repeated calls register the hooks once.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) > 0;
    return installed;
#else
    return false;
#endif
}

}  // namespace

bool LargestAllocation::available() {
    return install();
}

void LargestAllocation::start() {
    install();
    // Cleared before the flag goes up, so no recorded size is lost.
    largest = 0;
    recording = true;
}

size_t LargestAllocation::stop() {
    recording = false;
    return largest.load();
}

}  // namespace test
