/*
 * Keeps the view tree, the keyboard focus and the conversion of points between views. The
 * superview links and the window pointer change together: adding or removing a view passes the new
 * window down its whole subtree, and a view that loses its window also loses the focus, which the
 * shared Application holds. Size and scale changes flow the other way, into the Metal layer's
 * drawable size and a layout mark that layoutIfNeeded later clears.
 */
#include "system/uikit/View.h"

#include <algorithm>

#include "system/metal/Layer.h"
#include "system/uikit/Application.h"
#include "system/uikit/Host.h"
#include "system/uikit/ScreenOverlay.h"
#include "system/uikit/TextInput.h"
#include "system/uikit/Window.h"

namespace uik {

// ---- Responder ----

Responder::~Responder() {
    // The application keeps a bare pointer to the first responder, so it must be cleared before
    // this object is gone.
    Application& application = Application::sharedApplication();
    if (application.firstResponder() == this) application.setFirstResponder(nullptr);
}

bool Responder::becomeFirstResponder() {
    Application& application = Application::sharedApplication();
    if (application.firstResponder() == this) return true;
    // A refusal comes before anything changes, so the previous responder keeps the focus.
    if (!canBecomeFirstResponder()) return false;
    if (Responder* previous = application.firstResponder()) previous->resignFirstResponder();
    application.setFirstResponder(this);
    return true;
}

bool Responder::resignFirstResponder() {
    Application& application = Application::sharedApplication();
    if (application.firstResponder() == this) application.setFirstResponder(nullptr);
    return true;
}

bool Responder::isFirstResponder() const {
    return Application::sharedApplication().firstResponder() == this;
}

// ---- View ----

View::View(CGRect frame) : frame_(frame) {}

View::~View() {
    removeFromSuperview();
    // Subviews are not owned, so they outlive this view and must not keep pointers to it or its
    // window.
    for (View* child : subviews_) {
        child->superview_ = nullptr;
        child->setWindow(nullptr);
    }
}

void View::setFrame(CGRect frame) {
    const bool resized =
        frame.size.width != frame_.size.width || frame.size.height != frame_.size.height;
    frame_ = frame;
    if (resized) {
        updateLayerSize();
        setNeedsLayout();
    }
}

void View::setContentScaleFactor(double scale) {
    // Written as a negation so that NaN is rejected along with zero and negative scales.
    if (!(scale > 0)) return;
    contentScaleFactor_ = scale;
    updateLayerSize();
    setNeedsLayout();
}

UIEdgeInsets View::safeAreaInsets() const {
    Host* host = Host::current();
    return host && window_ ? host->safeAreaInsets() : UIEdgeInsets{};
}

void View::addSubview(View* view) {
    if (view == nullptr || view == this) return;
    // Adding a view again moves it to the end, in front for hitTest. Even within one window it
    // leaves first, so it loses the focus and didMoveToWindow runs twice.
    view->removeFromSuperview();
    view->superview_ = this;
    subviews_.push_back(view);
    view->setWindow(window_);
    view->setNeedsLayout();
}

void View::removeFromSuperview() {
    if (superview_ == nullptr) return;
    std::erase(superview_->subviews_, this);
    superview_ = nullptr;
    // A window is its own window_ and keeps it.
    if (window_ != this) setWindow(nullptr);
}

Window* View::window() const {
    return window_;
}

void View::setWindow(Window* window) {
    if (window_ == window) return;
    window_ = window;
    // The subtree goes first, so subviews hear didMoveToWindow before their superview does.
    for (View* child : subviews_) child->setWindow(window);
    // A view that leaves the window gives up the keyboard focus.
    if (window == nullptr && isFirstResponder()) resignFirstResponder();
    didMoveToWindow();
}

View* View::hitTest(CGPoint point) {
    if (!bounds().contains(point)) return nullptr;
    // Back to front, as later subviews lie on top. A point (50, 40) is (20, 30) in a child whose
    // frame starts at (30, 10).
    for (auto child = subviews_.rbegin(); child != subviews_.rend(); ++child) {
        const CGRect frame = (*child)->frame();
        CGPoint inChild{point.x - frame.origin.x, point.y - frame.origin.y};
        if (View* hit = (*child)->hitTest(inChild)) return hit;
    }
    return this;
}

CGPoint View::convertFromWindow(CGPoint point) const {
    // Stops short of the window, whose own origin is not subtracted because window points already
    // start there.
    for (const View* view = this; view != nullptr && view != window_; view = view->superview_) {
        point.x -= view->frame_.origin.x;
        point.y -= view->frame_.origin.y;
    }
    return point;
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call, so a setNeedsLayout made during layoutSubviews survives for the
        // next pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Subviews may come and go while laying out: walk a copy.
    const std::vector<View*> children = subviews_;
    for (View* child : children) {
        // An earlier sibling's layout may have removed this child, perhaps destroyed it; only the
        // pointer is compared before use.
        if (std::find(subviews_.begin(), subviews_.end(), child) != subviews_.end()) {
            child->layoutIfNeeded();
        }
    }
}

mtl::Layer* View::metalLayer() {
    if (!wantsMetalLayer()) return nullptr;
    if (!layer_) {
        layer_ = mtl::Layer::layer();
        // The platform's floating controls go over every frame the view shows.
        layer_->setOverlayPainter(
            [](mtl::Texture& texture) { paintScreenOverlays(texture, Screen::mainScreen().scale()); });
        // In a window, a presented drawable goes on screen with a swap.
        Host* host = Host::current();
        if (host != nullptr && !host->isHeadless()) {
            layer_->setPresentHandler([] {
                if (Host* current = Host::current()) current->swapWindow();
            });
        }
        updateLayerSize();
    }
    return layer_.get();
}

void View::updateLayerSize() {
    // Without a layer there is nothing to resize; metalLayer calls this again once it makes one. A
    // 400 by 300 frame at scale 2 gives an 800 by 600 drawable.
    if (!layer_) return;
    layer_->setDrawableSize(mtl::CGSize{frame_.size.width * contentScaleFactor_,
                                        frame_.size.height * contentScaleFactor_});
}

// ---- Touch ----

CGPoint Touch::locationInView(const View* view) const {
    return view ? view->convertFromWindow(location_) : location_;
}

CGPoint Touch::previousLocationInView(const View* view) const {
    return view ? view->convertFromWindow(previousLocation_) : previousLocation_;
}

}  // namespace uik
