/*
 * Connects a window to its root controller's view and routes touches to the views they began in. A
 * window is a view whose window pointer is itself, which is how views added below it learn their
 * window. Resizing the window marks it for layout, and that layout resizes the root view and tells
 * the controller.
 */
#include "system/uikit/Window.h"

#include <algorithm>
#include <map>

#include "system/uikit/Application.h"
#include "system/uikit/Host.h"

namespace uik {

Window::Window(CGRect frame) : View(frame) {
    // Must precede any addSubview, which hands this pointer on to the new subview.
    setWindow(this);
}

Window::~Window() {
    Application& application = Application::sharedApplication();
    if (application.keyWindow() == this) application.setKeyWindow(nullptr);
    // The views leave with the window (View's destructor); the controller
    // may already be gone and is not asked.
}

void Window::setRootViewController(ViewController* controller) {
    // Asking isViewLoaded first keeps view() from making the old view only to remove it.
    if (rootViewController_ && rootViewController_->isViewLoaded()) {
        rootViewController_->view()->removeFromSuperview();
    }
    rootViewController_ = controller;
    if (controller) {
        View* view = controller->view();
        if (view) {
            // Sized before it is added, so the view already has its final frame when
            // didMoveToWindow runs.
            view->setFrame(bounds());
            addSubview(view);
        }
    }
}

void Window::layoutSubviews() {
    if (rootViewController_ && rootViewController_->isViewLoaded()) {
        View* view = rootViewController_->view();
        // The old size is kept because setFrame overwrites it; the controller hears only of real
        // changes, and after the view has them.
        const CGSize before = view->frame().size;
        view->setFrame(bounds());
        if (before.width != bounds().size.width || before.height != bounds().size.height) {
            rootViewController_->viewDidTransitionToSize(bounds().size);
        }
    }
}

void Window::makeKeyAndVisible() {
    Application::sharedApplication().setKeyWindow(this);
    if (Host* host = Host::current()) host->showWindow(*this);
}

bool Window::isKeyWindow() const {
    return Application::sharedApplication().keyWindow() == this;
}

InterfaceOrientation Window::interfaceOrientation() const {
    // A square window counts as portrait.
    return frame().size.width > frame().size.height ? InterfaceOrientation::LandscapeRight
                                                    : InterfaceOrientation::Portrait;
}

// Grouping finishes before any handler runs. Touches A, B, C on views V, W, V become one call to V
// with A and C, then one to W with B.
void Window::sendTouches(Touch::Phase phase, const TouchSet& touches) {
    // Touches of one view go to it together, in the order given.
    std::vector<std::pair<View*, TouchSet>> byView;
    for (Touch* touch : touches) {
        if (phase == Touch::Phase::Began) {
            touch->view_ = hitTest(touch->location_);
        }
        View* target = touch->view_;
        // A touch that began outside the window has no view, so its later phases are dropped too.
        if (target == nullptr) continue;
        auto group = std::find_if(byView.begin(), byView.end(),
                                  [target](const auto& entry) { return entry.first == target; });
        if (group == byView.end()) {
            byView.push_back({target, {}});
            // push_back may move the storage, so the iterator is taken afresh.
            group = byView.end() - 1;
        }
        group->second.push_back(touch);
    }
    for (auto& [view, group] : byView) {
        switch (phase) {
            case Touch::Phase::Began:
                view->touchesBegan(group);
                break;
            case Touch::Phase::Moved:
            case Touch::Phase::Stationary:
                view->touchesMoved(group);
                break;
            case Touch::Phase::Ended:
                view->touchesEnded(group);
                break;
            case Touch::Phase::Cancelled:
                view->touchesCancelled(group);
                break;
        }
    }
}

ViewController::~ViewController() = default;

View* ViewController::view() {
    // While loadView sets no view, the result is null and the next call tries again.
    if (view_ == nullptr) loadView();
    return view_;
}

}  // namespace uik
