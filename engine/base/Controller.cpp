#include "engine/base/Controller.h"

#include <algorithm>
#include <functional>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/EventController.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/ExtendedGamepad.h"
#include "system/gamecontroller/Gamepad.h"
#include "system/gamecontroller/NotificationCenter.h"

namespace engine {

namespace {

std::vector<Controller*> connectedControllers;
int nextDeviceId = 0;

// Receives the platform's connection notices and hands them to two callbacks.
// One shared instance lives from the first discovery on.
class ConnectionEventHandler {
public:
    using Block = std::function<void(gc::Controller*)>;

    static ConnectionEventHandler* getInstance() {
        if (instance == nullptr) instance = new (std::nothrow) ConnectionEventHandler();
        return instance;
    }
    static void destroyInstance() {
        delete instance;
        instance = nullptr;
    }

    void observe(Block connection, Block disconnection) {
        connectionBlock_ = std::move(connection);
        disconnectionBlock_ = std::move(disconnection);
        auto& center = gc::NotificationCenter::defaultCenter();
        // Observing again replaces the earlier registration rather than
        // doubling every notice.
        center.removeObserver(this);
        center.addObserver(this, gc::Notification::ControllerDidConnect, [this](gc::Controller* c) {
            if (connectionBlock_) connectionBlock_(c);
        });
        center.addObserver(this, gc::Notification::ControllerDidDisconnect,
                           [this](gc::Controller* c) {
                               if (disconnectionBlock_) disconnectionBlock_(c);
                           });
    }

