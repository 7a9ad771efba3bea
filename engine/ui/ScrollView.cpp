/*
 * Lets a user or the program move an inner container, which holds the children, behind a clipped
 * view. Drags, jumps and each frame of an auto-scroll all end in moveContent, which keeps to the
 * scroll direction, sets the position, tells the scroll bars and may start a bounce back. How far
 * the content is past an edge is cached, so a change of position or size must mark that value
 * dirty. A drag runs from beginDrag through continueDrag to endDrag, which hands over to a bounce
 * or to inertia; update then advances that auto-scroll until it ends or is stopped.
 */
#include "engine/ui/ScrollView.h"
#include "engine/base/KeepAlive.h"

#include <cmath>
#include <new>

#include "engine/2d/TweenFunction.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/Touch.h"
#include "engine/base/Utils.h"
#include "engine/base/Vec3.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/ui/ScrollViewBar.h"

namespace engine::ui {

namespace {

// Built during static initialisation, so the type name is paired with its creator function before
// a view is asked for by name.
const ObjectFactory::TypeInfo kScrollViewType("ScrollView", &ScrollView::createForFactory);

// The bars' z order is above the container's, so they are drawn over the content.
constexpr int kInnerContainerZ = 1;
constexpr int kInnerContainerTag = 1;
constexpr int kScrollBarZ = 2;
// Below this the content counts as inside its boundaries.
constexpr float kBoundaryEpsilon = 0.0001f;
// While the content is past an edge an auto-scroll runs at this factor.
constexpr float kBrakingFactor = 0.05f;
constexpr float kBounceBackSeconds = 1.0f;
// Turns the release velocity into a distance: at 1000 points per second the content is sent 700
// points further.
constexpr float kInertiaShare = 0.7f;
// A drag keeps at most this many velocity samples.
constexpr size_t kMaxTouchSamples = 5;

// Either axis is enough. The small margin keeps float rounding, such as a leftover of 0.00005,
// from starting a bounce or ending a scroll.
bool isOutside(const Vec2& amount) {
    return std::fabs(amount.x) > kBoundaryEpsilon || std::fabs(amount.y) > kBoundaryEpsilon;
}

}  // namespace

ScrollView::ScrollView() {
    setTouchEnabled(true);
    propagateTouchEvents_ = false;
}

// The bars were added as protected children, so only the pointers are dropped here and nothing is
// deleted.
ScrollView::~ScrollView() {
    verticalScrollBar_ = nullptr;
    horizontalScrollBar_ = nullptr;
    scrollCallback_ = nullptr;
}

ScrollView* ScrollView::create() {
    return initAndAutorelease(new (std::nothrow) ScrollView());
}

Ref* ScrollView::createForFactory() {
    return create();
}

std::string ScrollView::getDescription() const {
    return "ScrollView";
}

// createRenderers must have made the inner container by the time Layout::init answers true,
// because the steps after it use the container at once.
bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    // The container is at least as large as the view, so touches it took for itself would compete
    // with the view's own drag.
    innerContainer_->setTouchEnabled(false);
    if (scrollBarEnabled_) createScrollBars();
    return true;
}

// The container is added as a protected child, which keeps it out of the public child list:
// addChild, getChildren and the removal methods below reach only what is inside it. Colour and
// opacity cascade through it, so that tinting or fading the container carries on to the children.
void ScrollView::createRenderers() {
    Layout::createRenderers();
    innerContainer_ = Layout::create();
    if (innerContainer_ == nullptr) return;
    innerContainer_->setColor(Color3B::WHITE);
    innerContainer_->setOpacity(255);
    innerContainer_->setCascadeColorEnabled(true);
    innerContainer_->setCascadeOpacityEnabled(true);
    addProtectedChild(innerContainer_, kInnerContainerZ, kInnerContainerTag);
}

// --- Children ---

void ScrollView::addChild(Node* child) {
    // Checked here as well as in the full overload, because the z order and tag are read from the
    // child before that overload runs.
    if (child == nullptr) return;
    addChild(child, child->getLocalZOrder(), child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    addChild(child, localZOrder, child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) return;
    // The child takes over the view's global z order, and is then parented to the container rather
    // than the view, so that moving the container moves it too.
    child->setGlobalZOrder(getGlobalZOrder());
    innerContainer_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == nullptr) return;
    child->setGlobalZOrder(getGlobalZOrder());
    innerContainer_->addChild(child, localZOrder, name);
}

Node* ScrollView::getChildByTag(int tag) const {
    return innerContainer_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return innerContainer_->getChildByName(name);
}

std::vector<Node*>& ScrollView::getChildren() {
    return innerContainer_->getChildren();
}

const std::vector<Node*>& ScrollView::getChildren() const {
    // In a const method the pointer is const but the Layout behind it is not; the cast picks the
    // const overload of getChildren.
    return static_cast<const Layout*>(innerContainer_)->getChildren();
}

