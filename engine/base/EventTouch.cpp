#include "engine/base/EventTouch.h"

namespace engine {

EventTouch::EventTouch() : Event(Type::TOUCH) {
    touches_.reserve(MAX_TOUCHES);
}

}  // namespace engine
