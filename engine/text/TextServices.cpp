#include "engine/text/TextServices.h"

#include <utility>

namespace engine::textServices {

namespace {

float contentScaleFactor = 1.0f;
CustomEventListener customEventListener;

}  // namespace

float getContentScaleFactor() {
    return contentScaleFactor;
}

void setContentScaleFactor(float factor) {
    contentScaleFactor = factor;
}

void dispatchCustomEvent(const std::string& eventName, void* userData) {
    if (customEventListener) customEventListener(eventName, userData);
}

void setCustomEventListener(CustomEventListener listener) {
    customEventListener = std::move(listener);
}

}  // namespace engine::textServices
