/*
 * Provides the shared behaviour of UI elements: touch handling, size and position relative to a
 * parent, looks, focus and cloning, with virtual hooks for subclasses to fill in. An accepted
 * touch fixes the camera used for its later phases, and the highlight state at release decides
 * between a click and a cancel. Size and position are kept both as absolute values and as
 * fractions of the parent, and a resize travels down through the widget children by
 * handleSizeChanged and updateSizeAndPosition. A single static pointer, shared by all widgets,
 * records which one has the focus.
 */
#include "engine/ui/Widget.h"
#include "engine/base/KeepAlive.h"

#include <cfloat>
#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventFocus.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/base/Vec3.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

Widget* Widget::focusedWidget_ = nullptr;

namespace {

// An empty parent yields 0 instead of a division by zero, so a widget of width 50 in a parent of
// width 200 gets 0.25, and in a parent of width 0 gets 0.
float fractionOf(float part, float whole) {
    return whole > 0.0f ? part / whole : 0.0f;
}

}  // namespace

Widget::Widget() = default;

Widget* Widget::create() {
    return initAndAutorelease(new Widget());
}

Widget::~Widget() {
    // Detaches and releases the listener, whose callbacks capture this object and must not outlive
    // it.
    setTouchEnabled(false);
    // The static pointer does not own the widget, so it is cleared before it can dangle.
    if (focusedWidget_ == this) focusedWidget_ = nullptr;
    for (auto& [type, parameter] : layoutParameters_) parameter->release();
    layoutParameters_.clear();
}

bool Widget::init() {
    if (!ProtectedNode::init()) return false;
    // Renderers come first: setBright and setUseRendererSize below call hooks that may use them,
    // as Text does with its label. These virtual calls belong in init because a base constructor
    // would not reach the subclass overrides.
    createRenderers();
    setBright(true);
    onFocusChanged = [this](Widget* lost, Widget* gained) { applyFocusChange(lost, gained); };
    onNextFocusedWidget = nullptr;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setUseRendererSize(true);
    return true;
}

std::string Widget::getDescription() const {
    return "Widget";
}

// --- Touch listener ---

void Widget::setTouchEnabled(bool enabled) {
    // Returning early on an unchanged state prevents a second listener from being registered and
    // makes the destructor's call harmless when touch was never enabled.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        touchListener_ = EventListenerTouchOneByOne::create();
        // The widget holds its own reference, so touchListener_ stays valid for setSwallowTouches
        // and for removal; the release in the other branch balances it.
        touchListener_->retain();
        // Each enabling starts with a new listener that swallows touches, so an earlier
        // setSwallowTouches(false) does not survive disabling and enabling again.
        touchListener_->setSwallowTouches(true);
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (EventDispatcher* dispatcher = getEventDispatcher()) {
            dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
        }
    } else {
        if (EventDispatcher* dispatcher = getEventDispatcher()) {
            dispatcher->removeEventListener(touchListener_);
        }
        if (touchListener_ != nullptr) touchListener_->release();
        touchListener_ = nullptr;
    }
}

// Has an effect only while touch is enabled, since the setting lives in the listener.
void Widget::setSwallowTouches(bool swallow) {
    if (touchListener_ != nullptr) touchListener_->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const {
    return touchListener_ != nullptr && touchListener_->isSwallowTouches();
}

void Widget::setHitAreaPadding(float width, float height) {
    hitPaddingWidth_ = width;
    hitPaddingHeight_ = height;
}

// --- Touch phases ---

bool Widget::ancestorsEnabledAndVisible() const {
    // A disabled widget anywhere above blocks the touch, even through plain nodes in between, and
    // so does any invisible ancestor, widget or not.
    if (!isVisible() || !enabled_) return false;
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget != nullptr && !widget->isEnabled()) return false;
    }
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Climbs from one clipping layout to the next and requires the point to lie inside each of them,
// so a widget scrolled out of an outer clip cannot be touched through an inner one. Along the way
// it records in affectedByClipping_ whether each visited widget has a clipping layout above it.
bool Widget::insideClippingAncestors(const Vec2& point) {
    const Camera* camera = Camera::getVisitingCamera();
    Widget* current = this;
    for (;;) {
        current->affectedByClipping_ = false;
        Layout* clipping = nullptr;
        for (Node* node = current->getParent(); node != nullptr; node = node->getParent()) {
            auto* layout = dynamic_cast<Layout*>(node);
            if (layout != nullptr && layout->isClippingEnabled()) {
                clipping = layout;
                break;
            }
        }
        if (clipping == nullptr) return true;
        current->affectedByClipping_ = true;
        // With no visiting camera, the one stored on the widget at this step of the climb is used
        // instead.
        const Camera* through = camera != nullptr ? camera : current->hitCamera_;
        if (!clipping->hitTest(point, through, nullptr)) return false;
        current = clipping;
    }
}

