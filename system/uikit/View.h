#pragma once

#include <vector>

#include "system/metal/Object.h"
#include "system/uikit/Geometry.h"
#include "system/uikit/Touch.h"

namespace mtl {
class Layer;
}

namespace uik {

class Window;

// Something that can receive input and be the first responder (UIResponder).
class Responder {
public:
    virtual ~Responder();

    virtual bool canBecomeFirstResponder() const { return false; }
    // Takes the keyboard focus from the current first responder. A responder
    // that adopts TextInput brings the keyboard up.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    virtual void touchesBegan(const TouchSet& /*touches*/) {}
    virtual void touchesMoved(const TouchSet& /*touches*/) {}
    virtual void touchesEnded(const TouchSet& /*touches*/) {}
    virtual void touchesCancelled(const TouchSet& /*touches*/) {}
    virtual void pressesBegan(const std::vector<Press>& /*presses*/) {}
    virtual void pressesEnded(const std::vector<Press>& /*presses*/) {}
    virtual void pointerEvent(const Pointer& /*pointer*/) {}
};

// A rectangle of the window (UIView). Views do not own one another: whoever
// creates a view keeps it alive, and a view that dies leaves its superview
// and its subviews.
class View : public Responder {
public:
    explicit View(CGRect frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    CGRect frame() const { return frame_; }
    void setFrame(CGRect frame);
    // Own coordinates: origin (0, 0), the frame's size.
    CGRect bounds() const { return CGRect{{0, 0}, frame_.size}; }

    // Pixels per point of the view's drawing surface; 1 until set.
    double contentScaleFactor() const { return contentScaleFactor_; }
    virtual void setContentScaleFactor(double scale);

    // The part of the view that no system decoration covers, as insets in
    // points. A desktop window has none.
    UIEdgeInsets safeAreaInsets() const;

    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    void addSubview(View* view);
    void removeFromSuperview();
    View* superview() const { return superview_; }
    const std::vector<View*>& subviews() const { return subviews_; }
    Window* window() const;
    // Called after the view joined or left a window.
    virtual void didMoveToWindow() {}

    // The deepest view under the point (in this view's coordinates), the
    // last added subview first; null when the point is outside.
    View* hitTest(CGPoint point);
    // A point of the window in this view's coordinates.
    CGPoint convertFromWindow(CGPoint point) const;

    void setNeedsLayout() { needsLayout_ = true; }
    // Lays the view and its subviews out when marked (the host does it at
    // the end of every turn of the run loop).
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

    // A view whose class asks for a Metal layer (CAMetalLayer as its
    // layerClass) is backed by one; its drawable size follows the bounds
    // times the content scale.
    virtual bool wantsMetalLayer() const { return false; }
    mtl::Layer* metalLayer();

private:
    friend class Window;
    void setWindow(Window* window);
    void updateLayerSize();

    CGRect frame_;
    double contentScaleFactor_ = 1.0;
    bool multipleTouchEnabled_ = false;
    bool needsLayout_ = true;
    View* superview_ = nullptr;
    Window* window_ = nullptr;
    std::vector<View*> subviews_;
    mtl::Ptr<mtl::Layer> layer_;
};

}  // namespace uik