    ~ConnectionEventHandler() {
        gc::NotificationCenter::defaultCenter().removeObserver(this);
        connectionBlock_ = nullptr;
        disconnectionBlock_ = nullptr;
    }

private:
    static inline ConnectionEventHandler* instance = nullptr;
    Block connectionBlock_;
    Block disconnectionBlock_;
};

}  // namespace

Controller* Controller::findController(gc::Controller* platformController) {
    for (Controller* controller : connectedControllers) {
        if (controller->link_->platformController == platformController) return controller;
    }
    return nullptr;
}

void Controller::startDiscovery() {
    gc::Controller::startWirelessControllerDiscovery(nullptr);
    if (ConnectionEventHandler* handler = ConnectionEventHandler::getInstance()) {
        handler->observe(&Controller::onConnected, &Controller::onDisconnected);
    }
}

const std::vector<Controller*>& Controller::getConnectedControllers() {
    return connectedControllers;
}

Controller::Controller() : link_(std::make_unique<PlatformLink>(PlatformLink{this})) {
    init();
}

Controller::~Controller() {
    unregisterListeners();
    safeRelease(connectEvent_);
    safeRelease(keyEvent_);
    safeRelease(axisEvent_);
}

void Controller::init() {
    for (int code = kFirstKey; code <= kLastKey; ++code) {
        allKeyStatus_[code] = KeyStatus{};
        allKeyPrevStatus_[code] = KeyStatus{};
    }
    eventDispatcher_ = Director::getInstance()->getEventDispatcher();
    connectEvent_ =
        new EventController(EventController::ControllerEventType::CONNECTION, this, false);
    keyEvent_ =
        new EventController(EventController::ControllerEventType::BUTTON_STATUS_CHANGED, this, 0);
    axisEvent_ =
        new EventController(EventController::ControllerEventType::AXIS_STATUS_CHANGED, this, 0);
}

const Controller::KeyStatus& Controller::getKeyStatus(int keyCode) {
    return allKeyStatus_[keyCode];
}

const Controller::KeyStatus& Controller::getPreviousKeyStatus(int keyCode) {
    return allKeyPrevStatus_[keyCode];
}

void Controller::onButtonEvent(int keyCode, bool isPressed, float value, bool isAnalog) {
    allKeyPrevStatus_[keyCode] = allKeyStatus_[keyCode];
    allKeyStatus_[keyCode] = KeyStatus{isPressed, value, isAnalog};
    keyEvent_->setKeyCode(keyCode);
    keyEvent_->isStopped_ = false;
    eventDispatcher_->dispatchEvent(keyEvent_);
}

void Controller::onAxisEvent(int axisCode, float value, bool isAnalog) {
    allKeyPrevStatus_[axisCode] = allKeyStatus_[axisCode];
    KeyStatus& status = allKeyStatus_[axisCode];
    status.value = value;
    status.isAnalog = isAnalog;
    axisEvent_->setKeyCode(axisCode);
    // The event is reused for every move: a listener that stopped the last
    // one must not silence the next.
    axisEvent_->isStopped_ = false;
    eventDispatcher_->dispatchEvent(axisEvent_);
}

void Controller::onConnected(gc::Controller* platformController) {
    if (platformController == nullptr) return;
    auto* controller = new (std::nothrow) Controller();
    if (controller == nullptr) return;
    controller->link_->platformController = platformController;
    controller->deviceName_ = platformController->vendorName();
    controller->deviceId_ = nextDeviceId++;
    connectedControllers.push_back(controller);
    controller->registerListeners();

    controller->connectEvent_->setConnectStatus(true);
    controller->connectEvent_->isStopped_ = false;
    controller->eventDispatcher_->dispatchEvent(controller->connectEvent_);
}

void Controller::onDisconnected(gc::Controller* platformController) {
    Controller* controller = findController(platformController);
    if (controller == nullptr) {
        log("disconnect:Could not find the controller");
        return;
    }
    controller->connectEvent_->setConnectStatus(false);
    controller->connectEvent_->isStopped_ = false;
    // Listeners still find the controller in the list while this runs.
    controller->eventDispatcher_->dispatchEvent(controller->connectEvent_);

    delete controller;
    std::erase(connectedControllers, controller);
}

void Controller::unregisterListeners() {
    gc::Controller* platform = link_->platformController;
    if (platform == nullptr) return;
    auto clearPad = [](gc::DirectionPad& pad) {
        for (gc::ButtonInput* b : {&pad.up(), &pad.down(), &pad.left(), &pad.right()})
            b->setValueChangedHandler(nullptr);
        pad.xAxis().setValueChangedHandler(nullptr);
        pad.yAxis().setValueChangedHandler(nullptr);
    };
    if (gc::ExtendedGamepad* pad = platform->extendedGamepad()) {
        clearPad(pad->dpad());
        clearPad(pad->leftThumbstick());
        clearPad(pad->rightThumbstick());
        pad->setValueChangedHandler(nullptr);
    } else if (gc::Gamepad* pad = platform->gamepad()) {
        clearPad(pad->dpad());
        pad->setValueChangedHandler(nullptr);
    }
    platform->setControllerPausedHandler(nullptr);
}

void Controller::registerListeners() {
    gc::Controller* platform = link_->platformController;

    auto dpadButton = [this](gc::ButtonInput& button, int code) {
        button.setValueChangedHandler([this, code](gc::ButtonInput* b, float value, bool pressed) {
            onButtonEvent(code, pressed, value, b->isAnalog());
        });
    };
    auto stickAxis = [this](gc::AxisInput& axis, int code, bool inverted) {
        axis.setValueChangedHandler([this, code, inverted](gc::AxisInput* a, float value) {
            onAxisEvent(code, inverted ? -value : value, a->isAnalog());
        });
    };
    auto button = [this](gc::ButtonInput& b, int code) {
        onButtonEvent(code, b.isPressed(), b.value(), b.isAnalog());
    };

    if (gc::ExtendedGamepad* pad = platform->extendedGamepad()) {
        dpadButton(pad->dpad().up(), DPAD_UP);
        dpadButton(pad->dpad().down(), DPAD_DOWN);
        dpadButton(pad->dpad().left(), DPAD_LEFT);
        dpadButton(pad->dpad().right(), DPAD_RIGHT);
        stickAxis(pad->leftThumbstick().xAxis(), JOYSTICK_LEFT_X, false);
        stickAxis(pad->leftThumbstick().yAxis(), JOYSTICK_LEFT_Y, true);
        stickAxis(pad->rightThumbstick().xAxis(), JOYSTICK_RIGHT_X, false);
        stickAxis(pad->rightThumbstick().yAxis(), JOYSTICK_RIGHT_Y, true);
        pad->setValueChangedHandler(
            [this, button](gc::ExtendedGamepad* p, gc::ControllerElement* element) {
                if (element == &p->buttonA()) {
                    button(p->buttonA(), BUTTON_A);
                } else if (element == &p->buttonB()) {
                    button(p->buttonB(), BUTTON_B);
                } else if (element == &p->buttonX()) {
                    button(p->buttonX(), BUTTON_X);
                } else if (element == &p->buttonY()) {
                    button(p->buttonY(), BUTTON_Y);
                } else if (element == &p->leftShoulder()) {
                    button(p->leftShoulder(), BUTTON_LEFT_SHOULDER);
                } else if (element == &p->rightShoulder()) {
                    button(p->rightShoulder(), BUTTON_RIGHT_SHOULDER);
                } else if (element == &p->leftTrigger()) {
                    onAxisEvent(AXIS_LEFT_TRIGGER, p->leftTrigger().value(),
                                p->leftTrigger().isAnalog());
                } else if (element == &p->rightTrigger()) {
                    onAxisEvent(AXIS_RIGHT_TRIGGER, p->rightTrigger().value(),
                                p->rightTrigger().isAnalog());
                } else if (element == &p->buttonOptions()) {
                    button(p->buttonOptions(), BUTTON_OPTIONS);
                } else if (element == &p->leftThumbstickButton()) {
                    button(p->leftThumbstickButton(), BUTTON_LEFT_THUMBSTICK);
                } else if (element == &p->rightThumbstickButton()) {
                    button(p->rightThumbstickButton(), BUTTON_RIGHT_THUMBSTICK);
                }
                // The direction pad and the thumbsticks report through their
                // own handlers.
            });
    } else if (gc::Gamepad* pad = platform->gamepad()) {
        dpadButton(pad->dpad().up(), DPAD_UP);
        dpadButton(pad->dpad().down(), DPAD_DOWN);
        dpadButton(pad->dpad().left(), DPAD_LEFT);
        dpadButton(pad->dpad().right(), DPAD_RIGHT);
        pad->setValueChangedHandler([button](gc::Gamepad* p, gc::ControllerElement* element) {
            if (element == &p->buttonA()) {
                button(p->buttonA(), BUTTON_A);
            } else if (element == &p->buttonB()) {
                button(p->buttonB(), BUTTON_B);
            } else if (element == &p->buttonX()) {
                button(p->buttonX(), BUTTON_X);
            } else if (element == &p->buttonY()) {
                button(p->buttonY(), BUTTON_Y);
            } else if (element == &p->leftShoulder()) {
                button(p->leftShoulder(), BUTTON_LEFT_SHOULDER);
            } else if (element == &p->rightShoulder()) {
                button(p->rightShoulder(), BUTTON_RIGHT_SHOULDER);
            }
        });
    }

    platform->setControllerPausedHandler([](gc::Controller* pausedPlatform) {
        Controller* controller = findController(pausedPlatform);
        if (controller == nullptr) {
            log("Could not find the controller");
            return;
        }
        // The platform reports the pause button only as a press: send the
        // press and the release together.
        controller->onButtonEvent(BUTTON_PAUSE, true, 1.0f, false);
        controller->onButtonEvent(BUTTON_PAUSE, false, 0.0f, false);
    });
}

}  // namespace engine
