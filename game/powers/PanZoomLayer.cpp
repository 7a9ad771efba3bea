#include "game/powers/PanZoomLayer.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"

namespace {

// The lowest start of a window of `span` inside [lo, lo + extent]; centred
// when the window is the larger.
float clampStart(float wanted, float lo, float extent, float span) {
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
    if (top) {
        y = panBounds_.getMaxY() - screen.height;
    } else if (bottom) {
        y = panBounds_.getMinY();
    }
    placeCamera(engine::Vec2(x, y));
}

void PanZoomLayer::placeCamera(const engine::Vec2& wanted) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    camera_.x = clampStart(wanted.x, panBounds_.origin.x, panBounds_.size.width, screen.width);
    camera_.y = clampStart(wanted.y, panBounds_.origin.y, panBounds_.size.height, screen.height);
    setPosition(-camera_.x, -camera_.y);
}
