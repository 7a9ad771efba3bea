#include "game/hud/TowerButtonTouch.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVUtils.h"

namespace tower_button {

GVGameObject* createBody(const std::string& frame, float margin) {
    GVGameObject* body =
        GVGameObject::createWithData(engine::ValueMap{{"touch_offset", engine::Value(margin)}},
                                     engine::Vec2::ZERO);
    if (body != nullptr) body->setSpriteFrame(frame);
    return body;
}

engine::EventListenerTouchOneByOne* listen(GVGameObject* body, int hitMargin,
                                           std::function<bool()> canPress,
                                           std::function<void()> onClick) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->retain();
    listener->setSwallowTouches(true);
    // The listener is the dispatcher's, not the node's: a button that has
    // left the running scene (its menu may still be held elsewhere, by the
    // focus stack for one) takes no touch.
    auto hit = [body, hitMargin](engine::Touch* touch, engine::Event* event) {
        return body->isRunning() && body->isVisible() &&
               body->hitTest(touch, event, false, false, hitMargin, false);
    };
    // The body's scale is its rest scale (1): the press feedback returns to it.
    listener->onTouchBegan = [hit, body, canPress](engine::Touch* touch, engine::Event* event) {
        if (!hit(touch, event) || (canPress && !canPress())) return false;
        GVUtils::playPressScale(body, true, 1.0f);
        return true;
    };
    listener->onTouchMoved = [hit, body](engine::Touch* touch, engine::Event* event) {
        if (hit(touch, event)) {
            GVUtils::playPressScale(body, true, 1.0f);
        } else {
            GVUtils::playReleaseScale(body, true, 1.0f);
        }
    };
    // A cancel over the button is a click too: the window cancels a touch
    // it cannot finish, and the player's finger was on the button.
    auto ended = [hit, body, onClick](engine::Touch* touch, engine::Event* event) {
        if (!hit(touch, event)) return;
        body->stopAllActions();
        GVUtils::playBounceAnimation(body, "generic_button", 1.0f);
        if (onClick) onClick();
    };
    listener->onTouchEnded = ended;
    listener->onTouchCancelled = ended;
    listener->setEnabled(false);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener, kTouchPriority);
    return listener;
}

void release(engine::EventListenerTouchOneByOne*& listener) {
    if (listener == nullptr) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

}  // namespace tower_button
