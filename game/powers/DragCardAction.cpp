/*
 * Plays a finger's drag on a card by feeding one touch object to the card's handlers.
 * startWithTarget makes the touch and begins it, update moves it, and stop ends it, so the card
 * sees one full began, moved, ended series for each run.
 */
#include "game/powers/DragCardAction.h"

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "game/powers/GVPowerCard.h"

DragCardAction* DragCardAction::create(float duration, float startX, float startY, float endX,
                                       float endY) {
    return engine::initAndAutorelease(new DragCardAction(), [&](DragCardAction* action) {
        action->start_ = engine::Vec2(startX, startY);
        action->end_ = engine::Vec2(endX, endY);
        return action->initWithDuration(duration);
    });
}

DragCardAction::~DragCardAction() {
    // Still null if the action never started on a card.
    if (touch_) touch_->release();
}

DragCardAction* DragCardAction::clone() const { return nullptr; }

DragCardAction* DragCardAction::reverse() const { return nullptr; }

void DragCardAction::placeTouch(const engine::Vec2& world) {
    const engine::Vec2 view = engine::Director::getInstance()->convertToUI(world);
    touch_->setTouchInfo(-1, view.x, view.y, 0.0f, 0.0f);
}

void DragCardAction::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    delta_ = end_ - start_;
    card_ = dynamic_cast<GVPowerCard*>(target);
    if (card_ == nullptr) return;
    // A restarted action drops the touch of its earlier run before it makes a new one.
    if (touch_) touch_->release();
    touch_ = new engine::Touch();
    placeTouch(start_);
    card_->ontouchBegan(touch_, nullptr);
}

void DragCardAction::update(float time) {
    if (card_ == nullptr || touch_ == nullptr) return;
    // Worked out from the start point on each tick, so rounding does not build up: at 0.25 the
    // touch is a quarter of the way along.
    placeTouch(start_ + delta_ * time);
    card_->ontouchMoved(touch_, nullptr);
}

void DragCardAction::stop() {
    if (card_ != nullptr && touch_ != nullptr) {
        placeTouch(end_);
        card_->ontouchEnded(touch_, nullptr);
        // Cleared so that a second stop cannot end the same touch twice, and a late update does
        // nothing.
        card_ = nullptr;
    }
    engine::ActionInterval::stop();
}
