/*
 * Converts between frame pixels and design units, and turns the platform's fingers and mouse into
 * engine events. updateDesignResolutionSize derives the two scales and the viewport from the
 * frame, the design size and the policy, and viewport, scissor, touch and mouse conversions all go
 * through those three values. A frame size therefore has to be known before a design resolution
 * has any effect. Touch handlers share one slot table: a begin takes a slot and creates a Touch,
 * moves update that object, and an end or cancel frees the slot before listeners run and releases
 * the Touch after them.
 */
#include "engine/platform/GLView.h"

#include <cmath>
#include <map>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Mat4.h"
#include "engine/base/Touch.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

// Holds the struct's defaults until setGLContextAttrs replaces them. Readers get a copy, so a
// later change reaches a view only when the attributes are read again.
GLContextAttrs contextAttrs;

// The fingers followed now, shared by every view: a slot per finger, the
// occupied slots as bits, and the platform's identifier of each finger.
struct TouchSlots {
    Touch* touches[GLView::kMaxTouches] = {};
    uint32_t used = 0;
    std::map<intptr_t, int> slotOfId;

    // Takes the lowest free bit, so numbers are reused as fingers lift: with slots 0, 1 and 3 in
    // use (binary 1011) the next finger gets 2. The slot is marked at once, and the caller has to
    // fill in its touch and its identifier.
    int takeFreeSlot() {
        for (int slot = 0; slot < GLView::kMaxTouches; ++slot) {
            if ((used & (1u << slot)) == 0) {
                used |= 1u << slot;
                return slot;
            }
        }
        return -1;
    }
    // Neither releases the Touch nor erases the identifier from slotOfId. The caller still holds
    // the reference and does both.
    void freeSlot(int slot) {
        used &= ~(1u << slot);
        touches[slot] = nullptr;
    }
};

// Built on first use and kept for the whole run, so a finger that began under one view can still
// be ended through another.
TouchSlots& touchSlots() {
    static TouchSlots slots;
    return slots;
}

// The event lives on the calling handler's stack, so its address is good only for the duration of
// the dispatch. Without a Director or a dispatcher the event is dropped quietly.
void dispatchTouchEvent(EventTouch& event) {
    if (Director* director = Director::getInstance()) {
        if (EventDispatcher* dispatcher = director->getEventDispatcher()) {
            dispatcher->dispatchEvent(&event);
        }
    }
}

}  // namespace

GLView::GLView() = default;

GLView::~GLView() {
    // Clears the receiver only if it is still this view. A newer view that has already registered
    // itself keeps receiving touches when an older one is destroyed.
    if (services::touchReceiver() == this) services::setTouchReceiver(nullptr);
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs;
}

void GLView::setFrameSize(float width, float height) {
    screenSize_ = Size(width, height);
    // Only the first size becomes the design size. Scales and viewport are not recomputed here;
    // that happens when setDesignResolutionSize runs.
    if (designResolutionSize_.width == 0.0f && designResolutionSize_.height == 0.0f) {
        designResolutionSize_ = screenSize_;
    }
}

void GLView::fitFrameSize(float width, float height) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    if (width == screenSize_.width && height == screenSize_.height) return;
    screenSize_ = Size(width, height);
    // With no policy chosen there is no design to preserve; the new frame size is simply used by
    // the later setDesignResolutionSize.
    if (resolutionPolicy_ == ResolutionPolicy::UNKNOWN) return;
    // The earlier policy is replaced for good, because FIXED_HEIGHT and FIXED_WIDTH would rewrite
    // a design side to suit the new frame. A 960 x 640 design in a 1920 x 1080 frame gets the
    // scale min(2, 1.6875) = 1.6875, a view 1620 pixels wide and a 150-pixel bar on each side.
    resolutionPolicy_ = ResolutionPolicy::SHOW_ALL;
    updateDesignResolutionSize();
}

Size GLView::getVisibleSize() const {
    // Only this policy lets the design overflow the frame. For 960 x 640 in 1920 x 1080 the scale
    // is 2, so 960 x 540 units are visible.
    if (resolutionPolicy_ == ResolutionPolicy::NO_BORDER) {
        return Size(screenSize_.width / scaleX_, screenSize_.height / scaleY_);
    }
    return designResolutionSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (resolutionPolicy_ == ResolutionPolicy::NO_BORDER) {
        // Half of the cropped part lies on each side: with 540 of 640 units visible, the origin is
        // at y = 50.
        return Vec2((designResolutionSize_.width - screenSize_.width / scaleX_) / 2.0f,
                    (designResolutionSize_.height - screenSize_.height / scaleY_) / 2.0f);
    }
    return Vec2(0.0f, 0.0f);
}

