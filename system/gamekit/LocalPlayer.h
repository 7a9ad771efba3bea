#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "system/gamekit/Error.h"

namespace gk {

class ViewController;

// How the player stands with Game Center when the program starts.
enum class SignInSetting {
    SignedIn,    // already signed in
    SignedOut,   // signed out, and no sign-in is offered
    SignInView,  // signs in through a sign-in view (never offered headless)
};

// The player of this device (GKLocalPlayer).
class LocalPlayer {
public:
    // Receives a sign-in view to present, or none once the sign-in is over
    // (signed in or not); called on the main queue.
    using AuthenticateHandler = std::function<void(std::shared_ptr<ViewController> view, Error error)>;

    static LocalPlayer& local();

    // The environment's VELMORA_GAMECENTER: "signed_out", "sign_in_view",
    // anything else (or nothing) signed in.
    static SignInSetting settingFromEnvironment();

    // Any thread.
    bool isAuthenticated() const { return authenticated_.load(); }

    // Installs the handler and starts the sign-in: the handler is called on
    // the main queue with a sign-in view when one is offered, and again when
    // the sign-in is over. Main thread.
    void setAuthenticateHandler(AuthenticateHandler handler);
    bool hasAuthenticateHandler() const { return static_cast<bool>(handler_); }

    // The sign-in view was closed: the player is signed in (or gave up).
    void finishSignIn(bool signedIn);

    // Test support: forgets the handler and starts again from the setting
    // (the environment's when none is given).
    void resetForTesting(std::optional<SignInSetting> setting = std::nullopt);

private:
    LocalPlayer();
    void callHandler(std::shared_ptr<ViewController> view, Error error);

    SignInSetting setting_;
    std::atomic<bool> authenticated_{false};
    AuthenticateHandler handler_;
};

}  // namespace gk
