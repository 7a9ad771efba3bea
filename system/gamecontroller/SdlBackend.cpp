/*
 * Turns SDL events into controllers, element values and connection notices. Once start() has
 * registered the event watch, SDL hands events to watch(), and handle() routes them: device events
 * add or remove an entry in devices_, while button and axis events update the profile of the entry
 * they name. An entry is keyed by SDL's instance id and owns the Controller, so a pointer received
 * with a connect notice is valid only until the disconnect notice has been delivered.
 */
#include "system/gamecontroller/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/ExtendedGamepad.h"
#include "system/gamecontroller/Gamepad.h"
#include "system/gamecontroller/NotificationCenter.h"

namespace gc {

namespace {

// The raw range is uneven, -32768 to 32767. Dividing by 32767 maps full positive to exactly 1, and
// the clamp pulls -32768, which lands just below -1, back to -1.
float axisValue(int16_t raw) {
    return std::clamp(raw / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlBackend& SdlBackend::instance() {
    static SdlBackend* backend = new SdlBackend();
    return *backend;
}

void SdlBackend::start() {
    if (started_) return;
    // Controllers keep reporting while no window has the focus, and there may
    // be no window at all.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL would catch SIGINT and SIGTERM for a quit event that nobody here
    // reads, and the process would no longer stop on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hints above have to be set before this call to take effect on it. A failure leaves
    // started_ false, so pump() stays idle and a later start() tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "gamecontroller: cannot reach controllers: %s\n", SDL_GetError());
        return;
    }
    started_ = true;
    // Passes this object as the userData that watch() gets back. The started_ check at the top
    // keeps a repeated start() from adding a second watch, which would handle each event twice.
    SDL_AddEventWatch(&SdlBackend::watch, this);
}

void SdlBackend::pump() {
    if (!started_) return;
    SDL_PumpEvents();
    // The watch has seen them; nobody else needs them queued.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
}

// Goes through all devices instead of stopping at the first success, so one that cannot rumble
// does not keep the others from doing so. SDL returns 0 for success.
bool SdlBackend::rumble(uint16_t low, uint16_t high, uint32_t milliseconds) {
    bool any = false;
    for (auto& [id, device] : devices_) {
        if (device.handle != nullptr &&
            SDL_GameControllerRumble(device.handle, low, high, milliseconds) == 0) {
            any = true;
        }
    }
    return any;
}

// SDL needs a plain function pointer, so this static function recovers the object from userData.
// SDL ignores the result of an event watch; the event is queued regardless, which is why pump()
// flushes afterwards.
int SdlBackend::watch(void* userData, SDL_Event* event) {
    static_cast<SdlBackend*>(userData)->handle(*event);
    return 0;
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, good for opening the device. In the removal, button
            // and axis events it is the instance id.
            added(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Looks up with find() because operator[] would create an entry with a null
            // controller, which button() would then dereference. Events for a device that was not
            // opened are dropped.
            auto found = devices_.find(event.cbutton.which);
            if (found != devices_.end()) {
                button(found->second, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = devices_.find(event.caxis.which);
            if (found != devices_.end()) axis(found->second, event.caxis.axis, event.caxis.value);
            return;
        }
        default:
            return;
    }
}

void SdlBackend::added(int deviceIndex) {
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) {
        std::fprintf(stderr, "gamecontroller: cannot open controller %d: %s\n", deviceIndex,
                     SDL_GetError());
        return;
    }
    // The device index can shift as other devices come and go, while the instance id stays the
    // same for the whole connection and is what later events carry.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (devices_.count(id) != 0) {
        // Already announced; SDL counts opens, so give this one back.
        SDL_GameControllerClose(handle);
        return;
    }

    // Controllers with thumbsticks and triggers get the extended profile.
    const bool extended = SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_LEFTX) &&
                          SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_RIGHTX) &&
                          SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    // SDL may return null here, and a std::string cannot be built from null; the empty name stands
    // for an unnamed device.
    const char* name = SDL_GameControllerName(handle);
    // A map does not move its entries, so this reference survives insertions made while the notice
    // below runs. The entry is filled before the post so that observers can use the controller at
    // once.
    Device& device = devices_[id];
    device.handle = handle;
    device.controller = std::make_unique<Controller>(
        name ? name : "",
        extended ? Controller::ProfileKind::Extended : Controller::ProfileKind::Standard);
    NotificationCenter::defaultCenter().post(Notification::ControllerDidConnect,
                                             device.controller.get());
}

// The order matters: observers get the controller while the entry still owns it, and only then is
// the handle closed and the entry erased. Erasing first would hand them a dangling pointer.
void SdlBackend::removed(int32_t instanceId) {
    auto found = devices_.find(instanceId);
    if (found == devices_.end()) return;
    NotificationCenter::defaultCenter().post(Notification::ControllerDidDisconnect,
                                             found->second.controller.get());
    SDL_GameControllerClose(found->second.handle);
    devices_.erase(found);
}