bool Widget::hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const {
    const Size& size = getContentSize();
    // The padding is split evenly between opposite sides: a 100x40 widget with padding 20x10 is
    // tested against a rectangle starting at (-10, -5) and measuring 120x50, in the widget's local
    // space.
    const Rect area(-hitPaddingWidth_ * 0.5f, -hitPaddingHeight_ * 0.5f,
                    size.width + hitPaddingWidth_, size.height + hitPaddingHeight_);
    return isScreenPointInRect(point, camera, getWorldToNodeTransform(), area, hitPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Cleared before the checks, so a rejected touch does not leave the result of an earlier one
    // behind.
    hit_ = false;
    if (!ancestorsEnabledAndVisible()) return false;
    touchBeganPosition_ = touch->getLocation();
    const Camera* camera = Camera::getVisitingCamera();
    if (!hitTest(touchBeganPosition_, camera, nullptr)) return false;
    if (!insideClippingAncestors(touchBeganPosition_)) return false;
    // Kept because onTouchMoved tests against this camera rather than asking for the visiting one
    // again.
    hitCamera_ = camera;
    hit_ = true;
    setHighlighted(true);
    if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMovePosition_ = touch->getLocation();
    // Dragging off the widget removes the highlight and dragging back restores it, which is what
    // onTouchEnded looks at. Clipping is checked only when the touch begins.
    setHighlighted(hitTest(touchMovePosition_, hitCamera_, nullptr));
    if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    touchEndPosition_ = touch->getLocation();
    if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after propagation, so an ancestor that clears the highlight in onChildTouchEvent turns
    // this release into a cancel; read before the reset below, which would otherwise make every
    // release a cancel.
    const bool wasHighlighted = highlighted_;
    setHighlighted(false);
    if (wasHighlighted) {
        fireReleaseEvent();
    } else {
        fireCancelEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    fireCancelEvent();
}

void Widget::fireReleaseEvent() {
    // Covers both callbacks, since the first may drop the last reference to this widget and
    // members are still read afterwards.
    KeepAlive alive(this);
    // Focus moves before the callbacks run, so they already see the new focus state.
    if (focusEnabled_ && focusedWidget_ != this) dispatchFocusChange(focusedWidget_, this);
    if (touchCallback_) touchCallback_(this, TouchEventType::ENDED);
    if (clickCallback_) clickCallback_(this);
}

void Widget::fireCancelEvent() {
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::fireTouchEvent(TouchEventType type) {
    KeepAlive alive(this);
    if (touchCallback_) touchCallback_(this, type);
}

void Widget::fireEvent(int code) {
    if (eventCallback_) eventCallback_(this, code);
}

// Passes the event to the direct parent only if that is a widget; the default onChildTouchEvent
// repeats this, so the event climbs until it meets a plain node or an override that stops it. The
// sender stays the widget first touched. The camera is lent to the parent just for the duration of
// the call.
void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    auto* parent = dynamic_cast<Widget*>(getParent());
    if (parent == nullptr) return;
    parent->hitCamera_ = hitCamera_;
    parent->onChildTouchEvent(type, sender, touch);
    parent->hitCamera_ = nullptr;
}

void Widget::onChildTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    propagateTouchEvent(type, sender, touch);
}

// --- Looks ---

void Widget::setBrightStyle(BrightStyle style) {
    // Repeated requests for the current style do nothing, which is why setBright resets
    // brightStyle_ directly and calls the hook itself.
    if (brightStyle_ == style) return;
    brightStyle_ = style;
    if (style == BrightStyle::NORMAL) {
        showNormalState();
    } else if (style == BrightStyle::HIGHLIGHT) {
        showPressedState();
    }
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    if (bright) {
        brightStyle_ = BrightStyle::NORMAL;
        showNormalState();
    } else {
        showDisabledState();
    }
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    // A widget that is not bright keeps its disabled look while touched; highlighted_ is still
    // updated, so release and cancel are told apart as usual.
    if (bright_) {
        setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        showDisabledState();
    }
}

// --- Size and position ---

Size Widget::parentContentSize() const {
    const Node* parent = getParent();
    return parent != nullptr ? parent->getContentSize() : Size();
}

void Widget::setContentSize(const Size& size) {
    const Size& current = getContentSize();
    if (std::fabs(size.width - current.width) <= FLT_EPSILON &&
        std::fabs(size.height - current.height) <= FLT_EPSILON) {
        return;
    }
    ProtectedNode::setContentSize(size);
    // Stores the requested size even when the next line replaces the actual one with the
    // renderer's size.
    customSize_ = size;
    if (useRendererSize_) ProtectedNode::setContentSize(getRendererSize());
    // Fractions are refreshed only while running; before that, onEnter derives them from the
    // parent or applies them.
    if (isRunning()) {
        const Size parent = parentContentSize();
        sizePercent_ = Vec2(fractionOf(customSize_.width, parent.width),
                            fractionOf(customSize_.height, parent.height));
    }
    handleSizeChanged();
}

void Widget::handleSizeChanged() {
    // Non-widget children are skipped, as they have no fractions to resolve.
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            widget->updateSizeAndPosition(getContentSize());
        }
    }
}

