#include "game/core/PanZoomLayer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "game/core/GVStage.h"

namespace {

constexpr int kTouchPriority = 11;
// Ahead of every other touch listener of the game.
constexpr int kEndWatcherPriority = -100;
// A finger has to leave this circle around where it went down to pan.
constexpr float kDeadZone = 30.0f;
// Steps whose directions differ by no more than this keep only the last
// step in the drag sum.
constexpr float kSteadyDirection = 30.0f;
constexpr float kDegreesPerRadian = 57.29578f;
// Longer frames are hitches: the coast waits for a regular one.
constexpr float kLongestCoastFrame = 1.0f / 55.0f;
constexpr double kCoastStop = 0.004;
constexpr double kCoastNothing = 1.1920929e-7;
// After this long a gesture is a drag, not a tap on the map.
constexpr double kTapTime = 0.15;

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

engine::Vec2 glPoint(const engine::Vec2& inView) {
    return engine::Director::getInstance()->convertToGL(inView);
}

double secondsSince(const timeval& start) {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_usec - start.tv_usec) * 1e-6;
}

float directionDegrees(const engine::Vec2& step) {
    return std::atan2(step.y, step.x) * kDegreesPerRadian;
}

}  // namespace

PanZoomLayer* PanZoomLayer::create() { return engine::initAndAutorelease(new PanZoomLayer()); }

PanZoomLayer::~PanZoomLayer() { releaseTouches(); }

bool PanZoomLayer::init() {
    const engine::Size window = windowSize();
    if (!initWithColor(engine::Color4B(255, 0, 0, 0), window.width, window.height)) return false;
    setAnchorPoint(engine::Vec2::ZERO);
    coastSpeed_ = 0.0;
    maxScale_ = 8.0f;
    minScale_ = 0.1f;
    locked_ = false;
    return true;
}

void PanZoomLayer::onEnter() {
    engine::LayerColor::onEnter();
    scheduleUpdate();
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    using std::placeholders::_1;
    using std::placeholders::_2;
    listener->onTouchesBegan = std::bind(&PanZoomLayer::onTouchesBegan, this, _1, _2);
    listener->onTouchesMoved = std::bind(&PanZoomLayer::onTouchesMoved, this, _1, _2);
    listener->onTouchesEnded = std::bind(&PanZoomLayer::onTouchesEnded, this, _1, _2);
    listener->onTouchesCancelled = std::bind(&PanZoomLayer::onTouchesCancelled, this, _1, _2);
    getEventDispatcher()->addEventListenerWithFixedPriority(listener, kTouchPriority);
    touchListener_ = listener;
    // Mends a held finger whose end never came: a tower or the map that takes a tap stops its
    // end event before this layer's turn, and the next finger then pinched against it.
    auto* watcher = engine::EventListenerTouchOneByOne::create();
    watcher->setSwallowTouches(false);
    watcher->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    watcher->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { heldTouches_.erase(touch); };
    watcher->onTouchCancelled = watcher->onTouchEnded;
    getEventDispatcher()->addEventListenerWithFixedPriority(watcher, kEndWatcherPriority);
    endWatcher_ = watcher;
}

