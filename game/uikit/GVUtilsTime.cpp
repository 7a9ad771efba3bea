#include <chrono>

#include "game/uikit/GVUtils.h"

int64_t GVUtils::currentTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Debug notes are hooks for a developer build; the shipped game keeps them
// silent.
void GVUtils::log(const std::string& /*tag*/, const std::string& /*text*/) {}

void GVUtils::logValue(const std::string& /*tag*/, const engine::Value& /*value*/) {}