// The type decides which form is the source: absolute values refresh the fractions, while
// fractions produce new absolute values. In a 400x200 parent, size fractions (0.5, 0.25) give
// 200x50, and an absolute position (100, 50) is recorded as (0.25, 0.25).
void Widget::updateSizeAndPosition(const Size& parentSize) {
    if (sizeType_ == SizeType::ABSOLUTE) {
        setContentSize(useRendererSize_ ? getRendererSize() : customSize_);
        sizePercent_ = Vec2(fractionOf(customSize_.width, parentSize.width),
                            fractionOf(customSize_.height, parentSize.height));
    } else {
        const Size size(parentSize.width * sizePercent_.x, parentSize.height * sizePercent_.y);
        customSize_ = size;
        setContentSize(useRendererSize_ ? getRendererSize() : size);
    }
    Vec2 position = getPosition();
    if (positionType_ == PositionType::ABSOLUTE) {
        if (parentSize.width <= 0.0f || parentSize.height <= 0.0f) {
            positionPercent_ = Vec2();
        } else {
            positionPercent_ = Vec2(position.x / parentSize.width, position.y / parentSize.height);
        }
    } else {
        position =
            Vec2(parentSize.width * positionPercent_.x, parentSize.height * positionPercent_.y);
    }
    setPosition(position);
}

void Widget::setSizePercent(const Vec2& percent) {
    sizePercent_ = percent;
    Size size = customSize_;
    if (isRunning()) {
        const Size parent = parentContentSize();
        size = Size(parent.width * percent.x, parent.height * percent.y);
    }
    setContentSize(useRendererSize_ ? getRendererSize() : size);
    // Assigned after the resize because setContentSize overwrites customSize_, in renderer-size
    // mode with the renderer's size.
    customSize_ = size;
}

void Widget::setPosition(const Vec2& position) {
    setPosition(position.x, position.y);
}

void Widget::setPosition(float x, float y) {
    if (isRunning()) {
        if (auto* parent = dynamic_cast<Widget*>(getParent())) {
            const Size& size = parent->getContentSize();
            // Both sides must be positive, or the division would store infinities or NaN that
            // later resizes would spread.
            if (size.width > 0.0f && size.height > 0.0f) {
                positionPercent_ = Vec2(x / size.width, y / size.height);
            } else {
                positionPercent_ = Vec2();
            }
        }
    }
    ProtectedNode::setPosition(x, y);
}

