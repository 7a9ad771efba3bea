/*
 * Drives a progress timer's percentage in a straight line between two fixed values, which are
 * given at creation and not read from the node, so each run begins at the same percentage.
 */
#include "engine/2d/ActionProgressTimer.h"

#include "engine/2d/ProgressTimer.h"
#include "engine/base/Log.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration, fromPercentage, toPercentage);
    action->autorelease();
    return action;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    ActionInterval::initWithDuration(duration);
    from_ = fromPercentage;
    to_ = toPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // This only reports the mismatch. The action still runs its course on such a node, and update
    // repeats the cast to skip the write.
    if (target != nullptr && dynamic_cast<ProgressTimer*>(target) == nullptr) {
        log("ProgressFromTo::startWithTarget error: the target is not a progress timer");
    }
}

void ProgressFromTo::update(float time) {
    // Any other node would be written through the wrong type.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        // From 80 to 20, time 0.25 gives 65.
        timer->setPercentage(from_ + (to_ - from_) * time);
    }
}

}  // namespace engine
