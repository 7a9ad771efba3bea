#pragma once

#include <functional>

#include "engine/base/EventListener.h"

namespace engine {

class Controller;

// Receives game-controller connections, button changes and axis moves. A
// button change is told apart as down, up or repeat from the controller's
// current and previous state of that button.
class EventListenerController : public EventListener {
public:
    static EventListenerController* create();

    bool checkAvailable() override;
    // Controller listeners cannot be cloned: always null.
    EventListenerController* clone() override;

    std::function<void(Controller*, Event*)> onConnected;
    std::function<void(Controller*, Event*)> onDisconnected;
    std::function<void(Controller*, int, Event*)> onKeyDown;
    std::function<void(Controller*, int, Event*)> onKeyUp;
    std::function<void(Controller*, int, Event*)> onKeyRepeat;
    std::function<void(Controller*, int, Event*)> onAxisEvent;

private:
    EventListenerController();
    bool init();
    void onButtonChanged(Controller* controller, int keyCode, Event* event);
};

}  // namespace engine
