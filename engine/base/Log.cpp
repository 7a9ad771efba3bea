#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

std::atomic<LogForwarder> forwarder{nullptr};

constexpr size_t kInitialBufferSize = 16 * 1024;
// Each failed attempt at most doubles the buffer, so this bounds the retries
// for a formatter that keeps failing.
constexpr int kMaxAttempts = 16;

}  // namespace

LogForwarder setLogForwarder(LogForwarder f) {
    return forwarder.exchange(f);
}

void log(const char* format, ...) {
    size_t size = kInitialBufferSize;
    char* buffer = nullptr;
    int length = -1;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        buffer = static_cast<char*>(std::malloc(size));
        if (buffer == nullptr) return;
        const size_t capacity = size - 3;  // newline, terminator, one spare
        va_list args;
        va_start(args, format);
        length = std::vsnprintf(buffer, capacity, format, args);
        va_end(args);
        if (length >= 0 && static_cast<size_t>(length) < capacity) break;
        std::free(buffer);
        buffer = nullptr;
        size = length < 0 ? size * 2 : static_cast<size_t>(length) + 4;
    }
    if (buffer == nullptr) return;

    buffer[length] = '\n';
    buffer[length + 1] = '\0';
    std::fputs(buffer, stdout);
    std::fflush(stdout);
    // Not through Director::getInstance: a line logged on a worker thread would
    // make the Director there, racing the main thread's.
    if (LogForwarder f = forwarder.load()) f(buffer);
    std::free(buffer);
}

}  // namespace engine