size_t ScrollView::getChildrenCount() const {
    return innerContainer_->getChildrenCount();
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    innerContainer_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    innerContainer_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setLayoutType(Type type) {
    innerContainer_->setLayoutType(type);
}

Layout::Type ScrollView::getLayoutType() const {
    return innerContainer_->getLayoutType();
}

void ScrollView::doLayout() {
    // The inner container lays the children out when it is visited.
    doLayoutDirty_ = false;
}

// --- Life cycle ---

void ScrollView::onEnter() {
    Layout::onEnter();
    // Auto-scrolls advance only in update, so without this a bounce or a timed scroll would be
    // started and never move.
    scheduleUpdate();
}

void ScrollView::onExit() {
    Layout::onExit();
    // A scroll does not survive leaving the scene: it is ended where it stands, and listeners
    // still get the matching ended events.
    stopAllScrolling();
}

void ScrollView::update(float deltaTime) {
    // The scheduler does not own the view: a callback fired by the step (the
    // end of an auto-scroll) may remove it, and the step goes on moving it.
    KeepAlive alive(this);
    if (autoScrolling_) stepAutoScroll(deltaTime);
}

// --- Sizes and positions ---

void ScrollView::handleSizeChanged() {
    Layout::handleSizeChanged();
    const Size& view = getContentSize();
    topBoundary_ = view.height;
    rightBoundary_ = view.width;
    const Size& inner = innerContainer_->getContentSize();
    const Size size(std::max(inner.width, view.width), std::max(inner.height, view.height));
    innerContainer_->setContentSize(size);
    // Must come before the position is set: if the position happens to be unchanged,
    // setInnerContainerPosition returns early and would leave the old cached amount in use.
    markOutOfBoundaryDirty();
    setInnerContainerPosition(Vec2(0.0f, view.height - size.height));
    notifyBarsScrolled();
}

// Sizes below the view's are raised to it on each axis separately. Content that no longer touches
// the view's left or top edge is then moved back to it. With an anchor of (0, 0), a view 100 high
// and a new height of 300, y becomes 100 - 300 = -200, which puts the top edge at -200 + 300 =
// 100.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    const float width = size.width < view.width ? view.width : size.width;
    const float height = size.height < view.height ? view.height : size.height;
    innerContainer_->setContentSize(Size(width, height));
    // The boundaries moved with the size even where the position stays.
    markOutOfBoundaryDirty();
    Vec2 position = innerContainer_->getPosition();
    const Vec2& anchor = innerContainer_->getAnchorPoint();
    // Solves for the position whose left edge is 0: the anchor lies anchor.x * width to the right
    // of that edge. The y line does the same from the top, hence 1 - anchor.y.
    if (innerContainer_->getLeftBoundary() != 0.0f) position.x = anchor.x * width;
    if (innerContainer_->getTopBoundary() != view.height) {
        position.y = view.height - (1.0f - anchor.y) * height;
    }
    setInnerContainerPosition(position);
    if (verticalScrollBar_ != nullptr) verticalScrollBar_->onScrolled(Vec2());
    if (horizontalScrollBar_ != nullptr) horizontalScrollBar_->onScrolled(Vec2());
}

const Size& ScrollView::getInnerContainerSize() const {
    return innerContainer_->getContentSize();
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return innerContainer_->getPosition();
}

// The one place where the container's position is written. An unchanged position sends no events.
// With bouncing on, a BOUNCED event goes out at each move that leaves the content past an edge,
// not once per bounce, and a corner sends one for each axis; CONTAINER_MOVED follows last.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    if (position == innerContainer_->getPosition()) return;
    innerContainer_->setPosition(position);
    // The bounce check just below reads the cached amount, so it would judge the old position
    // without this.
    markOutOfBoundaryDirty();
    if (bounceEnabled_) {
        const Vec2 out = getOutOfBoundaryAmount(Vec2());
        // The amount is the correction that brings the content back, so a positive y means its top
        // has sunk below the view's top, and a negative x means its left edge has moved right of
        // the view's.
        if (out.y > 0.0f) dispatchScrollEvent(EventType::BOUNCED_TOP);
        if (out.y < 0.0f) dispatchScrollEvent(EventType::BOUNCED_BOTTOM);
        if (out.x < 0.0f) dispatchScrollEvent(EventType::BOUNCED_LEFT);
        if (out.x > 0.0f) dispatchScrollEvent(EventType::BOUNCED_RIGHT);
    }
    dispatchScrollEvent(EventType::CONTAINER_MOVED);
}

Vec2 ScrollView::getOutOfBoundaryAmount(const Vec2& extra) {
    return outOfBoundaryAgainst(extra, leftBoundary_, rightBoundary_, topBoundary_,
                                bottomBoundary_);
}

