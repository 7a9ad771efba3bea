#pragma once

namespace engine {
class EventDispatcher;
}

// What the fonts need of the director: its content scale factor and its
// event dispatcher.
namespace engine::textServices {

// Points = pixels / factor.
float getContentScaleFactor();

// The dispatcher custom events go through (not retained).
EventDispatcher* getEventDispatcher();

}  // namespace engine::textServices
