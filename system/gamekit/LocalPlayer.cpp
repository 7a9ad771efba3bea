/*
 * Keeps one sign-in state for the process and reports it to a single handler through the main
 * queue. Installing a handler queues either the current result or a sign-in view; closing that
 * view leads to finishSignIn, which updates the flag and reports again.
 */
#include "system/gamekit/LocalPlayer.h"

#include <cstdlib>
#include <string>

#include "system/foundation/OperationQueue.h"
#include "system/gamekit/ViewController.h"
#include "system/uikit/Host.h"

namespace gk {

namespace {

// A headless run has no one to sign in.
bool canShowViews() {
    // With no host at all, views count as showable.
    const uik::Host* host = uik::Host::current();
    return host == nullptr || !host->isHeadless();
}

Error notSignedIn() { return {ErrorCode::NotAuthenticated, "The local player is not signed in"}; }

}  // namespace

LocalPlayer& LocalPlayer::local() {
    static LocalPlayer* player = new LocalPlayer();
    return *player;
}

SignInSetting LocalPlayer::settingFromEnvironment() {
    const char* value = std::getenv("VELMORA_GAMECENTER");
    const std::string setting = value ? value : "";
    if (setting == "signed_out") return SignInSetting::SignedOut;
    if (setting == "sign_in_view") return SignInSetting::SignInView;
    return SignInSetting::SignedIn;
}

LocalPlayer::LocalPlayer() { resetForTesting(); }

void LocalPlayer::resetForTesting(std::optional<SignInSetting> setting) {
    setting_ = setting.value_or(settingFromEnvironment());
    authenticated_.store(setting_ == SignInSetting::SignedIn);
    handler_ = nullptr;
}

void LocalPlayer::setAuthenticateHandler(AuthenticateHandler handler) {
    handler_ = std::move(handler);
    if (!handler_) return;
    if (isAuthenticated()) {
        callHandler(nullptr, {});
    } else if (setting_ == SignInSetting::SignInView && canShowViews()) {
        // setting_ does not change when a sign-in ends, so installing a handler after
        // finishSignIn(false) offers a new view.
        callHandler(std::make_shared<SignInViewController>(), {});
    } else {
        callHandler(nullptr, notSignedIn());
    }
}

void LocalPlayer::finishSignIn(bool signedIn) {
    // Stored before the call is queued, so the handler already finds isAuthenticated up to date.
    authenticated_.store(signedIn);
    callHandler(nullptr, signedIn ? Error{} : notSignedIn());
}

void LocalPlayer::callHandler(std::shared_ptr<ViewController> view, Error error) {
    if (!handler_) return;
    // The task holds its own copy of the handler, so a queued call still reaches the old one after
    // a replacement or reset.
    fnd::OperationQueue::mainQueue()->addOperation(
        [handler = handler_, view = std::move(view), error = std::move(error)] { handler(view, error); });
}

}  // namespace gk
