#pragma once

#include <memory>
#include <string>

#include "system/uikit/Application.h"

class RootViewController;
namespace uik {
class Window;
}

// The platform's side of the application: at launch it makes the window, its
// root view controller and the engine's view, hands the view to the Director
// and runs the application; it passes the background and the foreground on.
class AppController : public uik::ApplicationDelegate {
public:
    AppController();
    ~AppController() override;

    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    // Tells the running screen, then writes a pending save.
    void willTerminate() override;

    // The game was opened with a link: a content-restore link waits for the
    // title screen. Null is ignored. Always true.
    bool openURL(const std::string* url) override;
    // The platform's notification callbacks, passed on as notices of the
    // default notification centre with this controller as their object and
    // the payload (the local notice itself; a remote notice's dictionary,
    // which names the changed record; the device token; the error) as their
    // user information.
    void didReceiveLocalNotification(const fnd::Object& notification) override;
    void didReceiveRemoteNotification(const fnd::Object& userInfo) override;
    void didRegisterForRemoteNotifications(const fnd::Object& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(const std::string& error) override;

    uik::Window* window() const { return window_.get(); }
    // False when the launch found no GPU device and runs without a view.
    bool hasView() const { return hasView_; }

private:
    std::unique_ptr<uik::Window> window_;
    std::unique_ptr<RootViewController> viewController_;
    bool hasView_ = false;
};
