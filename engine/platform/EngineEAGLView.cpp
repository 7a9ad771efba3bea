/*
 * Gives the renderer a Metal layer to draw on and turns platform input into engine input. Layout
 * records the surface size in size_, which the point and rectangle conversions depend on, and
 * passes it to the Director's view. Touches and the mouse are scaled from points to pixels and go
 * to that same view, while hardware keys go to the event dispatcher. Keyboard notices are
 * converted to design units for the text-input dispatcher, and they also maintain
 * isKeyboardShown_, which decides whether a new touch first closes a platform text field.
 */
#include "engine/platform/EngineEAGLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/TextInputDelegate.h"
#include "engine/base/TextInputDispatcher.h"
#include "engine/platform/EngineKeyCodes.h"
#include "engine/platform/GLView.h"
#include "system/foundation/OperationQueue.h"
#include "system/metal/Layer.h"
#include "system/uikit/Application.h"
#include "system/uikit/MetalDevice.h"

#if __has_include("engine/renderer/backend/metal/DeviceMTL.h")
#include "engine/renderer/backend/metal/DeviceMTL.h"
// Defined only when the Metal backend's header is present; otherwise viewWithFrame still sets up
// the layer but hands it to no backend.
#define VELMORA_HAS_METAL_BACKEND 1
#endif

