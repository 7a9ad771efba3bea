#pragma once

#include <cstdint>

#include "engine/base/Event.h"

namespace engine {

class Controller;

// A game-controller change. Controllers keep one event of each kind and send
// it again for every change.
class EventController : public Event {
public:
    enum class ControllerEventType : int32_t {
        CONNECTION = 0,
        BUTTON_STATUS_CHANGED = 1,
        AXIS_STATUS_CHANGED = 2,
    };

    // A button or axis change of `keyCode`; connected is true.
    EventController(ControllerEventType type, Controller* controller, int keyCode);
    // A connection change; the key code is 0.
    EventController(ControllerEventType type, Controller* controller, bool isConnected);

    ControllerEventType getControllerEventType() const { return controllerEventType_; }
    Controller* getController() const { return controller_; }
    int getKeyCode() const { return keyCode_; }
    void setKeyCode(int keyCode) { keyCode_ = keyCode; }
    bool isConnected() const { return isConnected_; }
    void setConnectStatus(bool isConnected) { isConnected_ = isConnected; }

private:
    ControllerEventType controllerEventType_;
    Controller* controller_;
    int keyCode_;
    bool isConnected_;
};

}  // namespace engine
