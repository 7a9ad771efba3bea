#include "engine/base/EventMouse.h"

namespace engine {

EventMouse::EventMouse(MouseEventType mouseEventCode)
    : Event(Type::MOUSE), mouseEventType_(mouseEventCode) {}

void EventMouse::setCursorPosition(float x, float y) {
    x_ = x;
    y_ = y;
    prevPoint_ = point_;
    point_ = Vec2(x, y);
    if (!startPointCaptured_) {
        startPoint_ = point_;
        startPointCaptured_ = true;
    }
}

}  // namespace engine