// Answers the vector that would bring the content back inside after a further move by `extra`;
// zero on an axis means no gap there. With the view's top at 100 and the content's top at 90, y is
// 100 - 90 = 10; with the bottom edge at 0 and the content's bottom at 5, y is 0 - 5 = -5. One
// test per side suffices because the content is kept at least as large as the view, so two
// opposite gaps cannot be open together.
Vec2 ScrollView::outOfBoundaryAgainst(const Vec2& extra, float leftEdge, float rightEdge,
                                      float topEdge, float bottomEdge) {
    const bool zero = extra == Vec2();
    // Only the answer for a zero `extra` is cached, and the cache does not remember the edges it
    // was worked out for. Whoever changes the edges, the size or the position has to mark it
    // dirty.
    if (zero && !outOfBoundaryAmountDirty_) return outOfBoundaryAmount_;
    Vec2 amount;
    const float left = innerContainer_->getLeftBoundary() + extra.x;
    const float right = innerContainer_->getRightBoundary() + extra.x;
    if (left > leftEdge) {
        amount.x = leftEdge - left;
    } else if (right < rightEdge) {
        amount.x = rightEdge - right;
    }
    const float top = innerContainer_->getTopBoundary() + extra.y;
    const float bottom = innerContainer_->getBottomBoundary() + extra.y;
    if (top < topEdge) {
        amount.y = topEdge - top;
    } else if (bottom > bottomEdge) {
        amount.y = bottomEdge - bottom;
    }
    if (zero) {
        outOfBoundaryAmount_ = amount;
        outOfBoundaryAmountDirty_ = false;
    }
    return amount;
}

// Drops the part of a movement that the direction does not allow; values other than the two single
// axes keep both parts.
Vec2 ScrollView::restrictToDirection(const Vec2& vector) const {
    switch (direction_) {
        case Direction::VERTICAL:
            return Vec2(0.0f, vector.y);
        case Direction::HORIZONTAL:
            return Vec2(vector.x, 0.0f);
        default:
            return vector;
    }
}

void ScrollView::notifyBarsScrolled() {
    if (verticalScrollBar_ == nullptr && horizontalScrollBar_ == nullptr) return;
    const Vec2 out = getOutOfBoundaryAmount(Vec2());
    if (verticalScrollBar_ != nullptr) verticalScrollBar_->onScrolled(out);
    if (horizontalScrollBar_ != nullptr) horizontalScrollBar_->onScrolled(out);
}

// The shared last step of drags, jumps and auto-scroll frames. The bars are told after the move,
// so they see the new amount past the edge. `mayBounceBack` is false while a finger or a running
// scroll still controls the content, since a bounce would fight with it.
void ScrollView::moveContent(const Vec2& delta, bool mayBounceBack) {
    setInnerContainerPosition(innerContainer_->getPosition() + restrictToDirection(delta));
    notifyBarsScrolled();
    if (bounceEnabled_ && mayBounceBack) startBounceBackIfOutside();
}

// --- Events ---

void ScrollView::dispatchScrollEvent(EventType event) {
    // The first callback may drop the last outside hold on the view, yet the second callback
    // member is read after it.
    KeepAlive alive(this);
    if (scrollCallback_) scrollCallback_(this, event);
    if (eventCallback_) eventCallback_(this, static_cast<int>(event));
}

// SCROLLING_BEGAN goes out once per drag, before its first SCROLLING; endDrag or stopTouchScroll
// clears the flag and sends the closing event.
void ScrollView::fireScrollingEvent() {
    if (!scrolling_) {
        scrolling_ = true;
        dispatchScrollEvent(EventType::SCROLLING_BEGAN);
    }
    dispatchScrollEvent(EventType::SCROLLING);
}

// --- Touches ---

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    const bool claimed = Layout::onTouchBegan(touch, event);
    // While a child forwards its touch through onChildTouchEvent, isInterceptTouch_ is set and the
    // drag is driven from there. Handling it here too would move the content twice for one finger
    // movement.
    if (!isInterceptTouch_ && hit_) beginDrag(touch);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!isInterceptTouch_) continueDrag(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (!isInterceptTouch_) endDrag(touch);
    // Cleared after the check above, so the end of a forwarded touch is skipped once and the next
    // touch starts with a clear flag.
    isInterceptTouch_ = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    if (!isInterceptTouch_) endDrag(touch);
    isInterceptTouch_ = false;
}

int64_t ScrollView::currentTimeMillis() const {
    return utils::getTimeInMilliseconds();
}

// Takes hold of the content: a running auto-scroll stops where it is, without an AUTO_SCROLL_ENDED
// event. Old samples are dropped so that an earlier drag cannot add to this one's velocity.
void ScrollView::beginDrag(Touch*) {
    pressed_ = true;
    autoScrolling_ = false;
    touchMovePreviousTimestamp_ = currentTimeMillis();
    touchMoveDisplacements_.clear();
    touchMoveTimeDeltas_.clear();
    if (verticalScrollBar_ != nullptr) verticalScrollBar_->onScrollTouchBegan();
    if (horizontalScrollBar_ != nullptr) horizontalScrollBar_->onScrollTouchBegan();
}

// Measures the finger's last step by projecting both touch points through the camera that was hit,
// so the step is in the view's own coordinates even if the view is scaled or turned. Answers false
// and leaves `delta` alone when there is no camera or either point misses the view.
bool ScrollView::touchDelta(Touch* touch, Vec2* delta) const {
    if (hitCamera_ == nullptr) return false;
    Vec3 current;
    Vec3 previous;
    if (!hitTest(touch->getLocation(), hitCamera_, &current)) return false;
    if (!hitTest(touch->getPreviousLocation(), hitCamera_, &previous)) return false;
    *delta = Vec2(current.x - previous.x, current.y - previous.y);
    return true;
}