void PanZoomLayer::onExit() {
    unscheduleUpdate();
    getScheduler()->unscheduleAllForTarget(this);
    if (touchListener_ != nullptr) {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    if (endWatcher_ != nullptr) {
        getEventDispatcher()->removeEventListener(endWatcher_);
        endWatcher_ = nullptr;
    }
    engine::LayerColor::onExit();
    releaseTouches();
}

// ---- Scale and position ----

void PanZoomLayer::applyScale(float scale) {
    engine::Node::setScale(std::clamp(scale, minScale_, std::max(minScale_, maxScale_)));
    setPositionInBounds(getPositionX(), getPositionY());
}

void PanZoomLayer::setScale(float scale) { applyScale(scale); }
void PanZoomLayer::setScaleX(float scale) { applyScale(scale); }
void PanZoomLayer::setScaleY(float scale) { applyScale(scale); }

void PanZoomLayer::setPosition3D(const engine::Vec3& position) {
    setPositionZ(position.z);
    setPositionInBounds(position.x, position.y);
}

void PanZoomLayer::positionRange(engine::Vec2& low, engine::Vec2& high) const {
    // The layer shows its points q with x + s q in [0, W]: the bounds cover
    // the window while x stays within [W - s maxX, -s minX] (likewise y).
    // Fault mended: the range [s minX + W, s maxX] keeps the mirrored bounds
    // in view, so off-centre bounds would show bare margins past the world.
    const float s = getScale();
    const engine::Size size = getContentSize();
    low = engine::Vec2(size.width - panBounds_.getMaxX() * s, size.height - panBounds_.getMaxY() * s);
    high = engine::Vec2(-panBounds_.getMinX() * s, -panBounds_.getMinY() * s);
}

void PanZoomLayer::setPositionInBounds(float x, float y) {
    engine::Node::setPosition(x, y);
    if (panBounds_.equals(engine::Rect::ZERO)) return;
    engine::Vec2 low;
    engine::Vec2 high;
    positionRange(low, high);
    // Bounds narrower than the view: horizontally the right-hand limit wins,
    // vertically the lower one.
    float placedX = x;
    if (x < low.x) placedX = low.x;
    if (x > high.x) placedX = high.x;
    float placedY = y;
    if (y > high.y) placedY = high.y;
    if (y < low.y) placedY = low.y;
    engine::Node::setPosition(placedX, placedY);
}

void PanZoomLayer::setCameraPosition(bool showTop, bool showBottom, float x, float y) {
    if (panBounds_.equals(engine::Rect::ZERO)) return;
    engine::Vec2 low;
    engine::Vec2 high;
    positionRange(low, high);
    const float middle = (low.y + high.y) * 0.5f;
    const float placedY = showTop ? low.y : showBottom ? high.y : y + middle;
    setPositionInBounds(x, placedY);
}

engine::Vec2 PanZoomLayer::getCameraPosition() const {
    if (panBounds_.equals(engine::Rect::ZERO)) return engine::Vec2::ZERO;
    engine::Vec2 low;
    engine::Vec2 high;
    positionRange(low, high);
    return engine::Vec2(getPositionX(), getPositionY() - (low.y + high.y) * 0.5f);
}

engine::Rect PanZoomLayer::getVisibleRect() const {
    const float s = getScale();
    const engine::Size window = windowSize();
    return engine::Rect((s * window.width / 2 - getPositionX()) / s,
                        (s * window.height / 2 - getPositionY()) / s, window.width / s,
                        window.height / s);
}

// ---- Owner's controls ----

void PanZoomLayer::lock() {
    locked_ = true;
    releaseTouches();
}

void PanZoomLayer::forgetTouchWithId(int id) {
    auto held = std::find_if(heldTouches_.begin(), heldTouches_.end(),
                             [id](const engine::Touch* touch) { return touch->getID() == id; });
    if (held == heldTouches_.end()) return;
    heldTouches_.eraseAt(static_cast<size_t>(held - heldTouches_.begin()));
}

void PanZoomLayer::releaseTouches() {
    heldTouches_.clear();
}

void PanZoomLayer::moveToPosition(float x, float y, float duration) {
    if (duration == 0.0f) {
        setPositionInBounds(x, y);
        return;
    }
    stopAllActions();
    runAction(engine::EaseInOut::create(engine::MoveTo::create(duration, engine::Vec2(x, y)), 2.0f));
}

void PanZoomLayer::moveByOffset(float dx, float dy, float duration) {
    moveToPosition(getPositionX() + dx, getPositionY() + dy, duration);
}

void PanZoomLayer::zoomTo(bool stopFirst, float scale, float duration) {
    if (stopFirst) stopAllActions();
    runAction(engine::EaseInOut::create(engine::ScaleTo::create(duration, scale), 2.0f));
}

// ---- Cursor mapping ----

engine::Vec2 PanZoomLayer::getPositionForCursor(const engine::Vec2& cursor) const {
    const float s = getScale();
    const engine::Size window = windowSize();
    const engine::Size bounds = panBounds_.size;
    auto axis = [s](float p, float w, float b) { return p - (p / w) * b * s + b * s / 2; };
    return engine::Vec2(axis(cursor.x, window.width, bounds.width),
                        axis(cursor.y, window.height, bounds.height));
}

engine::Vec2 PanZoomLayer::getCursorForPosition(const engine::Vec2& position,
                                                const engine::Vec2& fallback) const {
    const float s = getScale();
    const engine::Size window = windowSize();
    const engine::Size bounds = panBounds_.size;
    auto axis = [s](float p, float w, float b, float otherwise) {
        const float travel = w - b * s;
        // Less than a point of travel: nothing to mirror.
        if (std::fabs(travel) < 1.0f) return otherwise;
        return w * (p - b * s / 2) / travel;
    };
    return engine::Vec2(axis(position.x, window.width, bounds.width, fallback.x),
                        axis(position.y, window.height, bounds.height, fallback.y));
}

engine::Vec2 PanZoomLayer::mapBoundsToWindow(float x, float y) const {
    const engine::Size window = windowSize();
    const engine::Size bounds = panBounds_.size;
    if (bounds.width == 0.0f || bounds.height == 0.0f) return engine::Vec2(x, y);
    return engine::Vec2(x / bounds.width * window.width, y / bounds.height * window.height);
}

// ---- Touches ----

void PanZoomLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (locked_) return;
    for (engine::Touch* touch : touches) {
        if (heldTouches_.contains(touch)) continue;
        // A tap that the map played ends there, unseen here: a finger that
        // comes down under the same id has lifted since and is let go.
        forgetTouchWithId(touch->getID());
        heldTouches_.push_back(touch);
    }
    dragSum_ = engine::Vec2::ZERO;
    coastSpeed_ = 0.0;
    gettimeofday(&gestureStart_, nullptr);
}

