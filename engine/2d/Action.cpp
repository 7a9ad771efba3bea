/*
 * Supplies the default behaviour of actions and turns frame time into progress. An interval's step
 * adds up the elapsed time and passes a fraction from 0 to 1 to the virtual update, while an
 * instant action's step goes straight to update(1). Starting an interval again resets its clock,
 * so one object can run repeatedly.
 */
#include "engine/2d/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/StringUtils.h"

namespace engine {

std::string Action::getDescription() const {
    // The missing closing bracket is part of the text callers see.
    return StringUtils::format("<Action | Tag = %d", tag_);
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void Action::prefetchParts(unsigned) const {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration;
    elapsed_ = 0.0f;
    firstTick_ = true;
    done_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0f;
    firstTick_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    // The first step ignores dt, so the action begins at progress 0: with duration 2, three steps
    // of 0.5 give 0, 0.25 and 0.5.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0f;
    } else {
        elapsed_ += dt;
    }

    float progress = elapsed_ / duration_;
    if (std::isnan(progress)) {
        progress = 1.0f;  // 0 / 0: an action of no duration is at its end
    } else {
        progress = std::max(0.0f, std::min(progress, 1.0f));
    }
    update(progress);

    // elapsed_ is left unclamped; RepeatForever reads the excess from it.
    done_ = elapsed_ >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1.0f);
}

}  // namespace engine