Rect GLView::getVisibleRect() const {
    const Vec2 origin = getVisibleOrigin();
    const Size size = getVisibleSize();
    return Rect(origin.x, origin.y, size.width, size.height);
}

Rect GLView::getSafeAreaRect() const {
    return getVisibleRect();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width == 0.0f || height == 0.0f) return;
    // Size and policy are both stored before the update, which reads them together and may then
    // change one side of the size.
    designResolutionSize_ = Size(width, height);
    resolutionPolicy_ = policy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
    if (!(screenSize_.width > 0.0f) || !(screenSize_.height > 0.0f) ||
        !(designResolutionSize_.width > 0.0f) || !(designResolutionSize_.height > 0.0f)) {
        return;
    }
    // Each axis starts with its own scale. EXACT_FIT keeps both as they are, and the other set
    // policies make them equal.
    scaleX_ = screenSize_.width / designResolutionSize_.width;
    scaleY_ = screenSize_.height / designResolutionSize_.height;

    switch (resolutionPolicy_) {
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_;
            // Rounded up so the design covers the whole frame. For 960 x 640 in 1920 x 1080 the
            // scale is 1.6875 and 1920 / 1.6875 = 1137.8 gives a width of 1138, which spills over
            // the frame by a fraction of a pixel.
            designResolutionSize_.width = std::ceil(screenSize_.width / scaleX_);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            designResolutionSize_.height = std::ceil(screenSize_.height / scaleY_);
            break;
        default:
            break;
    }

    const float viewWidth = designResolutionSize_.width * scaleX_;
    const float viewHeight = designResolutionSize_.height * scaleY_;
    // Centres the view in the frame. The origin is positive where there are bars and negative
    // where the design is cropped: a view 1280 pixels high in a 1080-pixel frame starts at -100.
    viewPortRect_ = Rect((screenSize_.width - viewWidth) / 2.0f,
                         (screenSize_.height - viewHeight) / 2.0f, viewWidth, viewHeight);

    // The Director lays the window out in design units: it follows the new
    // size, rebuilds its statistics and sets its projection again.
    if (Director* director = Director::getInstance()) {
        director->winSizeInPoints_ = getDesignResolutionSize();
        director->isStatusLabelUpdated_ = true;
        director->setProjection(director->getProjection());
    }
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    Viewport viewport;
    // Scales first and then shifts by the viewport's origin, dropping the fraction: with scale
    // 1.6875 and origin 150, x = 100 gives 318.75 and so 318. Width and height become unsigned, so
    // they must not be negative.
    viewport.x = static_cast<int32_t>(x * scaleX_ + viewPortRect_.origin.x);
    viewport.y = static_cast<int32_t>(y * scaleY_ + viewPortRect_.origin.y);
    viewport.width = static_cast<uint32_t>(w * scaleX_);
    viewport.height = static_cast<uint32_t>(h * scaleY_);
    Camera::setDefaultViewport(viewport);
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr) return;
    // Cut to whole pixels before being passed on as floats, so getScissorRect can return slightly
    // less than was set: 100 becomes pixel 318, which reads back as about 99.6.
    const auto left = static_cast<int32_t>(x * scaleX_ + viewPortRect_.origin.x);
    const auto bottom = static_cast<int32_t>(y * scaleY_ + viewPortRect_.origin.y);
    const auto width = static_cast<uint32_t>(w * scaleX_);
    const auto height = static_cast<uint32_t>(h * scaleY_);
    renderer->setScissorRect(float(left), float(bottom), float(width), float(height));
}

bool GLView::isScissorEnabled() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    return renderer != nullptr && renderer->getScissorTest();
}

Rect GLView::getScissorRect() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr) return Rect::ZERO;
    const Renderer::ScissorRect& r = renderer->getScissorRect();
    // Undoes setScissorInPoints: the viewport's origin is subtracted before dividing by the scale.
    return Rect((r.x - viewPortRect_.origin.x) / scaleX_, (r.y - viewPortRect_.origin.y) / scaleY_,
                r.width / scaleX_, r.height / scaleY_);
}

void GLView::renderScene(Scene* scene, Renderer* renderer) {
    if (scene) scene->render(renderer, Mat4::IDENTITY, nullptr);
}

