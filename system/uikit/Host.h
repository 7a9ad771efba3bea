#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "system/uikit/Application.h"
#include "system/uikit/Geometry.h"
#include "system/uikit/Touch.h"

namespace uik {

class Window;

// One finger of a touch event, in window points.
struct TouchPoint {
    int64_t finger = 0;  // the platform's finger number, unique while down
    double x = 0, y = 0;
    double force = 0, maximumPossibleForce = 0;
};

// What the platform reports; hosts turn their input into these.
namespace event {
struct Touches {
    Touch::Phase phase = Touch::Phase::Began;
    std::vector<TouchPoint> points;
};
struct Text {
    std::string text;  // committed text
};
struct MarkedText {
    std::string text;  // text being composed; empty ends the composition
};
struct Key {
    Press press;
    bool down = true;
};
// The mouse pointer; its location is in window points.
struct PointerEvent {
    Pointer pointer;
};
struct ResignActive {};
struct BecomeActive {};
struct EnterBackground {};  // the window was minimised
struct EnterForeground {};  // the window was restored
// The window took a new size (points); the screen is the window on a desktop.
struct Resize {
    CGSize size;
};
struct Quit {};
}  // namespace event

using HostEvent =
    std::variant<event::Touches, event::Text, event::MarkedText, event::Key, event::PointerEvent,
                 event::ResignActive,
                 event::BecomeActive, event::EnterBackground, event::EnterForeground, event::Resize,
                 event::Quit>;

// What the platform looks like to a host-less or headless run.
struct HostDescription {
    CGRect screenBounds = CGRectMake(0, 0, 1068, 600);  // points
    double screenScale = 1.0;
    double refreshRate = 60.0;
    UIEdgeInsets safeAreaInsets;
    std::string deviceModel = "Linux";
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Unspecified;
    std::string systemVersion;
};

// The platform under the application: it owns the clock, the screen, the
// events and the refreshes of the display, and runs the main run loop. One
// host exists at a time; the SDL host has a real window, the headless host
// has none and is driven step by step.
class Host {
public:
    // The host in use, or null.
    static Host* current();

    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    virtual bool isHeadless() const = 0;

    // Runs the application: launch, then turns of the run loop until it
    // terminates. Answers the process status.
    int run(ApplicationDelegate* delegate);
    // One turn: wait for the next refresh of the display, handle the events
    // that came, run the main queue, lay the key window out and fire the
    // display links. False once the application has terminated.
    bool turn();

    // Turns a platform event into calls of the application, window and
    // first responder.
    void handle(const HostEvent& event);

    const HostDescription& description() const { return description_; }
    CGRect screenBounds() const { return description_.screenBounds; }
    double screenScale() const { return description_.screenScale; }
    UIEdgeInsets safeAreaInsets() const { return description_.safeAreaInsets; }
    std::string deviceModel() const { return description_.deviceModel; }
    UserInterfaceIdiom userInterfaceIdiom() const { return description_.idiom; }
    std::string systemVersion() const { return description_.systemVersion; }
    double refreshDuration() const { return 1.0 / description_.refreshRate; }

    // ---- Platform services ----
    virtual void showWindow(Window& window) = 0;
    virtual void setTextInputActive(bool active) = 0;
    virtual void setScreenSaverEnabled(bool enabled) = 0;
    virtual bool openURL(const std::string& url) = 0;
    // The window's OpenGL context: made current on the calling thread; false
    // when the host has none (headless).
    virtual bool makeGLContextCurrent() { return false; }
    // Shows what was drawn into the window's default framebuffer.
    virtual void swapWindow() {}

protected:
    explicit Host(HostDescription description);

    // Waits for the next refresh and answers its host time.
    virtual double waitForRefresh() = 0;
    // Hands the events that came since the last call to `handle`.
    virtual void pumpEvents() = 0;

    HostDescription description_;

private:
    void handleTouches(const event::Touches& touches);
    // Fingers still down when the application stops being active are
    // cancelled, as the system does.
    void cancelTouches();

    std::map<int64_t, std::unique_ptr<Touch>> touches_;
};

}  // namespace uik
