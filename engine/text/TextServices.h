#pragma once

#include <functional>
#include <string>

// What the fonts need of the director: its content scale factor and its
// event dispatcher. They stand here, with setters, until the director can be
// reached from this library.
namespace engine::textServices {

// Points = pixels / factor.
float getContentScaleFactor();
void setContentScaleFactor(float factor);

// Dispatches a custom event synchronously to whoever listens.
void dispatchCustomEvent(const std::string& eventName, void* userData);
using CustomEventListener = std::function<void(const std::string& eventName, void* userData)>;
void setCustomEventListener(CustomEventListener listener);

}  // namespace engine::textServices