void ScrollView::continueDrag(Touch* touch) {
    if (!pressed_) return;
    Vec2 delta;
    if (!touchDelta(touch, &delta)) return;
    scrollByTouchDelta(delta);
    // The finger's own step is recorded, not the halved or clamped one the content made, so the
    // release velocity reflects the finger.
    recordTouchMove(delta);
}

// Keeps the two queues in step, one time for each displacement, and drops the oldest pair once
// five are held. A step 16 ms after the previous one is stored as 0.016 seconds.
void ScrollView::recordTouchMove(const Vec2& delta) {
    while (touchMoveDisplacements_.size() >= kMaxTouchSamples) {
        touchMoveDisplacements_.pop_front();
        touchMoveTimeDeltas_.pop_front();
    }
    touchMoveDisplacements_.push_back(delta);
    const int64_t now = currentTimeMillis();
    touchMoveTimeDeltas_.push_back(static_cast<float>(now - touchMovePreviousTimestamp_) / 1000.0f);
    touchMovePreviousTimestamp_ = now;
}

// Average velocity over the kept samples, in points per second: five steps of 10 points in 16 ms
// each give 50 / 0.08 = 625. It is zero without samples, when no time has passed, which would
// divide by zero, and when the samples span the threshold or more, which means the finger was too
// slow to fling.
Vec2 ScrollView::computeTouchVelocity() const {
    float total = 0.0f;
    for (float step : touchMoveTimeDeltas_) total += step;
    if (touchMoveTimeDeltas_.empty() || total == 0.0f || total >= touchTotalTimeThreshold_) {
        return Vec2();
    }
    Vec2 sum;
    for (const Vec2& displacement : touchMoveDisplacements_) sum += displacement;
    return sum * (1.0f / total);
}

// With bouncing on, an axis already past its edge follows the finger at half speed, so a step of
// 10 moves 5. With bouncing off, the step is cut so that the content stops exactly at the edge:
// with 4 points left, a step of 10 becomes 10 - 6 = 4.
void ScrollView::scrollByTouchDelta(const Vec2& delta) {
    Vec2 move = delta;
    if (bounceEnabled_) {
        const Vec2 out = getOutOfBoundaryAmount(Vec2());
        if (out.x != 0.0f) move.x *= 0.5f;
        if (out.y != 0.0f) move.y *= 0.5f;
    } else {
        move += getOutOfBoundaryAmount(move);
    }
    // The four flags must be worked out before moveContent, as they add the step to the current
    // edges; afterwards the step would count twice. The sign test limits each flag to a step
    // heading for that edge, so a content resting at an edge does not report it again when pulled
    // away.
    const bool reachedBottom =
        move.y > 0.0f && innerContainer_->getBottomBoundary() + move.y >= bottomBoundary_;
    const bool reachedTop =
        move.y < 0.0f && innerContainer_->getTopBoundary() + move.y <= topBoundary_;
    const bool reachedRight =
        move.x < 0.0f && innerContainer_->getRightBoundary() + move.x <= rightBoundary_;
    const bool reachedLeft =
        move.x > 0.0f && innerContainer_->getLeftBoundary() + move.x >= leftBoundary_;
    moveContent(move, false);
    if (move != Vec2()) fireScrollingEvent();
    if (reachedBottom) dispatchScrollEvent(EventType::REACHED_BOTTOM);
    if (reachedTop) dispatchScrollEvent(EventType::REACHED_TOP);
    if (reachedLeft) dispatchScrollEvent(EventType::REACHED_LEFT);
    if (reachedRight) dispatchScrollEvent(EventType::REACHED_RIGHT);
}

// The last finger step only feeds the velocity; it does not move the content. Bouncing back comes
// first, and inertia starts only when no bounce was needed, since both use the same auto-scroll
// state. SCROLLING_ENDED is sent only if the drag really scrolled, and after the flag is cleared,
// so a callback sees the drag as over.
void ScrollView::endDrag(Touch* touch) {
    if (!pressed_) return;
    Vec2 delta;
    if (touchDelta(touch, &delta)) recordTouchMove(delta);
    pressed_ = false;
    if (!startBounceBackIfOutside() && inertiaScrollEnabled_) {
        const Vec2 velocity = computeTouchVelocity();
        if (velocity != Vec2()) startDeceleratingScroll(velocity * kInertiaShare, velocity);
    }
    if (verticalScrollBar_ != nullptr) verticalScrollBar_->onScrollTouchEnded();
    if (horizontalScrollBar_ != nullptr) horizontalScrollBar_->onScrollTouchEnded();
    if (scrolling_) {
        scrolling_ = false;
        dispatchScrollEvent(EventType::SCROLLING_ENDED);
    }
}

