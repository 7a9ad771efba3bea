/*
 * Tags the event as CUSTOM and copies the name listeners match.
 */
#include "engine/base/EventCustom.h"

namespace engine {

EventCustom::EventCustom(const std::string& eventName)
    : Event(Type::CUSTOM), eventName_(eventName) {}

}  // namespace engine
