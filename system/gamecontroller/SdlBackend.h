#pragma once

#include <cstdint>
#include <map>
#include <memory>

union SDL_Event;
struct _SDL_GameController;

namespace gc {

class Controller;

// Finds controllers through SDL's game-controller subsystem (no video needed)
// and turns SDL's controller events into element changes and connection
// notices. Events are taken by an event watch, so whoever pumps SDL's event
// queue (an application loop or Controller::pumpEvents) drives it.
class SdlBackend {
public:
    static SdlBackend& instance();

    void start();
    void pump();
    // Rumbles every connected controller for `milliseconds` (motor
    // strengths 0 to 65535); false when none was connected or none can.
    bool rumble(uint16_t low, uint16_t high, uint32_t milliseconds);

private:
    SdlBackend() = default;
    // Never destroyed: SDL may already be shut down when statics go, and the
    // process is ending anyway.
    ~SdlBackend() = delete;

    struct Device {
        _SDL_GameController* handle = nullptr;
        std::unique_ptr<Controller> controller;
        // Direction-pad buttons currently held: up, down, left, right.
        bool dpad[4] = {};
        // Raw thumbstick positions, y as SDL reports it (positive is down).
        float sticks[4] = {};
    };

    static int watch(void* userData, SDL_Event* event);
    void handle(const SDL_Event& event);
    void added(int deviceIndex);
    void removed(int32_t instanceId);
    void button(Device& device, uint8_t button, bool down);
    void axis(Device& device, uint8_t axis, int16_t value);

    bool started_ = false;
    std::map<int32_t, Device> devices_;
};

}  // namespace gc