// Lets a drag that starts on a child scroll the view. The child's touches are passed on here, and
// with touch disabled they go to Layout's handling instead.
void ScrollView::onChildTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!touchEnabled_) {
        Layout::onChildTouchEvent(type, sender, touch);
        return;
    }
    if (direction_ == Direction::NONE) return;
    switch (type) {
        case TouchEventType::BEGAN:
            isInterceptTouch_ = true;
            touchBeganPosition_ = touch->getLocation();
            beginDrag(touch);
            break;
        case TouchEventType::MOVED: {
            touchMovePosition_ = touch->getLocation();
            const Vec2 moved = touchMovePosition_ - sender->getTouchBeganPosition();
            // Movement across the scroll direction is not counted, so sliding sideways on a button
            // in a vertical view does not take the touch from it.
            float dx = direction_ == Direction::VERTICAL ? 0.0f : std::fabs(moved.x);
            float dy = direction_ == Direction::HORIZONTAL ? 0.0f : std::fabs(moved.y);
            const GLView* view = Director::getInstance()->getOpenGLView();
            const float dpi = static_cast<float>(Device::getDPI());
            if (view == nullptr || dpi <= 0.0f) {
                engine::log("ScrollView: no view or screen density to measure a child's drag");
                break;
            }
            // Points times the view scale give pixels, and pixels divided by dots per inch give
            // inches, so the threshold is the same finger travel on any screen: 40 points at scale
            // 2 on 320 dpi are 80 / 320 = 0.25 inch.
            dx = dx * view->getScaleX() / dpi;
            dy = dy * view->getScaleY() / dpi;
            if (std::sqrt(dx * dx + dy * dy) > childFocusCancelOffsetInInch_) {
                // Past the threshold the touch counts as a scroll, so the child loses its pressed
                // look while the content follows the finger.
                sender->setHighlighted(false);
                continueDrag(touch);
            }
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            touchEndPosition_ = touch->getLocation();
            endDrag(touch);
            // For a child that does not swallow touches the flag stays set, so that the view's own
            // touch end skips the drag already ended here and clears the flag itself.
            if (sender->isSwallowTouches()) isInterceptTouch_ = false;
            break;
    }
}

// --- Auto-scrolling ---

void ScrollView::startAutoScroll(const Vec2& targetDelta, float seconds, bool eased) {
    autoScrolling_ = true;
    autoScrollTargetDelta_ = targetDelta;
    autoScrollAttenuate_ = eased;
    autoScrollStartPosition_ = innerContainer_->getPosition();
    autoScrollTotalTime_ = seconds;
    autoScrollAccumulatedTime_ = 0.0f;
    autoScrollBraking_ = false;
    autoScrollBrakingStartPosition_ = Vec2();
    const Vec2 out = getOutOfBoundaryAmount(Vec2());
    if (isOutside(out)) {
        autoScrollCurrentlyOutOfBoundary_ = true;
        const Vec2 after = getOutOfBoundaryAmount(targetDelta);
        // A product above zero means the target is still past the same edge, so the scroll is
        // slowed from the start. A bounce back aims exactly at the edge, which makes `after` zero,
        // and so runs at full speed.
        if (out.x * after.x > 0.0f || out.y * after.y > 0.0f) autoScrollBraking_ = true;
    }
}

void ScrollView::autoScrollToPosition(const Vec2& destination, float seconds, bool eased) {
    startAutoScroll(restrictToDirection(destination - innerContainer_->getPosition()), seconds,
                    eased);
}

// The time grows with the fourth root of the speed, so a faster fling lasts only a little longer:
// 80 points per second give the fourth root of 16, 2 seconds, and 1000 give about 3.8.
void ScrollView::startDeceleratingScroll(const Vec2& delta, const Vec2& initialVelocity) {
    const float seconds = std::sqrt(std::sqrt(initialVelocity.length() / 5.0f));
    startAutoScroll(restrictToDirection(delta), seconds, true);
}

// The amount past the edge is itself the way back, so it serves directly as the target. Answers
// true only when a bounce was started, which endDrag uses to leave out inertia.
bool ScrollView::startBounceBackIfOutside() {
    if (!bounceEnabled_) return false;
    const Vec2 out = getOutOfBoundaryAmount(Vec2());
    if (!isOutside(out)) return false;
    startAutoScroll(restrictToDirection(out), kBounceBackSeconds, true);
    return true;
}

// The gap between 1 and the next larger float.
float ScrollView::getAutoScrollEndTolerance() const {
    return 1.1920929e-07f;
}

