#pragma once

#include <memory>
#include <string>

#include "system/uikit/Host.h"

struct SDL_Window;

namespace uik {

struct SdlHostOptions {
    std::string title = "Velmora";
    int width = 1068;  // window size in points
    int height = 600;
};

// A host with a real window on SDL2: an OpenGL 3.3 core context with vsync,
// the window's refreshes as display refreshes, the mouse and fingers as
// touches (the mouse also as pointer events), the keyboard as presses and
// text input, minimising and restoring
// as going to the background and back, and closing as termination.
class SdlHost : public Host {
public:
    // Null, with the reason in `error`, when no display, window or OpenGL
    // 3.3 context can be had.
    static std::unique_ptr<SdlHost> create(const SdlHostOptions& options, std::string* error);
    ~SdlHost() override;

    bool isHeadless() const override { return false; }

    void showWindow(Window& window) override;
    void setTextInputActive(bool active) override;
    void setScreenSaverEnabled(bool enabled) override;
    bool openURL(const std::string& url) override;
    bool makeGLContextCurrent() override;
    void swapWindow() override;

protected:
    double waitForRefresh() override;
    void pumpEvents() override;

private:
    SdlHost(HostDescription description, SDL_Window* window, void* context, bool vsync);

    SDL_Window* window_;
    void* context_;
    bool vsync_;
    bool minimised_ = false;
    bool swappedSinceLastTurn_ = false;
    double lastRefresh_ = 0;
};

}  // namespace uik
