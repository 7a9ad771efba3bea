/*
 * Writes an interpolated integer into a label at each update; startWithTarget() finds the label by
 * a cast, and update() does nothing if that failed.
 */
#include "game/uikit/GVActionNumberIncrement.h"

#include <new>

#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/uikit/GVUtils.h"

GVActionNumberIncrement* GVActionNumberIncrement::create(int fromValue, int toValue,
                                                         float duration) {
    return engine::initAndAutorelease(
        new (std::nothrow) GVActionNumberIncrement(fromValue, toValue),
        [duration](GVActionNumberIncrement* made) { return made->initWithDuration(duration); });
}

void GVActionNumberIncrement::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    label_ = dynamic_cast<engine::Label*>(target);
}

void GVActionNumberIncrement::update(float t) {
    if (label_ == nullptr) return;
    // The offset is truncated, not the sum: from 10 to 0 at t = 0.25 it is -2.5, cut to -2, which
    // shows 8. At t = 1 the value is exactly `to_`.
    const int32_t value = from_ + int32_t(double(to_ - from_) * double(t));
    label_->setString(GVUtils::intToString(value));
}
