#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"

namespace engine {
class Label;
}

// Counts a label's number from one integer to another (truncated toward
// zero on the way). Does nothing on a target that is not a label. Not
// copyable or reversible.
class GVActionNumberIncrement : public engine::ActionInterval {
public:
    static GVActionNumberIncrement* create(int fromValue, int toValue, float duration);
    ~GVActionNumberIncrement() override = default;

    GVActionNumberIncrement* clone() const override { return nullptr; }
    GVActionNumberIncrement* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    GVActionNumberIncrement(int fromValue, int toValue) : from_(fromValue), to_(toValue) {}

    int32_t from_;
    int32_t to_;
    engine::Label* label_ = nullptr;  // the target, while it is a label
};