// Advances the auto-scroll by one frame. The position is worked out anew from the start, the
// target and the elapsed share instead of being added up, so frame-rate changes and rounding do
// not pile up.
void ScrollView::stepAutoScroll(float deltaTime) {
    float factor = 1.0f;
    if (autoScrollBraking_) {
        factor = kBrakingFactor;
    } else if (!isOutside(getOutOfBoundaryAmount(Vec2()))) {
        // The flag tells a scroll that has just crossed an edge from one that began outside. Only
        // the crossing turns on braking, and braking then lasts until the next startAutoScroll.
        autoScrollCurrentlyOutOfBoundary_ = false;
    } else if (!autoScrollCurrentlyOutOfBoundary_) {
        autoScrollCurrentlyOutOfBoundary_ = true;
        autoScrollBraking_ = true;
        autoScrollBrakingStartPosition_ = innerContainer_->getPosition();
        factor = kBrakingFactor;
    }

    // When braking, time runs 20 times as fast: a frame of 0.016 seconds counts as 0.32, so an
    // overshoot ends soon.
    autoScrollAccumulatedTime_ += deltaTime / factor;
    // A zero duration would divide by zero; it counts as finished, so the first step goes straight
    // to the target.
    float t = autoScrollTotalTime_ > 0.0f
                  ? std::min(autoScrollAccumulatedTime_ / autoScrollTotalTime_, 1.0f)
                  : 1.0f;
    if (autoScrollAttenuate_) t = quintEaseOut(t);
    // Easing flattens out before the time is up: with a quintic curve, t = 0.97 is already within
    // 0.03 to the fifth power, about 0.00000002, of the end. The full target is then used, so no
    // remainder is left.
    bool reachedEnd = std::fabs(t - 1.0f) <= getAutoScrollEndTolerance();
    Vec2 position = reachedEnd ? autoScrollStartPosition_ + autoScrollTargetDelta_
                               : autoScrollStartPosition_ + autoScrollTargetDelta_ * t;
    if (bounceEnabled_) {
        // Shrinks the distance travelled since braking began to 5 percent, so a target 100 points
        // beyond that spot moves the content only 5. With a factor of 1 the expression gives the
        // position back unchanged.
        position =
            autoScrollBrakingStartPosition_ + (position - autoScrollBrakingStartPosition_) * factor;
    } else {
        // Without bouncing the content may not pass an edge, so the position is pulled back onto
        // it and the scroll ends there, even if time is left.
        const Vec2 out = getOutOfBoundaryAmount(position - innerContainer_->getPosition());
        if (isOutside(out)) {
            position += out;
            reachedEnd = true;
        }
    }
    if (reachedEnd) {
        // Cleared before moveContent, which may start a bounce and set the flag again; clearing it
        // afterwards would cancel that bounce.
        autoScrolling_ = false;
        dispatchScrollEvent(EventType::AUTO_SCROLL_ENDED);
    }
    moveContent(position - innerContainer_->getPosition(), reachedEnd);
}

// Replaces a running auto-scroll without an ended event. A destination past an edge is allowed,
// and springs back if bouncing is on.
void ScrollView::jumpToPosition(const Vec2& destination) {
    autoScrolling_ = false;
    moveContent(destination - innerContainer_->getPosition(), true);
}

// --- Stopping ---

void ScrollView::stopTouchScroll() {
    if (!scrolling_) return;
    if (verticalScrollBar_ != nullptr) verticalScrollBar_->onScrollTouchEnded();
    if (horizontalScrollBar_ != nullptr) horizontalScrollBar_->onScrollTouchEnded();
    scrolling_ = false;
    pressed_ = false;
    startBounceBackIfOutside();
    dispatchScrollEvent(EventType::SCROLLING_ENDED);
}

// Leaves the content where it is, without going on to the target. Nothing is sent when no
// auto-scroll is running.
void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    if (verticalScrollBar_ != nullptr) verticalScrollBar_->onScrollTouchEnded();
    if (horizontalScrollBar_ != nullptr) horizontalScrollBar_->onScrollTouchEnded();
    autoScrolling_ = false;
    autoScrollAttenuate_ = true;
    autoScrollTotalTime_ = 0.0f;
    autoScrollAccumulatedTime_ = 0.0f;
    dispatchScrollEvent(EventType::AUTO_SCROLL_ENDED);
}

void ScrollView::stopAllScrolling() {
    // The order matters: ending a drag can start a bounce, and the second call stops that too.
    stopTouchScroll();
    stopAutoScroll();
}

// --- Scroll-to and jump-to ---

namespace {

enum class End { BOTTOM, TOP, LEFT, RIGHT, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT };

// Where the container stands when `end` of the content meets the view's.
Vec2 endPosition(const ScrollView& view, End end) {
    const Size& size = view.getContentSize();
    const Size& inner = view.getInnerContainerSize();
    const Vec2& here = view.getInnerContainerPosition();
    // Treats the position as the container's lower-left corner. With a view 100 high and content
    // 300 high, y runs from -200, tops level, to 0, bottoms level; x runs from 0 at the left end
    // down to minX at the right end.
    const float minY = size.height - inner.height;
    const float minX = size.width - inner.width;
    switch (end) {
        case End::BOTTOM:
            return Vec2(here.x, 0.0f);
        case End::TOP:
            return Vec2(here.x, minY);
        case End::LEFT:
            return Vec2(0.0f, here.y);
        case End::RIGHT:
            return Vec2(minX, here.y);
        case End::TOP_LEFT:
            return Vec2(0.0f, minY);
        case End::TOP_RIGHT:
            return Vec2(minX, minY);
        case End::BOTTOM_LEFT:
            return Vec2();
        case End::BOTTOM_RIGHT:
            return Vec2(minX, 0.0f);
    }
    return here;
}

// 0 percent is the top (left) end, 100 percent the bottom (right) end.
Vec2 percentPosition(const ScrollView& view, const Vec2& percent, bool horizontal, bool vertical) {
    const Size& size = view.getContentSize();
    const Size& inner = view.getInnerContainerSize();
    Vec2 position = view.getInnerContainerPosition();
    const float minY = size.height - inner.height;
    if (horizontal) position.x = (inner.width - size.width) * percent.x / -100.0f;
    if (vertical) position.y = minY + minY * percent.y / -100.0f;
    return position;
}

}  // namespace

// The corner and two-axis percent methods below do nothing unless this holds, as a single-axis
// view could carry out only half of such a move.
bool ScrollView::scrollsBothWays() const {
    return direction_ == Direction::BOTH;
}

