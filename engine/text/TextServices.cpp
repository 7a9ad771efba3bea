#include "engine/text/TextServices.h"

namespace engine::textServices {

namespace {

float contentScaleFactor = 1.0f;
EventDispatcher* eventDispatcher = nullptr;

}  // namespace

float getContentScaleFactor() {
    return contentScaleFactor;
}

void setContentScaleFactor(float factor) {
    contentScaleFactor = factor;
}

EventDispatcher* getEventDispatcher() {
    return eventDispatcher;
}

void setEventDispatcher(EventDispatcher* dispatcher) {
    eventDispatcher = dispatcher;
}

}  // namespace engine::textServices
