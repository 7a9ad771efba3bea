#include "system/uikit/SdlHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <thread>

#include "system/uikit/MediaTime.h"

namespace uik {

namespace {

// The smallest window a player can still read and play in: half the
// game's design size.
constexpr int kMinimumWidth = 534;
constexpr int kMinimumHeight = 300;

// The mouse stands for one more finger, numbered apart from real ones.
constexpr int64_t kMouseFinger = -1;

int64_t fingerKey(const SDL_TouchFingerEvent& finger) {
    return (static_cast<int64_t>(finger.touchId) << 32) ^ static_cast<int64_t>(finger.fingerId);
}

int pointerButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return static_cast<int>(button) - 1;
    }
}

event::PointerEvent pointerAt(Pointer::Kind kind, int x, int y) {
    event::PointerEvent pointer;
    pointer.pointer.kind = kind;
    pointer.pointer.location = CGPoint{static_cast<double>(x), static_cast<double>(y)};
    return pointer;
}

int modifierFlags(Uint16 mod) {
    int flags = 0;
    if (mod & KMOD_SHIFT) flags |= 1 << 17;
    if (mod & KMOD_CTRL) flags |= 1 << 18;
    if (mod & KMOD_ALT) flags |= 1 << 19;
    if (mod & KMOD_GUI) flags |= 1 << 20;
    return flags;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::create(const SdlHostOptions& options, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlHost> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // The program keeps its own stop signals: SDL's handlers would turn them
    // into a quit event, and a process without a loop reading it would no
    // longer stop on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no display");
    // Without a display SDL falls back to drivers that show nothing; those
    // count as a display only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (error) *error = "no display";
        return nullptr;
    }

    // One load of the GL driver that is never undone: a destroyed window
    // would otherwise unload it, and with it what the driver keeps for the
    // rest of the process.
    static const bool driverLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!driverLoaded) return fail("no OpenGL driver");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    SDL_Window* window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI |
                             SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        auto failure = fail("no window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return failure;
    }
    // Below half the game's design size (1068 by 600) its texts and buttons
    // can no longer be read or hit; a smaller first size stays allowed.
    SDL_SetWindowMinimumSize(window, std::min(options.width, kMinimumWidth),
                             std::min(options.height, kMinimumHeight));
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        auto failure = fail("no OpenGL 3.3 core context");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return failure;
    }
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    // Text input stays off until a text responder asks for the keyboard.
    SDL_StopTextInput();

    HostDescription description;
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
    description.screenBounds = CGRectMake(0, 0, width, height);
    description.screenScale = width > 0 ? static_cast<double>(pixelWidth) / width : 1.0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        description.refreshRate = mode.refresh_rate;
    }
    SDL_version version;
    SDL_GetVersion(&version);
    description.systemVersion = std::to_string(version.major) + "." +
                                std::to_string(version.minor) + "." + std::to_string(version.patch);
    return std::unique_ptr<SdlHost>(new SdlHost(description, window, context, vsync));
}

SdlHost::SdlHost(HostDescription description, SDL_Window* window, void* context, bool vsync)
    : Host(std::move(description)), window_(window), context_(context), vsync_(vsync) {}

SdlHost::~SdlHost() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    // The video subsystem stays up: shutting it down unloads the GL driver,
    // and a later window would load it again.
}

void SdlHost::showWindow(Window& /*window*/) {
    SDL_ShowWindow(window_);
}

void SdlHost::setTextInputActive(bool active) {
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlHost::setScreenSaverEnabled(bool enabled) {
    if (enabled) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

bool SdlHost::openURL(const std::string& url) {
    // The desktop's opener, started without a shell, with the address as
    // its one argument. posix_spawnp reports an opener that cannot be
    // started; SDL's own opener reports success even then.
    char program[] = "xdg-open";
    std::string argument = url;
    char* const argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        std::fprintf(stderr, "uikit: cannot start xdg-open for %s (%s)\n", url.c_str(), std::strerror(error));
        return false;
    }
    // The opener may wait for the browser: it is reaped off the main thread,
    // and a failure it reports is said.
    std::thread([pid, url] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            std::fprintf(stderr, "uikit: xdg-open could not open %s\n", url.c_str());
        }
    }).detach();
    return true;
}

