// How the focus controller is built and fed: navigation settings and their
// persistence, the engine listeners (input-mode tracking and binding
// dispatch), and the per-frame update.
#include <algorithm>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Controller.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerController.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Scheduler.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVEventMouse.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusController.h"

namespace {

// A negative fixed priority places the mode listeners ahead of those bound to a node, so
// inputMode_ is already up to date when a binding runs.
constexpr int kModePriority = -10;
// Identifies the update among the callbacks scheduled for this object. It must differ from the key
// of the virtual click's release, which uses the same target.
const char* const kUpdateKey = "GVFocusController";

bool isPhoneOrTablet() {
    return GVPlatform::isPhone() || GVPlatform::isTablet();
}

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

}  // namespace

GVFocusController::GVFocusController() {
    // The order matters: settings, context and bindings are in place before the listeners and the
    // scheduled update that use them.
    pulseEnabled_ = true;
    loadNavigationSettings();
    GVFocus::setPulseEnabled(pulseEnabled_);
    contexts_ = {"default"};
    inputEnabled_ = true;
    installDefaultBindings();
    createListeners();
    // The interval is one sixtieth of a second. update may attach the dispatch listeners, so they
    // must exist before this call.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { update(dt); }, this, 0.016666668f, false, kUpdateKey);
    // On touch devices the markers start hidden, and the connection callback shows them once a
    // controller appears.
    if (isPhoneOrTablet()) GVFocus::setMarkersHidden(true);
    GVCursor* cursor = GVCursor::getInstance();
    cursor->enable();
    cursor->setVisible(GVPlatform::getDeviceClass() == 3);
    // Discovery starts after the mode listener is registered, so a controller found by it is
    // reported to onConnected.
    engine::Controller::startDiscovery();
    triggerBits_ = {false, false};
}

