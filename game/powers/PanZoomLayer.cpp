/*
 * Keeps a stage's camera inside its pan bounds while it jumps, glides or zooms. Changes of bounds,
 * scale and position made here end in placeCamera, which clamps the wanted point, stores it and
 * shifts the layer the opposite way. A glide is a scheduled callback under one key, so a new move
 * or a stop can end the one in progress. The remaining methods only convert between screen, map
 * and camera coordinates.
 */
#include "game/powers/PanZoomLayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"

namespace {

// The lowest start of a window of `span` inside [lo, lo + extent]; centred
// when the window is the larger.
float clampStart(float wanted, float lo, float extent, float span) {
    // With lo -300, extent 600 and span 800 the start is -400, so the window overhangs by 100 on
    // both sides. This branch also keeps the upper limit below from falling under lo, which
    // std::clamp does not allow.
    if (extent <= span) return lo + (extent - span) * 0.5f;
    return std::clamp(wanted, lo, lo + extent - span);
}

}  // namespace

PanZoomLayer* PanZoomLayer::create() { return engine::initAndAutorelease(new PanZoomLayer()); }

void PanZoomLayer::setPanBounds(const engine::Rect& bounds) {
    panBounds_ = bounds;
    placeCamera(camera_);
}

void PanZoomLayer::setCameraPosition(bool top, bool bottom, float x, float y) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // Top wins when both flags are set; x is used in every case.
    if (top) {
        y = panBounds_.getMaxY() - screen.height;
    } else if (bottom) {
        y = panBounds_.getMinY();
    }
    placeCamera(engine::Vec2(x, y));
}

engine::Size PanZoomLayer::visibleSize() const {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // At scale 2 a 1080 by 600 window shows 540 by 300 of the layer. A scale of zero or less
    // counts as 1, which avoids dividing by zero.
    const float scale = getScale() > 0.0f ? getScale() : 1.0f;
    return engine::Size(screen.width / scale, screen.height / scale);
}

void PanZoomLayer::placeCamera(const engine::Vec2& wanted) {
    const engine::Size shown = visibleSize();
    camera_.x = clampStart(wanted.x, panBounds_.origin.x, panBounds_.size.width, shown.width);
    camera_.y = clampStart(wanted.y, panBounds_.origin.y, panBounds_.size.height, shown.height);
    // The position is in the parent's units, hence the factor: camera x 100 at scale 2 puts the
    // layer at -200.
    setPosition(-camera_.x * getScale(), -camera_.y * getScale());
}

void PanZoomLayer::setScale(float scale) {
    // If the maximum is below the minimum, the minimum wins. The scale must be set before
    // placeCamera, which reads it to size the window.
    engine::Layer::setScale(std::clamp(scale, minScale_, std::max(minScale_, maxScale_)));
    placeCamera(camera_);
}

namespace {
const char* const kMoveKey = "PanZoomLayer-move";
}  // namespace

void PanZoomLayer::moveToPosition(float x, float y, float duration) {
    // Dropped first, even for an immediate move, or the old glide would pull the camera away again
    // on its next step.
    getScheduler()->unschedule(kMoveKey, this);
    if (duration <= 0.0f) {
        placeCamera(engine::Vec2(x, y));
        return;
    }
    // An ease-out glide from where the camera stands.
    const engine::Vec2 from = camera_;
    // The target is not clamped here but at each step, so a glide aimed past the bounds reaches
    // the edge early and waits there.
    const engine::Vec2 to(x, y);
    // Shared, so that copies of the callback advance the same clock.
    auto elapsed = std::make_shared<float>(0.0f);
    schedule(
        [this, from, to, duration, elapsed](float dt) {
            *elapsed += dt;
            // Capped at 1, so the last step lands on the target however long the frame was.
            // Halfway through the time, eased is already 0.75.
            const float t = std::min(1.0f, *elapsed / duration);
            const float eased = 1.0f - (1.0f - t) * (1.0f - t);
            placeCamera(from + (to - from) * eased);
            if (t >= 1.0f) getScheduler()->unschedule(kMoveKey, this);
        },
        0.0f, kMoveKey);
}

// The camera stays where the glide had brought it. moveToPosition does not look at the flag, so
// code can still move a stopped camera.
void PanZoomLayer::stopCamera() {
    stopped = true;
    getScheduler()->unschedule(kMoveKey, this);
}

engine::Vec2 PanZoomLayer::screenPointForWorldPoint(float x, float y) const {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    const engine::Size bounds = panBounds_.size;
    // Empty bounds give no ratio, so the point comes back unchanged.
    if (bounds.width <= 0.0f || bounds.height <= 0.0f) return engine::Vec2(x, y);
    return engine::Vec2(x / bounds.width * screen.width, y / bounds.height * screen.height);
}

engine::Vec2 PanZoomLayer::cameraPositionForScreenPoint(const engine::Vec2& point) const {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    const engine::Size shown = visibleSize();
    auto axis = [](float p, float origin, float extent, float window, float span) {
        if (window <= 0.0f) return origin;
        // With origin -540, extent 2160 and span 1080, the middle of the window gives -540 + 0.5 *
        // 1080 = 0. The result is not clamped; placeCamera does that when the camera is moved.
        return origin + (p / window) * (extent - span);
    };
    return engine::Vec2(
        axis(point.x, panBounds_.origin.x, panBounds_.size.width, screen.width, shown.width),
        axis(point.y, panBounds_.origin.y, panBounds_.size.height, screen.height, shown.height));
}

engine::Vec2 PanZoomLayer::screenPointForCamera(const engine::Vec2& camera,
                                                const engine::Vec2& fallback) const {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    const engine::Size shown = visibleSize();
    const float scale = getScale();
    auto axis = [scale](float c, float origin, float extent, float window, float span,
                        float fallbackValue) {
        // Negative when the window is larger than the bounds. A centred camera then lies half the
        // travel from the origin, which still maps to the middle of the screen.
        const float travel = extent - span;
        // Less than a screen point of travel: nothing to mirror.
        if (std::fabs(travel * scale) < 1.0f) return fallbackValue;
        return window * (c - origin) / travel;
    };
    return engine::Vec2(axis(camera.x, panBounds_.origin.x, panBounds_.size.width, screen.width,
                             shown.width, fallback.x),
                        axis(camera.y, panBounds_.origin.y, panBounds_.size.height,
                             screen.height, shown.height, fallback.y));
}

engine::Rect PanZoomLayer::getVisibleWorldRect() const {
    const engine::Size shown = visibleSize();
    // Taking off the origin turns layer coordinates into map coordinates; they go negative where
    // the window overhangs the bounds.
    return engine::Rect(camera_.x - panBounds_.origin.x, camera_.y - panBounds_.origin.y,
                        shown.width, shown.height);
}
