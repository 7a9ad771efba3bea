#pragma once

#include <SDL2/SDL.h>

#include "system/gamecontroller/Controller.h"

namespace test {

// An SDL virtual game controller, plugged in and out as a player would: the
// game hears of it through the controller backend, which sees SDL's events
// only when they are pumped, so each change is pumped at once, unless the
// test leaves the pumping to a loop of its own (`pumps` false).
class VirtualPad {
public:
    explicit VirtualPad(bool pumps = true) : pumps_(pumps) {}
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { detach(); }

    // False (with SDL's reason in `error()`) when SDL refuses the device.
    bool attach(const char* name = "Virtual Pad") {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ < 0) return false;
        joystick_ = SDL_JoystickOpen(index_);
        pump();
        return joystick_ != nullptr;
    }
    void detach() {
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
        index_ = -1;
        pump();
    }
    void setButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        pump();
    }
    // A press and its release.
    void press(SDL_GameControllerButton button) {
        setButton(button, true);
        setButton(button, false);
    }
    // An axis held at the raw value (-32768 to 32767) until set again.
    void setAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        pump();
    }
    static const char* error() { return SDL_GetError(); }

private:
    void pump() const {
        if (pumps_) gc::Controller::pumpEvents();
    }

    bool pumps_;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace test
