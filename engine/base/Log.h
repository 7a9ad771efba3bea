#pragma once

namespace engine {

// Writes one printf-style line, followed by a newline, to standard output and
// hands a copy to the log forwarder (the debug console) when one is set.
// Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line written by `log`, newline included. The Director's
// console installs one while it exists; `log` never creates it. Answers the
// forwarder it replaces, so a temporary one can be undone.
using LogForwarder = void (*)(const char* line);
LogForwarder setLogForwarder(LogForwarder forwarder);

}  // namespace engine