void PanZoomLayer::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {
    if (locked_) return;
    if (heldTouches_.size() == 1) {
        panOneFinger(heldTouches_.front());
    } else if (heldTouches_.size() >= 2) {
        pinch(heldTouches_[0], heldTouches_[1]);
    }
    suppressMapTapAfterLongGesture();
}

void PanZoomLayer::panOneFinger(const engine::Touch* touch) {
    const engine::Vec2 current = glPoint(touch->getLocationInView());
    const engine::Vec2 previous = glPoint(touch->getPreviousLocationInView());
    const engine::Vec2 start = glPoint(touch->getStartLocationInView());
    if (current.distance(start) < kDeadZone) return;
    const engine::Vec2 step = current - previous;
    setPositionInBounds(getPositionX() + step.x, getPositionY() + step.y);
    if (std::fabs(directionDegrees(lastStep_) - directionDegrees(step)) <= kSteadyDirection) {
        dragSum_ = engine::Vec2::ZERO;
    }
    lastStep_ = step;
    const engine::Size size = getContentSize();
    dragSum_ += engine::Vec2(step.x / size.width, step.y / size.height);
    coastSpeed_ += 4.0 * dragSum_.length();
}

void PanZoomLayer::pinch(const engine::Touch* first, const engine::Touch* second) {
    const engine::Vec2 p0 = glPoint(first->getLocationInView());
    const engine::Vec2 p1 = glPoint(second->getLocationInView());
    const engine::Vec2 q0 = glPoint(first->getPreviousLocationInView());
    const engine::Vec2 q1 = glPoint(second->getPreviousLocationInView());
    const engine::Vec2 mid = (p0 + p1) * 0.5f;
    const engine::Vec2 previousMid = (q0 + q1) * 0.5f;
    const float previousSpread = q0.distance(q1);
    // Fingers that were on one point give no ratio: that step only pans.
    if (previousSpread > 0.0f) {
        const float before = getScale();
        setScale(before * p0.distance(p1) / previousSpread);
        const float after = getScale();
        if (after != before) {
            const engine::Vec2 anchor = convertToNodeSpaceAR(mid);
            const engine::Vec2 shift = anchor * (after - before);
            setPositionInBounds(getPositionX() - shift.x, getPositionY() - shift.y);
        }
    }
    if (mid != previousMid) {
        const engine::Vec2 move = mid - previousMid;
        setPositionInBounds(getPositionX() + move.x, getPositionY() + move.y);
    }
}

void PanZoomLayer::suppressMapTapAfterLongGesture() const {
    if (secondsSince(gestureStart_) <= kTapTime) return;
    // Only a stage has a background that takes taps; the campaign map has not.
    if (GVStage* scene = GVStage::current()) scene->ignoreNextMapTouchEnd();
}

void PanZoomLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (locked_) return;
    for (engine::Touch* touch : touches) {
        heldTouches_.erase(touch);
    }
}

void PanZoomLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches,
                                      engine::Event* event) {
    onTouchesEnded(touches, event);
}

// ---- Coasting ----

void PanZoomLayer::update(float dt) {
    // Fault mended: skipped on long frames, the brake left a map held still
    // on a slow device flying off when let go; each frame brakes, a long one
    // as much as a regular one.
    if (heldTouches_.size() == 1) {
        coastSpeed_ *= static_cast<double>(std::min(dt, kLongestCoastFrame)) * 40.0 * 0.95;
    }
    if (dt > kLongestCoastFrame) return;
    engine::LayerColor::update(dt);
    if (heldTouches_.empty()) {
        const double speed = std::fabs(coastSpeed_);
        if (speed < kCoastNothing) return;
        if (speed < kCoastStop) {
            coastSpeed_ = 0.0;
            return;
        }
        const double k = std::min(static_cast<double>(dt) * 60.0, 0.99);
        coastSpeed_ = k * (speed - k * speed * 0.025);
        const engine::Size size = getContentSize();
        const float factor = static_cast<float>(2.5 * coastSpeed_);
        setPositionInBounds(getPositionX() + dragSum_.x * size.width * factor,
                            getPositionY() + dragSum_.y * size.height * factor);
    }
}
