/*
 * Runs the application's life cycle as a small state machine and passes services such as links and
 * the screen saver on to the current Host. Transitions tell the delegate first and then post the
 * notification, and a guard at the top makes a repeated or out-of-place call do nothing. Work that
 * must happen later, such as remote notices and keyboard notices, goes through the main operation
 * queue, which the host's turn drains. Screen and Device ask the current host on each call and use
 * fixed answers when there is none.
 */
#include "system/uikit/Application.h"

#include "system/foundation/OperationQueue.h"
#include "system/uikit/Host.h"
#include "system/uikit/NotificationCenter.h"
#include "system/uikit/TextInput.h"
#include "system/uikit/View.h"

namespace uik {

Application& Application::sharedApplication() {
    static Application application;
    return application;
}

void Application::setIdleTimerDisabled(bool disabled) {
    idleTimerDisabled_ = disabled;
    // The host takes the opposite sense: disabling the idle timer turns the screen saver off. With
    // no host, only the flag changes.
    if (Host* host = Host::current()) host->setScreenSaverEnabled(!disabled);
}

bool Application::openURL(const std::string& url) {
    Host* host = Host::current();
    return host != nullptr && !url.empty() && host->openURL(url);
}

// Clears the terminated flag first, since the transitions refuse to run while it is set. The
// answer of didFinishLaunching is not used. If the delegate terminates the application there,
// becomeActive returns early and the state stays Inactive.
void Application::launch(ApplicationDelegate* delegate) {
    delegate_ = delegate;
    terminated_ = false;
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->didFinishLaunching();
    NotificationCenter::defaultCenter().postNotificationName(
        UIApplicationDidFinishLaunchingNotification);
    becomeActive();
}

bool Application::openIncomingURL(const std::string& url) {
    // The delegate gets a pointer to the caller's string, not one of its own, so it must copy the
    // text to keep it.
    return delegate_ != nullptr && delegate_->openURL(&url);
}

bool Application::deliverLocalNotification(const fnd::Object& notification) {
    if (delegate_ == nullptr || terminated_ || state_ != ApplicationState::Active) return false;
    delegate_->didReceiveLocalNotification(notification);
    return true;
}

void Application::becomeActive() {
    if (terminated_ || state_ == ApplicationState::Active) return;
    // Coming from the background takes two steps, Background to Inactive to Active, so the
    // foreground notice goes out before the active one.
    if (state_ == ApplicationState::Background) enterForeground();
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->didBecomeActive();
    NotificationCenter::defaultCenter().postNotificationName(
        UIApplicationDidBecomeActiveNotification);
}

void Application::resignActive() {
    if (terminated_ || state_ != ApplicationState::Active) return;
    if (delegate_) delegate_->willResignActive();
    NotificationCenter::defaultCenter().postNotificationName(
        UIApplicationWillResignActiveNotification);
    // Set last, so the delegate and the observers still see Active while they are told; the other
    // transitions change the state before telling anyone.
    state_ = ApplicationState::Inactive;
}

void Application::enterBackground() {
    if (terminated_ || state_ == ApplicationState::Background) return;
    // Does nothing when already Inactive, so an application that had resigned earlier is not told
    // twice.
    resignActive();
    state_ = ApplicationState::Background;
    if (delegate_) delegate_->didEnterBackground();
    NotificationCenter::defaultCenter().postNotificationName(
        UIApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (terminated_ || state_ != ApplicationState::Background) return;
    // Stops at Inactive; becoming active again takes a separate becomeActive call.
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->willEnterForeground();
    NotificationCenter::defaultCenter().postNotificationName(
        UIApplicationWillEnterForegroundNotification);
}

void Application::terminate() {
    if (terminated_) return;
    if (delegate_) delegate_->willTerminate();
    NotificationCenter::defaultCenter().postNotificationName(
        UIApplicationWillTerminateNotification);
    // Set after the handlers have run, so they still see a live application. Host::turn reads this
    // flag to end the loop.
    terminated_ = true;
}

void Application::registerForRemoteNotifications() {
    // The main queue belongs to the thread that asks first: make sure that
    // is this one, before a notice from another thread asks.
    fnd::OperationQueue::mainQueue();
    // Set before the answer, so a delegate that asks from within the callback finds itself
    // registered.
    registeredForRemote_ = true;
    if (delegate_) delegate_->didRegisterForRemoteNotifications(fnd::Object::data({'v', 'e', 'l', 'm', 'o', 'r', 'a'}));
}

void Application::receiveRemoteNotification(fnd::Object payload) {
    // The payload moves into the operation. Registration and delegate are looked at when it runs
    // on the main queue, not when the notice arrives, so a reset in between drops it.
    fnd::OperationQueue::mainQueue()->addOperation([payload = std::move(payload)] {
        Application& application = sharedApplication();
        if (application.registeredForRemote_ && application.delegate_) {
            application.delegate_->didReceiveRemoteNotification(payload);
        }
    });
}

void Application::setFirstResponder(Responder* responder) {
    if (responder == firstResponder_) return;
    firstResponder_ = responder;
    // Going from one text responder to another keeps the keyboard up.
    const bool wantsKeyboard = dynamic_cast<TextInput*>(responder) != nullptr;
    // A null responder counts as not wanting the keyboard. Moving between two responders of the
    // same kind, text or not, ends here with no host call and no notice.
    if (wantsKeyboard == keyboardShown_) return;
    keyboardShown_ = wantsKeyboard;
    if (Host* host = Host::current()) host->setTextInputActive(wantsKeyboard);
    postKeyboardNotices(wantsKeyboard);
}

void Application::postKeyboardNotices(bool show) {
    // A desktop has no on-screen keyboard: its frame is an empty strip along
    // the bottom of the screen. The notices arrive on a later turn of the
    // run loop, as the system's do once the keyboard has moved.
    const CGRect screen = Screen::mainScreen().bounds();
    Notification notice;
    // On the fallback screen of 1068 by 600 this gives y = 0 + 600 = 600, width 1068 and height 0,
    // so nothing is covered.
    notice.keyboardFrameBegin =
        CGRectMake(0, screen.origin.y + screen.size.height, screen.size.width, 0);
    notice.keyboardFrameEnd = notice.keyboardFrameBegin;
    // The notice is captured by value because the local is gone by the time this runs; mutable
    // lets the copy be renamed between the "will" and the "did" post.
    fnd::OperationQueue::mainQueue()->addOperation([notice, show]() mutable {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        notice.name = show ? UIKeyboardWillShowNotification : UIKeyboardWillHideNotification;
        center.postNotification(notice);
        notice.name = show ? UIKeyboardDidShowNotification : UIKeyboardDidHideNotification;
        center.postNotification(notice);
    });
}

// Only the fields change: no delegate call, no notification and no word to the host.
void Application::reset() {
    state_ = ApplicationState::Inactive;
    delegate_ = nullptr;
    keyWindow_ = nullptr;
    firstResponder_ = nullptr;
    idleTimerDisabled_ = false;
    terminated_ = false;
    keyboardShown_ = false;
    registeredForRemote_ = false;
}

// ---- Screen ----

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

CGRect Screen::bounds() const {
    Host* host = Host::current();
    // Without a host, layout still gets a landscape area of a usable size rather than an empty
    // one.
    return host ? host->screenBounds() : CGRectMake(0, 0, 1068, 600);
}

double Screen::scale() const {
    Host* host = Host::current();
    return host ? host->screenScale() : 1.0;
}

// ---- Device ----

Device& Device::currentDevice() {
    static Device device;
    return device;
}

std::string Device::model() const {
    Host* host = Host::current();
    return host ? host->deviceModel() : std::string("Linux");
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
    Host* host = Host::current();
    return host ? host->userInterfaceIdiom() : UserInterfaceIdiom::Unspecified;
}

std::string Device::systemVersion() const {
    Host* host = Host::current();
    return host ? host->systemVersion() : std::string();
}

}  // namespace uik
