#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {
class Touch;
}

class GVPowerCard;

// Drags a card of the hand as a finger would: its target card gets a touch
// beginning at the start point, moving along the straight line at every
// tick and ending at the end point, through the card's own touch handlers,
// so everything a real drag does follows. Stopped early, the touch still
// ends at the end point. A target that is no card gets nothing. The action
// can be neither cloned nor reversed, so it cannot sit inside a sequence.
class DragCardAction : public engine::ActionInterval {
public:
    // Points in world coordinates. Null when the interval cannot be
    // initialised.
    static DragCardAction* create(float duration, float startX, float startY, float endX,
                                  float endY);
    ~DragCardAction() override;

    // Both null.
    DragCardAction* clone() const override;
    DragCardAction* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float time) override;

    GVPowerCard* getCard() const { return card_; }

protected:
    DragCardAction() = default;

private:
    // Moves the touch to the world point, in view coordinates as a real
    // touch would report it.
    void placeTouch(const engine::Vec2& world);

    engine::Vec2 start_;
    engine::Vec2 end_;
    engine::Vec2 delta_;
    engine::Touch* touch_ = nullptr;  // owned
    GVPowerCard* card_ = nullptr;     // the target, kept alive by the action manager
};