void GVFocusController::createListeners() {
    // Two groups are made here. The mode listeners are registered at once and track the device in
    // use even while no node is attached; the dispatch listeners are merely created, and wait for
    // attachInputListeners.
    keyboardModeListener_ = engine::EventListenerKeyboard::create();
    auto keyboardMode = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        // Just these codes switch to keyboard mode. The keys simulated by the default bindings, 6,
        // 22 and 25, are not among them, so paging with a stick keeps the controller mode.
        switch (code) {
            case 8:
            case 26:
            case 27:
            case 28:
            case 29:
            case 74:
                inputMode_ = kInputKeyboard;
                break;
            default:
                break;
        }
    };
    keyboardModeListener_->onKeyPressed = keyboardMode;
    keyboardModeListener_->onKeyReleased = keyboardMode;
    dispatcher()->addEventListenerWithFixedPriority(keyboardModeListener_, kModePriority);

    controllerModeListener_ = engine::EventListenerController::create();
    controllerModeListener_->onConnected = [](engine::Controller*, engine::Event*) {
        // Phones and tablets show focus markers only while there is a controller to move them;
        // elsewhere the markers are left alone.
        if (isPhoneOrTablet()) GVFocus::setMarkersHidden(false);
    };
    controllerModeListener_->onDisconnected = [](engine::Controller*, engine::Event*) {
        // The leaving controller is still listed while this runs.
        if (isPhoneOrTablet() && engine::Controller::getConnectedControllers().size() <= 1) {
            // A count of 1 is the leaving controller itself, so nothing remains. With two listed,
            // one stays and the markers remain visible.
            GVFocus::setMarkersHidden(true);
        }
    };
    controllerModeListener_->onKeyDown = [this](engine::Controller*, int, engine::Event*) {
        inputMode_ = kInputController;
    };
    dispatcher()->addEventListenerWithFixedPriority(controllerModeListener_, kModePriority);

    mouseModeListener_ = engine::EventListenerMouse::create();
    mouseModeListener_->onMouseDown = [this](engine::EventMouse* event) {
        // The events of cClick are skipped here and in the two callbacks below, so a virtual click
        // neither changes the mode nor animates the cursor as a real button would.
        if (dynamic_cast<GVEventMouse*>(event)) return;
        inputMode_ = kInputMouse;
        GVCursor::getInstance()->showPressed();
    };
    mouseModeListener_->onMouseUp = [this](engine::EventMouse* event) {
        if (dynamic_cast<GVEventMouse*>(event)) return;
        inputMode_ = kInputMouse;
        GVCursor::getInstance()->showReleased();
    };
    mouseModeListener_->onMouseMove = [this](engine::EventMouse* event) {
        if (dynamic_cast<GVEventMouse*>(event)) return;
        inputMode_ = kInputMouse;
        // A real mouse is the cursor: whatever aims at the cursor (a card's
        // light and circle, a tower being moved, the stage's markers) aims
        // where the player points, not where the keys left it.
        GVCursor::getInstance()->setPosition(event->getLocation().x, event->getLocation().y);
        // The flag keeps GVFocus from being called on each mouse move. enablePulse turns the pulse
        // back on when keys or a controller are used.
        if (pulseEnabled_) {
            pulseEnabled_ = false;
            GVFocus::setPulseEnabled(false);
        }
    };
    dispatcher()->addEventListenerWithFixedPriority(mouseModeListener_, kModePriority);

    touchModeListener_ = engine::EventListenerTouchOneByOne::create();
    touchModeListener_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        inputMode_ = kInputTouch;
        // Returning false leaves the touch unclaimed: this listener notes the mode and the touch
        // goes on to the game's own listeners.
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(touchModeListener_, kModePriority);

    keyboardListener_ = engine::EventListenerKeyboard::create();
    keyboardListener_->onKeyPressed = [this](engine::EventKeyboard::KeyCode code,
                                             engine::Event* event) { onKeyPressed(code, event); };
    keyboardListener_->onKeyReleased = [this](engine::EventKeyboard::KeyCode code,
                                              engine::Event* event) { onKeyReleased(code, event); };
    // create() returns an autoreleased object and nothing has registered it yet, so without this
    // reference it would be gone before the first attach. The reference also carries it through
    // each detach. The same holds for the controller and mouse listeners below.
    keyboardListener_->retain();

    controllerListener_ = engine::EventListenerController::create();
    controllerListener_->onKeyDown = [this](engine::Controller*, int code, engine::Event* event) {
        onControllerButtonDown(code, event);
    };
    controllerListener_->onKeyUp = [this](engine::Controller*, int code, engine::Event*) {
        onControllerButtonUp(code);
    };
    controllerListener_->retain();

    mouseListener_ = engine::EventListenerMouse::create();
    mouseListener_->onMouseScroll = [this](engine::EventMouse* event) {
        onMouseScroll(event->getScrollX(), event->getScrollY());
    };
    mouseListener_->retain();
}

// ---- Navigation settings ----

