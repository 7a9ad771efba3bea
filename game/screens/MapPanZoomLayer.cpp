/*
 * Moves and scales the map under the fingers or on request, keeping its pan bounds over the
 * screen. Touch handlers track each finger's last place and turn the difference into a drag or a
 * pinch; both end in setClampedPosition, as do scale and bounds changes. moveToPosition clamps its
 * target instead and does not look at the lock, which stops only touches.
 */
#include "game/screens/MapPanZoomLayer.h"

#include <algorithm>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"

namespace {

constexpr int kMoveTag = 0x3a9;

// The range of one position coordinate that keeps [low, high] (already
// scaled) over [0, extent]; the middle when the span is smaller.
float clampAxis(float wanted, float low, float high, float extent) {
    // The result puts the span's middle at the screen's middle, whatever was wanted: low -100,
    // high 700 and extent 1000 give 200, so the span covers 100 to 900.
    if (high - low <= extent) return (extent - (high - low)) / 2 - low;
    // The span is wider than the extent here, so the lower limit is below the upper one, as
    // std::clamp needs. With low 0, high 3000 and extent 1000 the range is -2000 to 0: a wanted 50
    // becomes 0.
    return std::clamp(wanted, extent - high, -low);
}

}  // namespace

MapPanZoomLayer* MapPanZoomLayer::create() {
    return engine::initAndAutorelease(new MapPanZoomLayer(),
                                      [](MapPanZoomLayer* layer) { return layer->init(); });
}

bool MapPanZoomLayer::init() {
    if (!engine::Node::init()) return false;
    // Scaling must happen about the node's origin; the clamping and pinch formulas count on a
    // point showing at position + scale × point.
    setAnchorPoint(engine::Vec2::ZERO);
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        onTouchesBegan(list);
    };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        onTouchesMoved(list);
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        onTouchesEnded(list);
    };
    // This copies the handler, so it must follow the assignment above. A cancelled finger is
    // forgotten like a lifted one.
    touches->onTouchesCancelled = touches->onTouchesEnded;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

void MapPanZoomLayer::lock() {
    locked_ = true;
    fingers_.clear();
}

void MapPanZoomLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (locked_) return;
    // A finger takes over from a running camera move, which would otherwise keep pulling the map
    // away from it.
    stopActionByTag(kMoveTag);
    for (engine::Touch* touch : touches) fingers_[touch->getID()] = touch->getLocation();
}

void MapPanZoomLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (locked_) return;
    // The two fingers that came first pinch; a finger alone drags.
    engine::Vec2 before[2];
    int held = 0;
    // The map iterates in ascending touch id and no finger is added or removed before the second
    // pass, so `before` and `after` hold the same two fingers in the same order.
    for (const auto& [id, at] : fingers_) {
        if (held < 2) before[held++] = at;
    }
    bool moved = false;
    for (engine::Touch* touch : touches) {
        auto finger = fingers_.find(touch->getID());
        // A finger that went down while locked, or was dropped by lock, is unknown here and stays
        // ignored until it touches anew.
        if (finger == fingers_.end()) continue;
        finger->second = touch->getLocation();
        moved = true;
    }
    if (!moved) return;
    engine::Vec2 after[2];
    int now = 0;
    for (const auto& [id, at] : fingers_) {
        if (now < 2) after[now++] = at;
    }
    if (held >= 2) {
        pinch(before, after);
    } else if (held == 1) {
        setClampedPosition(getPosition() + after[0] - before[0]);
    }
}

void MapPanZoomLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    for (engine::Touch* touch : touches) fingers_.erase(touch->getID());
}

void MapPanZoomLayer::pinch(const engine::Vec2 (&before)[2], const engine::Vec2 (&after)[2]) {
    const float from = before[0].distance(before[1]);
    // Fingers on the same spot give no ratio, and the division below would be by zero.
    if (from <= 0) return;
    const float oldScale = getScaleX();
    const engine::Vec2 oldMiddle = (before[0] + before[1]) * 0.5f;
    // The map point under the old midpoint. From position (0, 0) and scale 1, fingers at (100,
    // 100) and (300, 100) hold (200, 100). If the second moves to (500, 100), the scale doubles,
    // limits permitting, and the position becomes (300, 100) - (400, 200) = (-100, -100) before
    // clamping.
    const engine::Vec2 held = (oldMiddle - getPosition()) / oldScale;
    setScale(oldScale * after[0].distance(after[1]) / from);
    // The scale is read back because setScale may have limited it; using the requested one would
    // let the held point slip.
    setClampedPosition((after[0] + after[1]) * 0.5f - held * getScaleX());
}

void MapPanZoomLayer::setPanBounds(const engine::Rect& bounds) {
    panBounds_ = bounds;
    setClampedPosition(getPosition());
}

void MapPanZoomLayer::setScale(float scale) {
    // std::clamp needs ordered limits; should the minimum exceed the maximum, the maximum wins: 2
    // and 1.5 always give 1.5.
    engine::Node::setScale(std::clamp(scale, std::min(minScale_, maxScale_), maxScale_));
    setClampedPosition(getPosition());
}

void MapPanZoomLayer::setScaleX(float scale) {
    engine::Node::setScaleX(std::clamp(scale, std::min(minScale_, maxScale_), maxScale_));
    setClampedPosition(getPosition());
}

void MapPanZoomLayer::setScaleY(float scale) {
    engine::Node::setScaleY(std::clamp(scale, std::min(minScale_, maxScale_), maxScale_));
    setClampedPosition(getPosition());
}

engine::Vec2 MapPanZoomLayer::clampPosition(const engine::Vec2& position) const {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // The x scale serves both axes, so the result is exact only while they are scaled alike.
    const float s = getScaleX();
    return engine::Vec2(clampAxis(position.x, s * panBounds_.getMinX(), s * panBounds_.getMaxX(),
                                  screen.width),
                        clampAxis(position.y, s * panBounds_.getMinY(), s * panBounds_.getMaxY(),
                                  screen.height));
}

void MapPanZoomLayer::setClampedPosition(const engine::Vec2& position) {
    engine::Node::setPosition(clampPosition(position));
}

void MapPanZoomLayer::moveToPosition(float x, float y, float duration) {
    stopActionByTag(kMoveTag);
    // Clamped with the scale at the start of the move; a later scale change does not alter the
    // target.
    const engine::Vec2 target = clampPosition(engine::Vec2(x, y));
    if (duration <= 0) {
        engine::Node::setPosition(target);
        return;
    }
    engine::Action* move = engine::EaseOut::create(engine::MoveTo::create(duration, target), 2.0f);
    move->setTag(kMoveTag);
    runAction(move);
}
