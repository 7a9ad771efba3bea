#include "game/screens/MapPanZoomLayer.h"

#include <algorithm>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"

namespace {

constexpr int kMoveTag = 0x3a9;

// The range of one position coordinate that keeps [low, high] (already
// scaled) over [0, extent]; the middle when the span is smaller.
float clampAxis(float wanted, float low, float high, float extent) {
    if (high - low <= extent) return (extent - (high - low)) / 2 - low;
    return std::clamp(wanted, extent - high, -low);
}

}  // namespace

MapPanZoomLayer* MapPanZoomLayer::create() {
    return engine::initAndAutorelease(new MapPanZoomLayer(),
                                      [](MapPanZoomLayer* layer) { return layer->init(); });
}

bool MapPanZoomLayer::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2::ZERO);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        if (locked_) return false;
        stopActionByTag(kMoveTag);
        return true;
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (!locked_) setClampedPosition(getPosition() + touch->getLocation() - touch->getPreviousLocation());
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

void MapPanZoomLayer::setPanBounds(const engine::Rect& bounds) {
    panBounds_ = bounds;
    setClampedPosition(getPosition());
}

void MapPanZoomLayer::setScale(float scale) {
    engine::Node::setScale(std::clamp(scale, std::min(minScale_, maxScale_), maxScale_));
    setClampedPosition(getPosition());
}

engine::Vec2 MapPanZoomLayer::clampPosition(const engine::Vec2& position) const {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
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
    const engine::Vec2 target = clampPosition(engine::Vec2(x, y));
    if (duration <= 0) {
        engine::Node::setPosition(target);
        return;
    }
    engine::Action* move = engine::EaseOut::create(engine::MoveTo::create(duration, target), 2.0f);
    move->setTag(kMoveTag);
    runAction(move);
}