namespace {

// Ties a saved key to its getter and setter. Loading and saving walk the same table, so a new
// setting needs one row to be covered by both.
struct SettingKey {
    const char* key;
    float (GVFocusController::*get)() const;
    void (GVFocusController::*set)(float);
};

// The strings are the format of the saved map: after a rename the old value is no longer found and
// the setting falls back to its default. axisYFactor has no row, so it is not saved, and applying
// a map that isn't empty resets it.
const SettingKey kSettingKeys[] = {
    {"JoystickSpeed", &GVFocusController::getJoystickSpeed, &GVFocusController::setJoystickSpeed},
    {"JoystickPower", &GVFocusController::getJoystickPower, &GVFocusController::setJoystickPower},
    {"JoystickRampUpTime", &GVFocusController::getJoystickRampUpTime,
     &GVFocusController::setJoystickRampUpTime},
    {"JoystickAxisThreshold", &GVFocusController::getJoystickAxisThreshold,
     &GVFocusController::setJoystickAxisThreshold},
    {"RateLimitDelay", &GVFocusController::getRateLimitDelay,
     &GVFocusController::setRateLimitDelay},
    {"RateLimitDelayRepeat", &GVFocusController::getRateLimitDelayRepeat,
     &GVFocusController::setRateLimitDelayRepeat},
    {"NavKeyStep", &GVFocusController::getNavKeyStep, &GVFocusController::setNavKeyStep},
    {"NavKeyStepAlt", &GVFocusController::getNavKeyStepAlt, &GVFocusController::setNavKeyStepAlt},
    {"SiriSwipeThreshold", &GVFocusController::getSiriSwipeThreshold,
     &GVFocusController::setSiriSwipeThreshold},
    {"VirtualMouseSpeed", &GVFocusController::getVirtualMouseSpeed,
     &GVFocusController::setVirtualMouseSpeed},
    {"VirtualMousePower", &GVFocusController::getVirtualMousePower,
     &GVFocusController::setVirtualMousePower},
    {"DoubleTapTime", &GVFocusController::getDoubleTapTime, &GVFocusController::setDoubleTapTime},
};

}  // namespace

void GVFocusController::resetNavigationSettings() {
    // The defaults are those of a freshly constructed NavigationSettings; there is no second list
    // to keep in step.
    settings_ = NavigationSettings{};
}

void GVFocusController::applyNavigationSettings(const engine::ValueMap& map) {
    // An empty map means nothing was saved and leaves the current values alone. Any other map
    // resets first, so its missing keys take defaults, not the present values: a map with just
    // NavKeyStep sets that one and returns the other eleven to default.
    if (map.empty()) return;
    resetNavigationSettings();
    for (const SettingKey& setting : kSettingKeys) {
        auto found = map.find(setting.key);
        // A stored value without a type counts as missing, rather than being converted to a
        // number.
        if (found == map.end() || found->second.getType() == engine::Value::Type::NONE) continue;
        (this->*setting.set)(found->second.asFloat());
    }
}

void GVFocusController::loadNavigationSettings() {
    applyNavigationSettings(GameSave::getInstance()->getJoystickSettings());
}

engine::ValueMap GVFocusController::navigationSettingsMap() const {
    engine::ValueMap map;
    // Each row is written, including values equal to their default, so the map is not empty and
    // takes the resetting path when it is applied again.
    for (const SettingKey& setting : kSettingKeys) {
        map[setting.key] = engine::Value((this->*setting.get)());
    }
    return map;
}

void GVFocusController::saveNavigationSettings() {
    GameSave::getInstance()->setJoystickSettings(navigationSettingsMap());
}

// ---- Questions about controllers and the cursor ----

bool GVFocusController::isGameControllerConnected() const {
    return !engine::Controller::getConnectedControllers().empty();
}

bool GVFocusController::isOnlySiriRemoteConnected() const {
    if (GVPlatform::getPlatformCode() != 2) return false;
    // With no controller connected the loop has nothing to reject and the answer is true. Callers
    // that need a remote to be present must ask isGameControllerConnected as well.
    for (engine::Controller* controller : engine::Controller::getConnectedControllers()) {
        // The controller's tag caches the name test: -1 is not yet classified, 9999 a micro
        // gamepad, 0 another controller. A different use of the tag elsewhere would upset the
        // answer.
        if (controller->getTag() == -1) {
            const bool micro =
                controller->getDeviceName().find("microgamepad") != std::string::npos;
            controller->setTag(micro ? 9999 : 0);
        }
        if (controller->getTag() != 9999) return false;
    }
    return true;
}

bool GVFocusController::isCursorVisible() const {
    return GVCursor::getInstance()->isVisible();
}

void GVFocusController::setCursorVisible(bool visible) {
    GVCursor::getInstance()->setVisible(visible);
}

// ---- Attaching the dispatch listeners ----