// The single-edge methods need no such check: the target keeps the other coordinate, and the part
// the direction forbids is removed before moving.
void ScrollView::scrollToBottom(float seconds, bool eased) {
    autoScrollToPosition(endPosition(*this, End::BOTTOM), seconds, eased);
}
void ScrollView::scrollToTop(float seconds, bool eased) {
    autoScrollToPosition(endPosition(*this, End::TOP), seconds, eased);
}
void ScrollView::scrollToLeft(float seconds, bool eased) {
    autoScrollToPosition(endPosition(*this, End::LEFT), seconds, eased);
}
void ScrollView::scrollToRight(float seconds, bool eased) {
    autoScrollToPosition(endPosition(*this, End::RIGHT), seconds, eased);
}
void ScrollView::scrollToTopLeft(float seconds, bool eased) {
    if (scrollsBothWays()) autoScrollToPosition(endPosition(*this, End::TOP_LEFT), seconds, eased);
}
void ScrollView::scrollToTopRight(float seconds, bool eased) {
    if (scrollsBothWays()) {
        autoScrollToPosition(endPosition(*this, End::TOP_RIGHT), seconds, eased);
    }
}
void ScrollView::scrollToBottomLeft(float seconds, bool eased) {
    if (scrollsBothWays()) {
        autoScrollToPosition(endPosition(*this, End::BOTTOM_LEFT), seconds, eased);
    }
}
void ScrollView::scrollToBottomRight(float seconds, bool eased) {
    if (scrollsBothWays()) {
        autoScrollToPosition(endPosition(*this, End::BOTTOM_RIGHT), seconds, eased);
    }
}
void ScrollView::scrollToVerticalPercent(float percent, float seconds, bool eased) {
    autoScrollToPosition(percentPosition(*this, Vec2(0.0f, percent), false, true), seconds, eased);
}
void ScrollView::scrollToHorizontalPercent(float percent, float seconds, bool eased) {
    autoScrollToPosition(percentPosition(*this, Vec2(percent, 0.0f), true, false), seconds, eased);
}
void ScrollView::scrollToPercent(const Vec2& percent, float seconds, bool eased) {
    if (scrollsBothWays()) {
        autoScrollToPosition(percentPosition(*this, percent, true, true), seconds, eased);
    }
}

void ScrollView::jumpToBottom() {
    jumpToPosition(endPosition(*this, End::BOTTOM));
}
void ScrollView::jumpToTop() {
    jumpToPosition(endPosition(*this, End::TOP));
}
void ScrollView::jumpToLeft() {
    jumpToPosition(endPosition(*this, End::LEFT));
}
void ScrollView::jumpToRight() {
    jumpToPosition(endPosition(*this, End::RIGHT));
}
void ScrollView::jumpToTopLeft() {
    if (scrollsBothWays()) jumpToPosition(endPosition(*this, End::TOP_LEFT));
}
void ScrollView::jumpToTopRight() {
    if (scrollsBothWays()) jumpToPosition(endPosition(*this, End::TOP_RIGHT));
}
void ScrollView::jumpToBottomLeft() {
    if (scrollsBothWays()) jumpToPosition(endPosition(*this, End::BOTTOM_LEFT));
}
void ScrollView::jumpToBottomRight() {
    if (scrollsBothWays()) jumpToPosition(endPosition(*this, End::BOTTOM_RIGHT));
}
void ScrollView::jumpToVerticalPercent(float percent) {
    jumpToPosition(percentPosition(*this, Vec2(0.0f, percent), false, true));
}
void ScrollView::jumpToHorizontalPercent(float percent) {
    jumpToPosition(percentPosition(*this, Vec2(percent, 0.0f), true, false));
}
void ScrollView::jumpToPercent(const Vec2& percent) {
    if (scrollsBothWays()) jumpToPosition(percentPosition(*this, percent, true, true));
}

// --- Scroll bars ---

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    if (scrollBarEnabled_) {
        removeScrollBars();
        createScrollBars();
    }
}

// Makes only the bars that are missing, so a repeated call adds none. Each test excludes just the
// opposite axis, so both bars are made for BOTH and also for NONE.
void ScrollView::createScrollBars() {
    if (direction_ != Direction::HORIZONTAL && verticalScrollBar_ == nullptr) {
        verticalScrollBar_ = ScrollViewBar::create(this, static_cast<int32_t>(Direction::VERTICAL));
        if (verticalScrollBar_ != nullptr) addProtectedChild(verticalScrollBar_, kScrollBarZ);
    }
    if (direction_ != Direction::VERTICAL && horizontalScrollBar_ == nullptr) {
        horizontalScrollBar_ =
            ScrollViewBar::create(this, static_cast<int32_t>(Direction::HORIZONTAL));
        if (horizontalScrollBar_ != nullptr) addProtectedChild(horizontalScrollBar_, kScrollBarZ);
    }
}

// The pointers are cleared along with the removal, because the scrolling methods take a non-null
// pointer to mean a live bar.
void ScrollView::removeScrollBars() {
    if (verticalScrollBar_ != nullptr) {
        removeProtectedChild(verticalScrollBar_, true);
        verticalScrollBar_ = nullptr;
    }
    if (horizontalScrollBar_ != nullptr) {
        removeProtectedChild(horizontalScrollBar_, true);
        horizontalScrollBar_ = nullptr;
    }
}

