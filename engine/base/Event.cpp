/*
 * Fixes the event's type at construction; EventDispatcher manages its stop flag and target.
 */
#include "engine/base/Event.h"

namespace engine {

Event::Event(Type type) : type_(type) {}

Event::~Event() = default;

}  // namespace engine
