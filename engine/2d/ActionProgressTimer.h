#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

// Moves a progress timer's percentage from one value to another over the
// action's duration. The timer clamps what it is given to 0..100.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    // From the target percentage back to the start one, over the same time.
    ProgressFromTo* reverse() const override;
    // A target that is not a progress timer is logged and left alone.
    void startWithTarget(Node* target) override;
    void update(float time) override;

    float getFromPercentage() const { return from_; }
    float getToPercentage() const { return to_; }

protected:
    ProgressFromTo() = default;
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    float to_ = 0.0f;
    float from_ = 0.0f;
};

}  // namespace engine
