/*
 * Tells the time in whole seconds from a replaceable source, or from the system's millisecond
 * clock when none is set.
 */
#include "game/meta/MetaClock.h"

#include <utility>

#include "game/uikit/GVUtils.h"

namespace MetaClock {
namespace {

Source& source() {
    static Source clock;
    return clock;
}

}  // namespace

int64_t now() {
    const Source& clock = source();
    return clock ? clock() : GVUtils::currentTimeMillis() / 1000;
}

void setSource(Source clock) { source() = std::move(clock); }

}  // namespace MetaClock