void Widget::setUseRendererSize(bool use) {
    if (use == useRendererSize_) return;
    useRendererSize_ = use;
    if (use) {
        setContentSize(getRendererSize());
    } else {
        setContentSize(customSize_);
    }
}

void Widget::fitContentSizeTo(const Size& natural) {
    setContentSize(useRendererSize_ ? natural : customSize_);
}

void Widget::refreshRendererColors() {
    setColor(getColor());
    setOpacity(getOpacity());
}

float Widget::getLeftBoundary() const {
    return getBoundingBox().origin.x;
}
float Widget::getBottomBoundary() const {
    return getBoundingBox().origin.y;
}
float Widget::getRightBoundary() const {
    const Rect box = getBoundingBox();
    return box.origin.x + box.size.width;
}
float Widget::getTopBoundary() const {
    const Rect box = getBoundingBox();
    return box.origin.y + box.size.height;
}

// --- Flip ---

void Widget::setScaleX(float scaleX) {
    // The flip lives only in the sign of the node's scale, and getScaleX removes it again: a
    // flipped widget set to 2 stores -2 and reports 2.
    ProtectedNode::setScaleX(flippedX_ ? -scaleX : scaleX);
}
void Widget::setScaleY(float scaleY) {
    ProtectedNode::setScaleY(flippedY_ ? -scaleY : scaleY);
}
void Widget::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
    setScaleZ(scale);
}
void Widget::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
float Widget::getScaleX() const {
    const float scale = ProtectedNode::getScaleX();
    return flippedX_ ? -scale : scale;
}
float Widget::getScaleY() const {
    const float scale = ProtectedNode::getScaleY();
    return flippedY_ ? -scale : scale;
}
float Widget::getScale() const {
    // Reports the horizontal scale alone, so it stands for both axes only when they are equal.
    return getScaleX();
}

void Widget::setFlippedX(bool flippedX) {
    // Must be read under the old flag, since getScaleX uses it to undo the sign; writing it back
    // under the new flag flips the node without changing the reported scale.
    const float scale = getScaleX();
    flippedX_ = flippedX;
    setScaleX(scale);
}

void Widget::setFlippedY(bool flippedY) {
    const float scale = getScaleY();
    flippedY_ = flippedY;
    setScaleY(scale);
}

// --- Scene graph ---

void Widget::onEnter() {
    // Catches up with a parent whose size changed, or was not known, while this widget was outside
    // the running scene.
    if (getParent() != nullptr) updateSizeAndPosition(getParent()->getContentSize());
    ProtectedNode::onEnter();
}

void Widget::onExit() {
    unscheduleUpdate();
    ProtectedNode::onExit();
}

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // Renderers are fitted lazily here, so several changes between frames cost one fitting, and a
    // hidden widget postpones it until it is shown.
    fitRenderers();
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
}

// --- Layout parameters ---

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (parameter == nullptr) return;
    // Retained before the old entry is released, so setting the same object again cannot destroy
    // it in between.
    parameter->retain();
    const auto type = static_cast<int32_t>(parameter->getParameterType());
    auto found = layoutParameters_.find(type);
    if (found != layoutParameters_.end()) {
        found->second->release();
        layoutParameters_.erase(found);
    }
    layoutParameters_[type] = parameter;
    // The latest type set becomes the one returned by getLayoutParameter without arguments;
    // parameters of other types stay stored.
    layoutParameterType_ = type;
}

LayoutParameter* Widget::getLayoutParameter() const {
    auto found = layoutParameters_.find(layoutParameterType_);
    return found != layoutParameters_.end() ? found->second : nullptr;
}

LayoutParameter* Widget::getLayoutParameter(LayoutParameter::Type type) const {
    auto found = layoutParameters_.find(static_cast<int32_t>(type));
    return found != layoutParameters_.end() ? found->second : nullptr;
}

// --- Focus ---