// Works in three steps: Start becomes the pause button, a button with its own element is set to 1
// or 0, and the four direction buttons are merged into one pad position.
void SdlBackend::button(Device& device, uint8_t sdlButton, bool down) {
    Controller& controller = *device.controller;
    if (sdlButton == SDL_CONTROLLER_BUTTON_START) {
        if (down) controller.pressPause();
        return;
    }

    DirectionPad* dpad = nullptr;
    ButtonInput* target = nullptr;
    if (ExtendedGamepad* pad = controller.extendedGamepad()) {
        dpad = &pad->dpad();
        switch (sdlButton) {
            case SDL_CONTROLLER_BUTTON_A:
                target = &pad->buttonA();
                break;
            case SDL_CONTROLLER_BUTTON_B:
                target = &pad->buttonB();
                break;
            case SDL_CONTROLLER_BUTTON_X:
                target = &pad->buttonX();
                break;
            case SDL_CONTROLLER_BUTTON_Y:
                target = &pad->buttonY();
                break;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                target = &pad->leftShoulder();
                break;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                target = &pad->rightShoulder();
                break;
            case SDL_CONTROLLER_BUTTON_LEFTSTICK:
                target = &pad->leftThumbstickButton();
                break;
            case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
                target = &pad->rightThumbstickButton();
                break;
            // Only the extended profile has an element for Back. With the standard one, target
            // stays null and the last switch ignores the button.
            case SDL_CONTROLLER_BUTTON_BACK:
                target = &pad->buttonOptions();
                break;
            default:
                break;
        }
    } else if (Gamepad* pad = controller.gamepad()) {
        dpad = &pad->dpad();
        switch (sdlButton) {
            case SDL_CONTROLLER_BUTTON_A:
                target = &pad->buttonA();
                break;
            case SDL_CONTROLLER_BUTTON_B:
                target = &pad->buttonB();
                break;
            case SDL_CONTROLLER_BUTTON_X:
                target = &pad->buttonX();
                break;
            case SDL_CONTROLLER_BUTTON_Y:
                target = &pad->buttonY();
                break;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                target = &pad->leftShoulder();
                break;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                target = &pad->rightShoulder();
                break;
            default:
                break;
        }
    }
    if (target != nullptr) {
        target->setValue(down ? 1.0f : 0.0f);
        return;
    }

    // Reached when no element matched: either a direction button, which gets its index in
    // Device::dpad, or one this profile lacks, which returns.
    int held = -1;
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            held = 0;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            held = 1;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            held = 2;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            held = 3;
            break;
        default:
            return;
    }
    device.dpad[held] = down;
    if (dpad != nullptr) {
        // Opposite directions cancel. Right alone gives 1 - 0 = 1; adding left gives 1 - 1 = 0;
        // releasing left gives 1 again, because the held state of right was remembered.
        const float x = static_cast<float>(device.dpad[3]) - static_cast<float>(device.dpad[2]);
        const float y = static_cast<float>(device.dpad[0]) - static_cast<float>(device.dpad[1]);
        dpad->setValue(x, y);
    }
}

void SdlBackend::axis(Device& device, uint8_t sdlAxis, int16_t raw) {
    ExtendedGamepad* pad = device.controller->extendedGamepad();
    if (pad == nullptr) return;  // the standard profile has no analog inputs
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // SDL reports triggers from 0 to 32767, so a raw 16384 becomes about 0.50002, just
            // above ButtonInput::kPressedThreshold.
            pad->leftTrigger().setValue(axisValue(raw));
            return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            pad->rightTrigger().setValue(axisValue(raw));
            return;
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY:
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY:
            break;
        default:
            return;
    }
    // An event carries one axis but the thumbstick needs both, so the last value of each is kept.
    // SDL numbers the stick axes 0 to 3, which makes sdlAxis a valid index; other axes have
    // already returned.
    device.sticks[sdlAxis] = axisValue(raw);
    // SDL's y grows downward; the profile's grows upward.
    if (sdlAxis <= SDL_CONTROLLER_AXIS_LEFTY) {
        // A stick pushed halfway up arrives as about -16384 on the y axis, is stored as -0.5 and
        // passed on as 0.5.
        pad->leftThumbstick().setValue(device.sticks[SDL_CONTROLLER_AXIS_LEFTX],
                                       -device.sticks[SDL_CONTROLLER_AXIS_LEFTY]);
    } else {
        pad->rightThumbstick().setValue(device.sticks[SDL_CONTROLLER_AXIS_RIGHTX],
                                        -device.sticks[SDL_CONTROLLER_AXIS_RIGHTY]);
    }
}

}  // namespace gc
