#pragma once

#include <functional>
#include <string>

namespace mtl {

// Receives every message of the GPU layer: failures (shader compile logs,
// refused calls) and, with validation on, misuse reports, which start with
// "validation: ". Called from the thread that found the problem.
using MessageHandler = std::function<void(const std::string& message)>;

// Process-wide; the default handler writes "mtl: <message>" to standard
// error. Passing an empty handler restores the default.
void setMessageHandler(MessageHandler handler);

namespace detail {
void report(const std::string& message);
void reportf(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace detail

}  // namespace mtl