// The early return keeps existing bars and their settings when nothing changes.
void ScrollView::setScrollBarEnabled(bool enabled) {
    if (enabled == scrollBarEnabled_) return;
    if (scrollBarEnabled_) removeScrollBars();
    scrollBarEnabled_ = enabled;
    if (scrollBarEnabled_) createScrollBars();
}

// A container that lays its children out in a row or column can search them itself; with other
// layouts the view answers as a plain widget.
Widget* ScrollView::findNextFocusTarget(FocusDirection direction, Widget* current) {
    const Type type = getLayoutType();
    if (type == Type::VERTICAL || type == Type::HORIZONTAL) {
        return innerContainer_->findNextFocusTarget(direction, current);
    }
    return Widget::findNextFocusTarget(direction, current);
}

// --- Cloning ---

Widget* ScrollView::newCloneInstance() {
    return create();
}

void ScrollView::copyClonedChildren(Widget* model) {
    Layout::copyClonedChildren(model);
}

// Copies nothing when the source is not a ScrollView. Scroll state is copied along with the
// settings, so a copy made during an auto-scroll carries on from the same point with the same time
// left.
void ScrollView::copyPropertiesFrom(Widget* widget) {
    auto* model = dynamic_cast<ScrollView*>(widget);
    if (model == nullptr) return;
    Layout::copyPropertiesFrom(model);
    setDirection(model->direction_);
    setInnerContainerPosition(model->getInnerContainerPosition());
    setInnerContainerSize(model->getInnerContainerSize());
    topBoundary_ = model->topBoundary_;
    bottomBoundary_ = model->bottomBoundary_;
    leftBoundary_ = model->leftBoundary_;
    rightBoundary_ = model->rightBoundary_;
    pressed_ = model->pressed_;
    childFocusCancelOffsetInInch_ = model->childFocusCancelOffsetInInch_;
    touchMoveDisplacements_ = model->touchMoveDisplacements_;
    touchMoveTimeDeltas_ = model->touchMoveTimeDeltas_;
    touchMovePreviousTimestamp_ = model->touchMovePreviousTimestamp_;
    scrolling_ = model->scrolling_;
    autoScrolling_ = model->autoScrolling_;
    autoScrollAttenuate_ = model->autoScrollAttenuate_;
    autoScrollStartPosition_ = model->autoScrollStartPosition_;
    autoScrollTargetDelta_ = model->autoScrollTargetDelta_;
    autoScrollTotalTime_ = model->autoScrollTotalTime_;
    autoScrollAccumulatedTime_ = model->autoScrollAccumulatedTime_;
    autoScrollCurrentlyOutOfBoundary_ = model->autoScrollCurrentlyOutOfBoundary_;
    autoScrollBraking_ = model->autoScrollBraking_;
    autoScrollBrakingStartPosition_ = model->autoScrollBrakingStartPosition_;
    inertiaScrollEnabled_ = model->inertiaScrollEnabled_;
    bounceEnabled_ = model->bounceEnabled_;
    // Taken over after the position and size are set, so the events those steps send do not reach
    // the model's callbacks.
    scrollCallback_ = model->scrollCallback_;
    eventCallback_ = model->eventCallback_;

    // setDirection above has already rebuilt bars if this view had them on; this brings the on/off
    // state in line before the bars' own settings are copied.
    setScrollBarEnabled(model->scrollBarEnabled_);
    if (!scrollBarEnabled_) return;
    if (direction_ != Direction::HORIZONTAL && verticalScrollBar_ != nullptr &&
        model->verticalScrollBar_ != nullptr) {
        // Offsets are copied bar by bar, as each bar sits at a different edge of the view.
        verticalScrollBar_->setOffsetFromCorner(model->verticalScrollBar_->getOffsetFromCorner());
    }
    if (direction_ != Direction::VERTICAL && horizontalScrollBar_ != nullptr &&
        model->horizontalScrollBar_ != nullptr) {
        horizontalScrollBar_->setOffsetFromCorner(
            model->horizontalScrollBar_->getOffsetFromCorner());
    }
    // One bar supplies width, colour and hiding for both, the vertical one where the model has it,
    // so differing settings on the model's horizontal bar are not carried over.
    ScrollViewBar* source = model->verticalScrollBar_ != nullptr ? model->verticalScrollBar_
                                                                 : model->horizontalScrollBar_;
    const float width = source != nullptr ? source->getBarWidth() : 0.0f;
    const Color3B color = source != nullptr ? source->getColor() : Color3B::WHITE;
    const bool autoHide = source != nullptr && source->isAutoHideEnabled();
    const float autoHideTime = source != nullptr ? source->getAutoHideTime() : 0.0f;
    for (ScrollViewBar* bar : {verticalScrollBar_, horizontalScrollBar_}) {
        if (bar == nullptr) continue;
        bar->setBarWidth(width);
        bar->setColor(color);
        bar->setAutoHide(autoHide);
        bar->setAutoHideTime(autoHideTime);
    }
}

}  // namespace engine::ui
