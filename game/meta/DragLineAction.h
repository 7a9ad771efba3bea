#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/base/Vec2.h"

// The tutorial's drag hint: over its duration a line grows from `from`
// toward `to`. The line is the tutorial's own; it is hidden when the action
// stops or is destroyed. The action can be neither cloned nor reversed.
class DragLineAction : public engine::ActionInterval {
public:
    // Null when the interval cannot be initialised.
    static DragLineAction* create(float duration, float fromX, float fromY, float toX, float toY);
    ~DragLineAction() override;

    // Both null.
    DragLineAction* clone() const override;
    DragLineAction* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    DragLineAction() = default;

private:
    engine::Vec2 from_;
    engine::Vec2 to_;
};