void Widget::applyFocusChange(Widget* lost, Widget* gained) {
    // Clearing comes before setting, so the gained widget ends up focused even if both arguments
    // are the same. Repeating the call gives the same result, which matters because
    // dispatchFocusChange can invoke this handler on both widgets.
    if (lost != nullptr) lost->focused_ = false;
    if (gained != nullptr) {
        gained->focused_ = true;
        focusedWidget_ = gained;
    }
}

void Widget::dispatchFocusChange(Widget* lost, Widget* gained) {
    // A caller may name a widget that no longer has the focus; the recorded holder then takes its
    // place.
    if (lost != nullptr && !lost->isFocused()) lost = focusedWidget_;
    if (gained == lost) return;
    if (gained != nullptr && gained->onFocusChanged) gained->onFocusChanged(lost, gained);
    if (lost != nullptr && lost->onFocusChanged) lost->onFocusChanged(lost, gained);
    // The event is a local object, so listeners must not keep its pointer after the dispatch.
    EventFocus event(lost, gained);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// A widget returned by onNextFocusedWidget wins and receives the focus at once. Otherwise the
// search goes up to a parent layout, or, without one, down into `current` if that is a different
// layout. When neither applies, `current` is returned and the focus stays put.
Widget* Widget::findNextFocusTarget(FocusDirection direction, Widget* current) {
    if (onNextFocusedWidget && onNextFocusedWidget(direction) != nullptr) {
        Widget* next = onNextFocusedWidget(direction);
        dispatchFocusChange(this, next);
        return next;
    }
    if (isFocused() || dynamic_cast<Layout*>(current) != nullptr) {
        if (auto* parent = dynamic_cast<Layout*>(getParent())) {
            return parent->findNextFocusTarget(direction, current);
        }
        auto* layout = dynamic_cast<Layout*>(current);
        if (layout != nullptr && layout != this) {
            return layout->findNextFocusTarget(direction, current);
        }
    }
    return current;
}

// --- Clone ---

Widget* Widget::newCloneInstance() {
    return create();
}

Widget* Widget::clone() {
    Widget* copy = newCloneInstance();
    if (copy == nullptr) return nullptr;
    // Properties are copied before children, so the children are added to a parent that already
    // has its size.
    copy->copyWidgetProperties(this);
    copy->copyClonedChildren(this);
    return copy;
}

void Widget::copyClonedChildren(Widget* model) {
    for (Node* child : model->getChildren()) {
        // Only widget children are cloned; plain nodes among the children are left out of the
        // copy.
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* copy = widget->clone()) addChild(copy);
        }
    }
}

void Widget::copyWidgetProperties(Widget* model) {
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    // Follows setEnabled, which forces brightness to the enabled state, so that an enabled but
    // dimmed model is reproduced.
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setLocalZOrder(model->getLocalZOrder());
    setTag(model->getTag());
    setName(model->getName());
    // Assigned directly because the setter would resize the widget; the size comes from the model
    // on the next line.
    useRendererSize_ = model->useRendererSize_;
    setContentSize(model->getContentSize());
    // Restored after setContentSize, which has just overwritten it.
    customSize_ = model->customSize_;
    sizeType_ = model->sizeType_;
    sizePercent_ = model->sizePercent_;
    positionType_ = model->positionType_;
    positionPercent_ = model->positionPercent_;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    // The scales above were copied without their flip sign, and setting the flags now applies it
    // once.
    setFlippedX(model->isFlippedX());
    setFlippedY(model->isFlippedY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    touchCallback_ = model->touchCallback_;
    clickCallback_ = model->clickCallback_;
    focused_ = model->focused_;
    focusEnabled_ = model->focusEnabled_;
    propagateTouchEvents_ = model->propagateTouchEvents_;
    // Runs after the shared size fields are in place, since overrides such as Text's read
    // useRendererSize_ and resize the widget.
    copyPropertiesFrom(model);
    for (auto& [type, parameter] : model->layoutParameters_) {
        // Each parameter is cloned, so later edits to the copy's layout do not reach the model.
        setLayoutParameter(parameter->clone());
    }
}

}  // namespace engine::ui
