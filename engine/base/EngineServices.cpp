/*
 * Holds one process-wide pointer to the touch receiver, null until set and never owned.
 */
#include "engine/base/EngineServices.h"

namespace engine::services {

namespace {

TouchReceiver* receiver = nullptr;

}  // namespace

TouchReceiver* touchReceiver() {
    return receiver;
}

void setTouchReceiver(TouchReceiver* r) {
    receiver = r;
}

}  // namespace engine::services
