#include "engine/2d/Layer.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/StringUtils.h"

namespace engine {

namespace {

// The factory reaches the protected constructor through this subclass.
struct LayerMaker : Layer {};

}  // namespace

Layer* Layer::create() {
    return initAndAutorelease<Layer>(new (std::nothrow) LayerMaker());
}

Layer::Layer() {
    ignoreAnchorPointForPosition_ = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer() = default;

std::string Layer::getDescription() const {
    return StringUtils::format("<Layer | Tag = %d>", tag_);
}

bool Layer::init() {
    if (director_ != nullptr) setContentSize(director_->getWinSize());
    return true;
}

bool Layer::onTouchBegan(Touch*, Event*) {
    return true;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onAcceleration(Acceleration*, Event*) {}
void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

}  // namespace engine