Touch* GLView::getTouchInSlot(int slot) {
    // The touch is borrowed, not retained. While an end or cancel is being dispatched, the slots
    // of the lifted fingers already read as null.
    return slot >= 0 && slot < kMaxTouches ? touchSlots().touches[slot] : nullptr;
}

int GLView::getTouchCount() {
    return static_cast<int>(touchSlots().slotOfId.size());
}

void GLView::handleMouseEvent(int type, float x, float y, int button, float scrollX,
                              float scrollY) {
    Director* director = Director::getInstance();
    // Removes the viewport's offset and scale first, since convertToGL is given design units. The
    // type is cast unchecked, so it must be a MouseEventType value.
    const Vec2 inView((x - viewPortRect_.origin.x) / scaleX_, (y - viewPortRect_.origin.y) / scaleY_);
    const Vec2 point = director->convertToGL(inView);
    EventMouse event(static_cast<EventMouse::MouseEventType>(type));
    event.setCursorPosition(point.x, point.y);
    event.setMouseButton(button);
    event.setScrollData(scrollX, scrollY);
    director->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) {
    TouchSlots& slots = touchSlots();
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::BEGAN);
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        // Skipping a repeated identifier here, before a slot is taken, keeps its first slot from
        // being orphaned when the map entry is overwritten.
        if (slots.slotOfId.count(ids[i]) != 0) continue;  // already down
        const int slot = slots.takeFreeSlot();
        // The finger is not entered in the map either, so its later moves and end find nothing,
        // even if a slot has become free meanwhile.
        if (slot < 0) continue;  // every slot taken: this finger is not followed

        auto* touch = new Touch();  // the slot's reference
        slots.touches[slot] = touch;
        touch->setTouchInfo(slot, (xs[i] - viewPortRect_.origin.x) / scaleX_,
                            (ys[i] - viewPortRect_.origin.y) / scaleY_);
        slots.slotOfId[ids[i]] = slot;
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    event.setTouches(touches);
    dispatchTouchEvent(event);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesMove(num, ids, xs, ys, nullptr, nullptr);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[], float fs[],
                               float ms[]) {
    TouchSlots& slots = touchSlots();
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::MOVED);
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        // The four-argument overload passes null arrays, which count as zero force.
        const float force = fs ? fs[i] : 0.0f;
        const float maxForce = ms ? ms[i] : 0.0f;
        const auto found = slots.slotOfId.find(ids[i]);
        if (found == slots.slotOfId.end()) continue;  // never began
        Touch* touch = slots.touches[found->second];
        if (touch == nullptr) return;
        // The same Touch is updated in place throughout the gesture, so a listener that retained
        // it sees the new position.
        touch->setTouchInfo(found->second, (xs[i] - viewPortRect_.origin.x) / scaleX_,
                            (ys[i] - viewPortRect_.origin.y) / scaleY_, force, maxForce);
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    event.setTouches(touches);
    dispatchTouchEvent(event);
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::handleTouchesOfEndOrCancel(EventTouch::EventCode eventCode, int num, intptr_t ids[],
                                        float xs[], float ys[]) {
    TouchSlots& slots = touchSlots();
    EventTouch event;
    if (num == 0 || slots.slotOfId.empty()) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < num && !slots.slotOfId.empty(); ++i) {
        const auto found = slots.slotOfId.find(ids[i]);
        if (found == slots.slotOfId.end()) continue;  // never began
        const int slot = found->second;
        Touch* touch = slots.touches[slot];
        if (touch == nullptr) continue;
        // The final position is recorded before the dispatch, so listeners of the end see where
        // the finger lifted.
        touch->setTouchInfo(slot, (xs[i] - viewPortRect_.origin.x) / scaleX_,
                            (ys[i] - viewPortRect_.origin.y) / scaleY_);
        touches.push_back(touch);
        // Freed before the dispatch, so getTouchCount no longer includes this finger while
        // listeners run and a begin arriving then can reuse the slot. The local list now carries
        // the slot's reference.
        slots.freeSlot(slot);
        slots.slotOfId.erase(found);
    }
    if (touches.empty()) return;
    event.setEventCode(eventCode);
    event.setTouches(touches);
    dispatchTouchEvent(event);
    // The slots' references go; a listener that kept a touch retained it.
    for (Touch* touch : touches) touch->release();
}

}  // namespace engine
