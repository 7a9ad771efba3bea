#pragma once

#include "system/uikit/View.h"

namespace uik {

class ViewController;

// How the interface is turned relative to the device (UIInterfaceOrientation).
enum class InterfaceOrientation : long {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// The application's window (UIWindow): it shows its root view controller's
// view over its whole frame and hands it the touches that land in it.
class Window : public View {
public:
    explicit Window(CGRect frame);
    ~Window() override;

    ViewController* rootViewController() const { return rootViewController_; }
    // Not owned. Its view fills the window.
    void setRootViewController(ViewController* controller);

    // Makes this the application's key window and shows it.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The orientation of the window's scene: landscape for a window wider
    // than tall, else portrait.
    InterfaceOrientation interfaceOrientation() const;

    // The root view follows the window's size.
    void layoutSubviews() override;

    // Host side: delivers touches of one phase. At Began each touch is given
    // the view under it; later phases go to the view it began in.
    void sendTouches(Touch::Phase phase, const TouchSet& touches);

private:
    ViewController* rootViewController_ = nullptr;
};

// Owns nothing but the choice of its view (UIViewController).
class ViewController {
public:
    virtual ~ViewController();

    // The view, made by loadView on first use.
    View* view();
    bool isViewLoaded() const { return view_ != nullptr; }
    virtual bool prefersStatusBarHidden() const { return true; }

    // Told by the window once its view has taken a new size (a rotation; on
    // a desktop, a resized window).
    virtual void viewDidTransitionToSize(CGSize /*size*/) {}

protected:
    // Makes the view and hands it to setView; the default makes none.
    virtual void loadView() {}
    void setView(View* view) { view_ = view; }

private:
    View* view_ = nullptr;
};

}  // namespace uik
