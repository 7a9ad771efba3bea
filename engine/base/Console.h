#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// The engine's debug console. While forwarding is on it keeps a copy of
// every line `engine::log` writes; the Director owns the one console and
// hands it the log lines while it exists.
class Console : public Ref {
public:
    Console();
    ~Console() override;

    // Queues a copy of the line while forwarding is on. Any thread may call.
    void log(const char* text);

    bool isForwardingDebugStrings() const;
    void setForwardingDebugStrings(bool forward);
    // A copy of the lines queued so far.
    std::vector<std::string> getDebugStrings() const;

private:
    mutable std::mutex debugStringsMutex_;
    bool sendDebugStrings_ = false;
    std::vector<std::string> debugStrings_;
};

}  // namespace engine
