#pragma once

#include "engine/2d/Action.h"

namespace engine {

// Base of every timed action. `step` turns the accumulated time into a
// progress in [0, 1]; the first step after a start only starts the clock, so
// an action of duration d gets progress 0 in its first frame and exactly one
// `update(1)` at its end.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    float getElapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float time) override = 0;

protected:
    ActionInterval() = default;

    float elapsed_ = 0.0f;
    bool firstTick_ = true;
    bool done_ = false;
};

}  // namespace engine
