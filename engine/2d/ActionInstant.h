#pragma once

#include "engine/2d/Action.h"

namespace engine {

// Base of the actions that complete in their first step. Concrete instant
// actions set `done_` in their `update`.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    // Ignores the frame time and applies the end state.
    void step(float dt) override;
    void update(float time) override = 0;

protected:
    ActionInstant() = default;

    bool done_ = false;
};

}  // namespace engine