void GVFocusController::queueAttach(engine::Node* node) {
    // Attaching waits for the next update, so listeners are not moved in the middle of an event
    // dispatch. The queue holds a reference, so the node cannot die before its turn.
    if (node == nullptr) return;
    attachQueue_.emplace_back(true, GVRetained<engine::Node>(node));
}

void GVFocusController::queueDetach() {
    // Detaching goes through the same queue to keep the order of requests. Attach A, detach,
    // attach B ends on B; without the detach, B would be ignored because A is still attached.
    attachQueue_.emplace_back(false, GVRetained<engine::Node>());
}

void GVFocusController::attachInputListeners(engine::Node* node) {
    if (inputListenersAttached_ || node == nullptr) return;
    // Releases that happened while the listeners were off were not seen, so remembered keys may be
    // stale. Keeping them would repeat a key nobody is holding.
    heldKeys_.clear();
    heldModifierKeys_.clear();
    keyRepeats_.clear();
    engine::EventDispatcher* events = dispatcher();
    events->addEventListenerWithSceneGraphPriority(keyboardListener_, node);
    events->addEventListenerWithSceneGraphPriority(controllerListener_, node);
    events->addEventListenerWithSceneGraphPriority(mouseListener_, node);
    // A node off the running scene keeps its own listeners asleep: woken, a
    // pop-up dropped by its screen would swallow every touch while it is gone.
    if (node->isRunning()) {
        events->resumeListenersOfNode(node, false);
    } else {
        // Wakes just these three, leaving the node's other listeners paused.
        keyboardListener_->setPaused(false);
        controllerListener_->setPaused(false);
        mouseListener_->setPaused(false);
    }
    // Held while the listeners hang on it: a node that died with them
    // attached would take them off the dispatcher behind our back.
    node->retain();
    attachedNode_ = node;
    inputListenersAttached_ = true;
}

void GVFocusController::detachInputListeners() {
    // Makes a detach without an attach harmless, and keeps the node's retain and release in
    // balance.
    if (!inputListenersAttached_) return;
    engine::EventDispatcher* events = dispatcher();
    events->removeEventListener(keyboardListener_);
    events->removeEventListener(controllerListener_);
    events->removeEventListener(mouseListener_);
    inputListenersAttached_ = false;
    // The members are cleared before the release, because that may destroy the node and run code
    // that comes back to this controller; it then finds a consistent, detached state.
    engine::Node* node = attachedNode_;
    attachedNode_ = nullptr;
    if (node) node->release();
}

// ---- The update ----

void GVFocusController::update(float dt) {
    {
        std::vector<std::pair<bool, GVRetained<engine::Node>>> queue;
        // Taking the queue out first means that a request made while this one is processed waits
        // for the next frame and does not change the vector being walked. The node references are
        // dropped at the end of the block.
        queue.swap(attachQueue_);
        for (const auto& [attach, node] : queue) {
            if (attach) {
                attachInputListeners(node.get());
            } else {
                detachInputListeners();
            }
        }
    }

    // Stands after the queue, so attaching and detaching still work while input is disabled.
    if (!inputEnabled_) return;
    // Held keys have precedence: while one of 12 or 26 to 29 is down, controllers are not polled,
    // so keys and stick do not both move the focus.
    if (!heldKeys_.empty()) {
        repeatHeldKeys();
        return;
    }
    const std::vector<engine::Controller*> controllers =
        engine::Controller::getConnectedControllers();
    if (!controllers.empty()) enablePulse();
    const std::string context = getCurrentContext();
    for (engine::Controller* controller : controllers) {
        const int id = controller->getDeviceId();
        // Must come before pollController, which gives triggers a repeat record only if the device
        // already has a table.
        if (!repeatRecords_.count(id)) {
            repeatRecord(id, kLeftStick);
            repeatRecord(id, kRightStick);
        }
        if (pollController(context, controller, dt)) inputMode_ = kInputController;
    }
}