bool SdlHost::makeGLContextCurrent() {
    return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

void SdlHost::swapWindow() {
    SDL_GL_SwapWindow(window_);
    swappedSinceLastTurn_ = true;
}

double SdlHost::waitForRefresh() {
    // A swap with vsync has already waited for the display; otherwise (no
    // vsync, nothing drawn, minimised) the host keeps the display's pace.
    double now = CACurrentMediaTime();
    if (!(swappedSinceLastTurn_ && vsync_)) {
        const double next = lastRefresh_ + refreshDuration();
        if (now < next) {
            std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
            now = CACurrentMediaTime();
        }
    }
    swappedSinceLastTurn_ = false;
    lastRefresh_ = now;
    return now;
}

void SdlHost::pumpEvents() {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        switch (sdl.type) {
            case SDL_QUIT:
                handle(event::Quit{});
                break;
            case SDL_WINDOWEVENT: {
                int minimumWidth = 0, minimumHeight = 0;
                SDL_GetWindowMinimumSize(window_, &minimumWidth, &minimumHeight);
                if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                    (sdl.window.data1 < minimumWidth || sdl.window.data2 < minimumHeight)) {
                    // Without a window manager nothing holds the window to
                    // its smallest size: the host grows it back itself.
                    SDL_SetWindowSize(window_, std::max(sdl.window.data1, minimumWidth),
                                      std::max(sdl.window.data2, minimumHeight));
                } else if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    handle(event::Resize{CGSize{static_cast<double>(sdl.window.data1),
                                                static_cast<double>(sdl.window.data2)}});
                } else if (sdl.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    handle(event::EnterBackground{});
                } else if ((sdl.window.event == SDL_WINDOWEVENT_RESTORED ||
                            sdl.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           minimised_) {
                    minimised_ = false;
                    handle(event::EnterForeground{});
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (sdl.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
                // The left button is also a finger; the pointer event comes
                // after it, so the mouse is the input seen last.
                if (sdl.button.button == SDL_BUTTON_LEFT) {
                    handle(event::Touches{
                        down ? Touch::Phase::Began : Touch::Phase::Ended,
                        {TouchPoint{kMouseFinger, static_cast<double>(sdl.button.x),
                                    static_cast<double>(sdl.button.y), 0, 0}}});
                }
                event::PointerEvent pointer =
                    pointerAt(down ? Pointer::Kind::ButtonDown : Pointer::Kind::ButtonUp,
                              sdl.button.x, sdl.button.y);
                pointer.pointer.button = pointerButton(sdl.button.button);
                handle(pointer);
                break;
            }
            case SDL_MOUSEMOTION:
                if (sdl.motion.which == SDL_TOUCH_MOUSEID) break;
                handle(pointerAt(Pointer::Kind::Moved, sdl.motion.x, sdl.motion.y));
                if (!(sdl.motion.state & SDL_BUTTON_LMASK)) break;
                handle(event::Touches{Touch::Phase::Moved,
                                      {TouchPoint{kMouseFinger, static_cast<double>(sdl.motion.x),
                                                  static_cast<double>(sdl.motion.y), 0, 0}}});
                break;
            case SDL_MOUSEWHEEL: {
                if (sdl.wheel.which == SDL_TOUCH_MOUSEID) break;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                event::PointerEvent pointer = pointerAt(Pointer::Kind::Scrolled, x, y);
                const double flip = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
                pointer.pointer.scrollX = flip * sdl.wheel.x;
                pointer.pointer.scrollY = flip * sdl.wheel.y;
                handle(pointer);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Touch::Phase phase = sdl.type == SDL_FINGERDOWN ? Touch::Phase::Began
                                           : sdl.type == SDL_FINGERUP ? Touch::Phase::Ended
                                                                      : Touch::Phase::Moved;
                const CGSize size = screenBounds().size;
                handle(event::Touches{
                    phase,
                    {TouchPoint{fingerKey(sdl.tfinger), sdl.tfinger.x * size.width,
                                sdl.tfinger.y * size.height, sdl.tfinger.pressure, 1.0}}});
                break;
            }
            case SDL_TEXTINPUT:
                handle(event::Text{sdl.text.text});
                break;
            case SDL_TEXTEDITING:
                handle(event::MarkedText{sdl.edit.text});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (sdl.key.repeat) break;
                // SDL's scan codes are the USB HID keyboard usages.
                handle(event::Key{Press{static_cast<int>(sdl.key.keysym.scancode),
                                        modifierFlags(sdl.key.keysym.mod)},
                                  sdl.type == SDL_KEYDOWN});
                break;
            default:
                break;
        }
    }
}

}  // namespace uik
