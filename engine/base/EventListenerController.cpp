#include "engine/base/EventListenerController.h"

#include <new>

#include "engine/base/Controller.h"
#include "engine/base/EventController.h"

namespace engine {

namespace {

struct ButtonStates {
    bool pressed = false;
    bool wasPressed = false;
};

// The pressed state of `keyCode` now and before its last change, as the
// controller records them.
ButtonStates readButtonStates(Controller* controller, int keyCode) {
    if (controller == nullptr) return {};
    return {controller->getKeyStatus(keyCode).isPressed,
            controller->getPreviousKeyStatus(keyCode).isPressed};
}

}  // namespace

EventListenerController::EventListenerController() = default;

bool EventListenerController::init() {
    auto listener = [this](Event* event) {
        if (event->getType() != Event::Type::GAME_CONTROLLER) return;
        auto* controllerEvent = static_cast<EventController*>(event);
        Controller* controller = controllerEvent->getController();
        switch (controllerEvent->getControllerEventType()) {
            case EventController::ControllerEventType::CONNECTION:
                if (controllerEvent->isConnected()) {
                    if (onConnected) onConnected(controller, event);
                } else {
                    if (onDisconnected) onDisconnected(controller, event);
                }
                break;
            case EventController::ControllerEventType::BUTTON_STATUS_CHANGED:
                onButtonChanged(controller, controllerEvent->getKeyCode(), event);
                break;
            case EventController::ControllerEventType::AXIS_STATUS_CHANGED:
                if (onAxisEvent) onAxisEvent(controller, controllerEvent->getKeyCode(), event);
                break;
        }
    };
    return EventListener::init(Type::GAME_CONTROLLER, kListenerIdController, listener);
}

void EventListenerController::onButtonChanged(Controller* controller, int keyCode, Event* event) {
    const ButtonStates states = readButtonStates(controller, keyCode);
    if (states.pressed && !states.wasPressed) {
        if (onKeyDown) onKeyDown(controller, keyCode, event);
    } else if (!states.pressed && states.wasPressed) {
        if (onKeyUp) onKeyUp(controller, keyCode, event);
    } else if (states.pressed && states.wasPressed) {
        if (onKeyRepeat) onKeyRepeat(controller, keyCode, event);
    }
}

EventListenerController* EventListenerController::create() {
    auto* listener = new (std::nothrow) EventListenerController();
    if (listener == nullptr) return nullptr;
    if (!listener->init()) {
        delete listener;
        return nullptr;
    }
    listener->autorelease();
    return listener;
}

bool EventListenerController::checkAvailable() {
    return true;
}

EventListenerController* EventListenerController::clone() {
    return nullptr;
}

}  // namespace engine
