/*
 * Sends messages to one process-wide handler, or to standard error if none is set, under a single
 * mutex.
 */
#include "system/metal/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace mtl {

namespace {

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageHandler& handler() {
    static MessageHandler current;
    return current;
}

}  // namespace

void setMessageHandler(MessageHandler newHandler) {
    std::lock_guard lock(handlerMutex());
    handler() = std::move(newHandler);
}

namespace detail {

void report(const std::string& message) {
    // The lock is held while the handler runs, so a handler must not call report or
    // setMessageHandler.
    std::lock_guard lock(handlerMutex());
    if (handler()) {
        handler()(message);
    } else {
        std::fprintf(stderr, "mtl: %s\n", message.c_str());
    }
}

void reportf(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    report(buffer);
}

}  // namespace detail

}  // namespace mtl
