#pragma once

namespace engine {
class EventDispatcher;
}

// What the fonts need of the director: its content scale factor and its
// event dispatcher. They stand here, with setters, until the director can be
// reached from this library.
namespace engine::textServices {

// Points = pixels / factor.
float getContentScaleFactor();
void setContentScaleFactor(float factor);

// The dispatcher custom events go through (not retained); with none, events
// go nowhere.
EventDispatcher* getEventDispatcher();
void setEventDispatcher(EventDispatcher* dispatcher);

}  // namespace engine::textServices
