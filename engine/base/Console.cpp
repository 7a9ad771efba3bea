#include "engine/base/Console.h"

namespace engine {

Console::Console() = default;

Console::~Console() = default;

void Console::log(const char* text) {
    std::lock_guard<std::mutex> guard(debugStringsMutex_);
    if (sendDebugStrings_ && text != nullptr) debugStrings_.emplace_back(text);
}

bool Console::isForwardingDebugStrings() const {
    std::lock_guard<std::mutex> guard(debugStringsMutex_);
    return sendDebugStrings_;
}

void Console::setForwardingDebugStrings(bool forward) {
    std::lock_guard<std::mutex> guard(debugStringsMutex_);
    sendDebugStrings_ = forward;
}

std::vector<std::string> Console::getDebugStrings() const {
    std::lock_guard<std::mutex> guard(debugStringsMutex_);
    return debugStrings_;
}

}  // namespace engine
