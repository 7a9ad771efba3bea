#pragma once

#include <string>

#include "system/foundation/Object.h"
#include "system/uikit/Geometry.h"

namespace uik {

class Responder;
class Window;

enum class ApplicationState : long { Active = 0, Inactive = 1, Background = 2 };

// The application's side of its life cycle (UIApplicationDelegate). Each
// call comes just before the matching notification is posted.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The application is launched but not active yet.
    virtual bool didFinishLaunching() { return true; }
    virtual void didBecomeActive() {}
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void willTerminate() {}
    // Remote notifications: the registration's answer, and each notice's
    // payload dictionary.
    virtual void didRegisterForRemoteNotifications(const fnd::Object& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(const std::string& /*error*/) {}
    virtual void didReceiveRemoteNotification(const fnd::Object& /*userInfo*/) {}
    // A local notification the user opened the application from.
    virtual void didReceiveLocalNotification(const fnd::Object& /*notification*/) {}
    // The application was opened with a link (on a desktop: a link given on
    // the command line, as a desktop file's URL handler passes it). Null
    // never comes from the platform. The answer says whether it was taken.
    virtual bool openURL(const std::string* /*url*/) { return false; }
};

// The running application (UIApplication): its state, key window, first
// responder and a few services. The host drives the state changes.
class Application {
public:
    static Application& sharedApplication();

    ApplicationState applicationState() const { return state_; }

    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    // Keeps the screen saver away while set.
    void setIdleTimerDisabled(bool disabled);

    // Hands the URL to the desktop's opener (never to a shell); headless,
    // only records it. False when no URL could be handed over.
    bool openURL(const std::string& url);

    // Registers for remote notifications. There is no push service to ask:
    // the delegate is answered at once with this device's token.
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }

    Window* keyWindow() const { return keyWindow_; }
    Responder* firstResponder() const { return firstResponder_; }

    // ---- Host side ----
    // Launch: Inactive, the delegate's didFinishLaunching, then active.
    void launch(ApplicationDelegate* delegate);
    // Hands a link the application was opened with to the delegate.
    bool openIncomingURL(const std::string& url);
    // Hands a local notification that fell due while the application runs
    // to the delegate; false when there is none or it is not active.
    bool deliverLocalNotification(const fnd::Object& notification);
    void becomeActive();
    void resignActive();
    // Resigns active first when needed.
    void enterBackground();
    void enterForeground();
    // Ends the run loop after the delegate's willTerminate.
    void terminate();
    bool isTerminated() const { return terminated_; }
    ApplicationDelegate* delegate() const { return delegate_; }

    // A remote notification came in (callable from any thread): the delegate
    // receives its payload on the main queue, when registered.
    static void receiveRemoteNotification(fnd::Object payload);

    void setKeyWindow(Window* window) { keyWindow_ = window; }
    // Brings the keyboard up when the new responder adopts TextInput, and
    // down when the old one did.
    void setFirstResponder(Responder* responder);

    // Forgets the state of a previous run (for tests that launch again).
    void reset();

private:
    Application() = default;
    void postKeyboardNotices(bool show);

    ApplicationState state_ = ApplicationState::Inactive;
    ApplicationDelegate* delegate_ = nullptr;
    Window* keyWindow_ = nullptr;
    Responder* firstResponder_ = nullptr;
    bool idleTimerDisabled_ = false;
    bool terminated_ = false;
    bool keyboardShown_ = false;
    bool registeredForRemote_ = false;
};

// The display the window is on (UIScreen).
class Screen {
public:
    static Screen& mainScreen();
    // In points.
    CGRect bounds() const;
    // Pixels per point.
    double scale() const;
};

enum class UserInterfaceIdiom : long { Unspecified = -1, Phone = 0, Pad = 1 };

// The machine (UIDevice).
class Device {
public:
    static Device& currentDevice();
    // "iPhone", "iPad" and the like on a handheld; the system's name on a
    // desktop ("Linux").
    std::string model() const;
    UserInterfaceIdiom userInterfaceIdiom() const;
    std::string systemVersion() const;
};

}  // namespace uik
