#pragma once

#include <functional>

#include "engine/base/EventListener.h"

namespace engine {

class EventMouse;

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();

    bool checkAvailable() override;
    EventListenerMouse* clone() override;

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

private:
    EventListenerMouse();
    bool init();
};

}  // namespace engine