namespace engine {

const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace {

// Null without a Director or before it has a view, so callers test the result and drop their
// input, or fall back to a scale of 1.
GLView* directorView() {
    Director* director = Director::getInstance();
    return director ? director->getOpenGLView() : nullptr;
}

bool onMainThread() {
    return fnd::OperationQueue::currentQueue() == fnd::OperationQueue::mainQueue();
}

}  // namespace

std::unique_ptr<EngineEAGLView> EngineEAGLView::viewWithFrame(
    uik::CGRect frame, const std::string& /*pixelFormat*/, unsigned /*depthFormat*/,
    bool /*preserveBackbuffer*/, void* /*sharegroup*/, bool /*multiSampling*/,
    unsigned /*numberOfSamples*/) {
    // The device is asked for first, so that without a GPU no view is built at all.
    mtl::Ptr<mtl::Device> device = uik::createSystemDefaultDevice();
    if (!device) return nullptr;
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<EngineEAGLView> view(new EngineEAGLView(frame));
    mtl::Layer* layer = view->metalLayer();
    layer->setDevice(device);
    layer->setPixelFormat(mtl::PixelFormat::BGRA8Unorm);
    // The layer's textures serve as render targets only; code that wants to sample or read back
    // the drawable needs this off.
    layer->setFramebufferOnly(true);
#ifdef VELMORA_HAS_METAL_BACKEND
    backend::DeviceMTL::setCAMetalLayer(layer);
#endif
    return view;
}

EngineEAGLView::EngineEAGLView(uik::CGRect frame)
    : uik::View(frame),
      textInputView_(std::make_unique<EngineInputView>(frame)),
      originalRect_(frame) {
    // Sets how many pixels make a point. The sizes, touches, mouse positions and keyboard
    // rectangles below all multiply by this factor.
    setContentScaleFactor(uik::Screen::mainScreen().scale());
}

EngineEAGLView::~EngineEAGLView() {
    // The keyboard observers capture this, so they must not outlive the view.
    uik::NotificationCenter::defaultCenter().removeObserver(this);
}

int EngineEAGLView::getWidth() const {
    // The fraction of a point is dropped before scaling: 375.5 points at scale 2 give 750, whereas
    // layoutSubviews records 751 in size_.
    return static_cast<int>(contentScaleFactor() * std::trunc(bounds().size.width));
}

int EngineEAGLView::getHeight() const {
    return static_cast<int>(contentScaleFactor() * std::trunc(bounds().size.height));
}

void EngineEAGLView::layoutSubviews() {
    Director* director = Director::getInstance();
    // Until the Director is valid nothing is recorded: size_ keeps its earlier value and no frame
    // is drawn.
    if (director == nullptr || !director->isValid()) return;
    size_ = uik::CGSize{bounds().size.width * contentScaleFactor(),
                        bounds().size.height * contentScaleFactor()};
    GLView* glview = director->getOpenGLView();
    // Only the view the Director is using may resize its frame; another instance records just its
    // own size.
    if (glview != nullptr && glview->getEAGLView() == this) {
        glview->fitFrameSize(static_cast<float>(size_.width), static_cast<float>(size_.height));
    }
    // Draws at the new size without waiting for the next refresh. Off the main thread the size is
    // still updated, but the drawing is left out.
    if (onMainThread()) director->drawScene();
}

// Maps by proportion: with bounds 100 wide starting at 0 and a surface 200 wide, x 25 becomes 50.
// It needs bounds that are not empty, since it divides by them, and a layout that has already
// filled size_.
uik::CGPoint EngineEAGLView::convertPointFromViewToSurface(uik::CGPoint point) const {
    const uik::CGRect b = bounds();
    return uik::CGPoint{size_.width * (point.x - b.origin.x) / b.size.width,
                        size_.height * (point.y - b.origin.y) / b.size.height};
}

uik::CGRect EngineEAGLView::convertRectFromViewToSurface(uik::CGRect rect) const {
    const uik::CGRect b = bounds();
    // Only the origin is shifted by the bounds' origin; width and height are lengths and are just
    // scaled.
    const uik::CGPoint origin = convertPointFromViewToSurface(rect.origin);
    return uik::CGRect{origin,
                       {rect.size.width * size_.width / b.size.width,
                        rect.size.height * size_.height / b.size.height}};
}

namespace {

// Parallel arrays in the form the view's touch handlers take: index i describes one touch in each
// of them, and only the first count entries are filled.
struct TouchArrays {
    int count = 0;
    intptr_t ids[EngineEAGLView::kMaxTouchesPerCall] = {};
    float xs[EngineEAGLView::kMaxTouchesPerCall] = {};
    float ys[EngineEAGLView::kMaxTouchesPerCall] = {};
    float forces[EngineEAGLView::kMaxTouchesPerCall] = {};
    float maxForces[EngineEAGLView::kMaxTouchesPerCall] = {};
};

// Pixels, y down; the touch's address identifies the finger.
TouchArrays collect(const uik::TouchSet& touches, const uik::View& view) {
    TouchArrays arrays;
    const double scale = view.contentScaleFactor();
    for (uik::Touch* touch : touches) {
        // The arrays are full: of 12 touches the first 10 in the set's order are passed on and the
        // other two are dropped.
        if (arrays.count == EngineEAGLView::kMaxTouchesPerCall) break;
        const uik::CGPoint location = touch->locationInView(&view);
        arrays.ids[arrays.count] = reinterpret_cast<intptr_t>(touch);
        arrays.xs[arrays.count] = static_cast<float>(location.x * scale);
        arrays.ys[arrays.count] = static_cast<float>(location.y * scale);
        arrays.forces[arrays.count] = static_cast<float>(touch->force());
        arrays.maxForces[arrays.count] = static_cast<float>(touch->maximumPossibleForce());
        ++arrays.count;
    }
    return arrays;
}

}  // namespace

namespace {

void dispatchKeys(const std::vector<uik::Press>& presses, bool pressed) {
    Director* director = Director::getInstance();
    if (director == nullptr) return;
    for (const uik::Press& press : presses) {
        const EventKeyboard::KeyCode code = keyCodeForHidUsage(press.keyCode);
        // A key with no engine counterpart sends no event; the remaining presses still go out, one
        // event for each.
        if (code == EventKeyboard::KEY_NONE) continue;
        EventKeyboard event(code, pressed);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
}

}  // namespace

void EngineEAGLView::pressesBegan(const std::vector<uik::Press>& presses) {
    dispatchKeys(presses, true);
}

void EngineEAGLView::pressesEnded(const std::vector<uik::Press>& presses) {
    dispatchKeys(presses, false);
}

void EngineEAGLView::pointerEvent(const uik::Pointer& pointer) {
    GLView* view = directorView();
    if (view == nullptr) return;
    EventMouse::MouseEventType type = EventMouse::MouseEventType::MOUSE_MOVE;
    switch (pointer.kind) {
        case uik::Pointer::Kind::Moved:
            type = EventMouse::MouseEventType::MOUSE_MOVE;
            break;
        case uik::Pointer::Kind::ButtonDown:
            type = EventMouse::MouseEventType::MOUSE_DOWN;
            break;
        case uik::Pointer::Kind::ButtonUp:
            type = EventMouse::MouseEventType::MOUSE_UP;
            break;
        case uik::Pointer::Kind::Scrolled:
            type = EventMouse::MouseEventType::MOUSE_SCROLL;
            break;
    }
    // Points to pixels, as for touches.
    const double scale = contentScaleFactor();
    // Only the position is scaled: 100 points at scale 2 arrive as 200 pixels. The scroll amounts
    // pass through as the platform gave them.
    view->handleMouseEvent(static_cast<int>(type), static_cast<float>(pointer.location.x * scale),
                           static_cast<float>(pointer.location.y * scale), pointer.button,
                           static_cast<float>(pointer.scrollX),
                           static_cast<float>(pointer.scrollY));
}

void EngineEAGLView::touchesBegan(const uik::TouchSet& touches) {
    // Comes before the dispatch, so the platform's text field has been asked to give up the
    // keyboard when the game sees the touch. The touch itself is still delivered.
    if (isKeyboardShown_) closeKeyboardOpenedByEditBox();
    TouchArrays arrays = collect(touches, *this);
    if (GLView* view = directorView()) {
        view->handleTouchesBegin(arrays.count, arrays.ids, arrays.xs, arrays.ys);
    }
}

void EngineEAGLView::touchesMoved(const uik::TouchSet& touches) {
    TouchArrays arrays = collect(touches, *this);
    if (GLView* view = directorView()) {
        // Moves are the only touch calls that carry the force values; the other three leave them
        // in the arrays.
        view->handleTouchesMove(arrays.count, arrays.ids, arrays.xs, arrays.ys, arrays.forces,
                                arrays.maxForces);
    }
}

void EngineEAGLView::touchesEnded(const uik::TouchSet& touches) {
    TouchArrays arrays = collect(touches, *this);
    if (GLView* view = directorView()) {
        view->handleTouchesEnd(arrays.count, arrays.ids, arrays.xs, arrays.ys);
    }
}

void EngineEAGLView::touchesCancelled(const uik::TouchSet& touches) {
    TouchArrays arrays = collect(touches, *this);
    if (GLView* view = directorView()) {
        view->handleTouchesCancel(arrays.count, arrays.ids, arrays.xs, arrays.ys);
    }
}

void EngineEAGLView::showKeyboard() {
    // The input view has to be in the view hierarchy before it can become first responder;
    // hideKeyboard undoes the two steps in reverse order.
    addSubview(textInputView_.get());
    textInputView_->becomeFirstResponder();
}

void EngineEAGLView::hideKeyboard() {
    textInputView_->resignFirstResponder();
    textInputView_->removeFromSuperview();
}

void EngineEAGLView::didMoveToWindow() {
    // The view can be moved between windows more than once. The flag keeps the observers to one
    // set, since a second would dispatch each notice twice; leaving a window keeps them
    // registered.
    if (observingKeyboard_ || window() == nullptr) return;
    observingKeyboard_ = true;
    uik::NotificationCenter& center = uik::NotificationCenter::defaultCenter();
    for (const char* name :
         {uik::UIKeyboardWillShowNotification, uik::UIKeyboardDidShowNotification,
          uik::UIKeyboardWillHideNotification, uik::UIKeyboardDidHideNotification}) {
        center.addObserver(this, name, [this](const uik::Notification& notification) {
            onUIKeyboardNotification(notification);
        });
    }
}

void EngineEAGLView::onUIKeyboardNotification(const uik::Notification& notification) {
    // Platform rectangles count y downwards from the top. In a frame 800 points high, a keyboard
    // 300 high at y 500 gets 800 - 500 - 300 = 0, the bottom edge; hidden at y 800 it gets -300,
    // which is -600 pixels at scale 2.
    const double height = frame().size.height;
    uik::CGRect begin = notification.keyboardFrameBegin;
    uik::CGRect end = notification.keyboardFrameEnd;

    // To the engine's upward axis, then to pixels.
    begin.origin.y = height - begin.origin.y - begin.size.height;
    end.origin.y = height - end.origin.y - end.size.height;
    const double scale = contentScaleFactor();
    for (uik::CGRect* rect : {&begin, &end}) {
        rect->origin.x *= scale;
        rect->origin.y *= scale;
        rect->size.width *= scale;
        rect->size.height *= scale;
    }

    GLView* view = directorView();
    // With no view these stay 1, so the rectangles go out in pixels instead of design units.
    float scaleX = 1.0f, scaleY = 1.0f;
    if (view != nullptr) {
        const float viewportY = view->getViewPortRect().origin.y;
        if (viewportY < 0.0f) {
            begin.origin.y += viewportY;
            begin.size.height -= viewportY;
            end.size.height -= viewportY;
        }
        scaleX = view->getScaleX();
        scaleY = view->getScaleY();
    }

    KeyboardNotificationInfo info;
    // Pixels to design units: a height of 600 pixels at scaleY 1.5 becomes 400.
    auto toDesign = [&](const uik::CGRect& rect) {
        return Rect(static_cast<float>(rect.origin.x / scaleX),
                    static_cast<float>(rect.origin.y / scaleY),
                    static_cast<float>(rect.size.width / scaleX),
                    static_cast<float>(rect.size.height / scaleY));
    };
    info.begin = toDesign(begin);
    info.end = toDesign(end);
    info.duration = static_cast<float>(notification.keyboardAnimationDuration);

    TextInputDispatcher* dispatcher = TextInputDispatcher::getInstance();
    if (notification.name == uik::UIKeyboardWillShowNotification) {
        dispatcher->dispatchKeyboardWillShow(info);
    } else if (notification.name == uik::UIKeyboardDidShowNotification) {
        // The flag changes only on the two "did" notices, so it keeps its old value while the
        // keyboard is moving, and it is set before the dispatch so that listeners see the new
        // state.
        isKeyboardShown_ = true;
        dispatcher->dispatchKeyboardDidShow(info);
    } else if (notification.name == uik::UIKeyboardWillHideNotification) {
        dispatcher->dispatchKeyboardWillHide(info);
    } else if (notification.name == uik::UIKeyboardDidHideNotification) {
        isKeyboardShown_ = false;
        dispatcher->dispatchKeyboardDidHide(info);
    }
}

void EngineEAGLView::closeKeyboardOpenedByEditBox() {
    // Text fields of the platform, not the view that holds the game's
    // keyboard.
    for (uik::View* subview : subviews()) {
        if (subview == textInputView_.get()) continue;
        if (dynamic_cast<uik::TextInput*>(subview) != nullptr && subview->isFirstResponder()) {
            subview->resignFirstResponder();
            // One responder at most holds the keyboard, so the search ends at the first match.
            break;
        }
    }
}

void EngineEAGLView::doAnimationWhenKeyboardMoveWithDuration(float /*duration*/, float distance) {
    GLView* view = directorView();
    const double scaleY = view ? view->getScaleY() : 1.0;
    uik::CGRect moved = originalRect_;
    // Design units to pixels to points: a distance of 200 at scaleY 1.5 and content scale 2 moves
    // the view up 150 points. The move starts from originalRect_, so repeated calls do not add up,
    // and a distance of zero or less puts the view back.
    moved.origin.y -= std::max(distance, 0.0f) * scaleY / contentScaleFactor();
    // The platform has no animated moves: the view goes there at once.
    setFrame(moved);
}

void EngineEAGLView::doAnimationWhenAnotherEditBeClicked() {
    if (keyboardShowNotification_) {
        // The notice goes through the notification center, so this view's own observer also
        // handles it again. Nothing happens until setKeyboardShowNotification has stored one.
        uik::NotificationCenter::defaultCenter().postNotification(*keyboardShowNotification_);
    }
}

}  // namespace engine
