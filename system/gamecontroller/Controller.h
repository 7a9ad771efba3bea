#pragma once

#include <functional>
#include <memory>
#include <string>

namespace gc {

class ExtendedGamepad;
class Gamepad;

// One game controller as the platform presents it: a vendor name, at most one
// input profile and a pause button. Controllers found on the hardware are
// made and owned by the discovery back end; tests and tools may make their
// own and announce them through the NotificationCenter.
class Controller {
public:
    enum class ProfileKind {
        None,      // only the pause button
        Standard,  // Gamepad
        Extended,  // ExtendedGamepad
    };
    using PausedHandler = std::function<void(Controller* controller)>;

    Controller(std::string vendorName, ProfileKind profile);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // May be empty when the device reports no name.
    const std::string& vendorName() const { return vendorName_; }
    // The controller's profile; null when it has another one.
    Gamepad* gamepad() const { return gamepad_.get(); }
    ExtendedGamepad* extendedGamepad() const { return extendedGamepad_.get(); }

    void setControllerPausedHandler(PausedHandler handler) { pausedHandler_ = std::move(handler); }
    // The pause button went down: calls the paused handler. The button has no
    // state of its own; a release is not reported.
    void pressPause();

    // Starts looking for controllers on the hardware; each one found (and
    // each one already attached) is announced through the default
    // NotificationCenter, and so is its removal. Harmless when repeated; when
    // the hardware cannot be reached a line goes to standard error and only
    // announced controllers are seen. `completion`, when given, runs at once.
    static void startWirelessControllerDiscovery(const std::function<void()>& completion);
    // Delivers the hardware's pending changes on the calling thread. Needed
    // only when nothing else pumps the platform's event queue.
    static void pumpEvents();

private:
    std::string vendorName_;
    std::unique_ptr<Gamepad> gamepad_;
    std::unique_ptr<ExtendedGamepad> extendedGamepad_;
    PausedHandler pausedHandler_;
};

}  // namespace gc
