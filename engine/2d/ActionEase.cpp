/*
 * Plays an interval action along a curve by wrapping it in another interval action. Each `create`
 * hands a new wrapper to `wrap`, which takes over the inner action's duration, retains the action
 * and autoreleases the wrapper. On every `update` the wrapper turns its linear progress into a
 * curve value and passes that to the inner action, so the subclasses differ only in their curve
 * and in what they reverse into. Starting, stopping and prefetching are shared through
 * `ActionEase`.
 */
#include "engine/2d/ActionEase.h"

#include "engine/2d/TweenFunction.h"
#include "engine/base/Log.h"

namespace engine {

// ---------------------------------------------------------------------------
// ActionEase

template <typename T>
T* ActionEase::wrap(T* ease, ActionInterval* action) {
    // Tested before `initWithAction`, which reads the duration through the pointer. Nothing else
    // holds the new wrapper yet, so it can be deleted directly instead of released.
    if (!action) {
        delete ease;
        return nullptr;
    }
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

// The rate is stored before the base `wrap` runs, because that call deletes `ease` when `action`
// is null and the wrapper must not be touched afterwards.
template <typename T>
T* EaseRateAction::wrap(T* ease, ActionInterval* action, float rate) {
    ease->rate_ = rate;
    return ActionEase::wrap(ease, action);
}

// Sharing the duration keeps both actions in step: a 2 second action gets a 2 second wrapper,
// whose progress of 0.5 after 1 second is what the curve reshapes. The retain is balanced by the
// release in the destructor.
bool ActionEase::initWithAction(ActionInterval* action) {
    initWithDuration(action->getDuration());
    action->retain();
    inner_ = action;
    return true;
}

ActionEase::~ActionEase() {
    safeRelease(inner_);
}

// With no target or no inner action, neither part is started. Otherwise the wrapper starts first,
// then the inner action on the same node; the inner one needs its own start because it gets
// `update` calls but no `step`.
void ActionEase::startWithTarget(Node* target) {
    if (!target || !inner_) {
        log("ActionEase::startWithTarget error: target or _inner is nullptr!");
        return;
    }
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The inner action stops first, the opposite of the start order. `ActionManager` calls this when
// an action finishes, but merely releases one that is removed early, so cleanup that must always
// happen does not belong here.
void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    inner_->update(time);
}

// Reached from the walk in `ActionManager`, which asks for depth 0 four turns ahead and depth 1
// two turns ahead. It must stay free of side effects, as the action may not be due to run yet.
void ActionEase::prefetchParts(unsigned depth) const {
    prefetchInnerAction(inner_, depth);
}

// ---------------------------------------------------------------------------
// Rate curves. Each reverses into itself with the rate inverted.

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return wrap(new EaseIn(), action, rate);
}
// The inner action is cloned too, so the copy shares no running state with this one. If the inner
// clone is null, as for a plain `ActionEase`, `create` passes the null on to `wrap` and the result
// is null as well.
EaseIn* EaseIn::clone() const {
    return inner_ ? create(inner_->clone(), rate_) : nullptr;
}
// Inverting the rate turns a slow start into a fast one: rate 2 gives t^2, 0.0625 at time 0.25,
// while the reversed rate 0.5 gives 0.5 there. Reversing twice brings back rate 2.
EaseIn* EaseIn::reverse() const {
    return inner_ ? create(inner_->reverse(), 1.0f / rate_) : nullptr;
}
void EaseIn::update(float time) {
    inner_->update(easeIn(time, rate_));
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return wrap(new EaseOut(), action, rate);
}
EaseOut* EaseOut::clone() const {
    return inner_ ? create(inner_->clone(), rate_) : nullptr;
}
EaseOut* EaseOut::reverse() const {
    return inner_ ? create(inner_->reverse(), 1.0f / rate_) : nullptr;
}
// The rate acts as a root here, so rate 2 maps time 0.25 to 0.5 and the inner action runs ahead of
// the clock.
void EaseOut::update(float time) {
    inner_->update(easeOut(time, rate_));
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return wrap(new EaseInOut(), action, rate);
}
EaseInOut* EaseInOut::clone() const {
    return inner_ ? create(inner_->clone(), rate_) : nullptr;
}
EaseInOut* EaseInOut::reverse() const {
    return inner_ ? create(inner_->reverse(), 1.0f / rate_) : nullptr;
}
void EaseInOut::update(float time) {
    inner_->update(easeInOut(time, rate_));
}

// ---------------------------------------------------------------------------
// Curves without a rate. The exponential and back pairs reverse into each
// other; the others reverse into themselves.

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return wrap(new EaseExponentialIn(), action);
}
EaseExponentialIn* EaseExponentialIn::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
// The return type is the common base because the result belongs to the sibling class. Swapping the
// curve lets a gentle start become a gentle end when the motion runs backwards.
ActionEase* EaseExponentialIn::reverse() const {
    return inner_ ? EaseExponentialOut::create(inner_->reverse()) : nullptr;
}
void EaseExponentialIn::update(float time) {
    inner_->update(expoEaseIn(time));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return wrap(new EaseExponentialOut(), action);
}
EaseExponentialOut* EaseExponentialOut::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
ActionEase* EaseExponentialOut::reverse() const {
    return inner_ ? EaseExponentialIn::create(inner_->reverse()) : nullptr;
}
void EaseExponentialOut::update(float time) {
    inner_->update(expoEaseOut(time));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return wrap(new EaseBackIn(), action);
}
EaseBackIn* EaseBackIn::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
ActionEase* EaseBackIn::reverse() const {
    return inner_ ? EaseBackOut::create(inner_->reverse()) : nullptr;
}
// The curve leaves the range 0 to 1, so the inner action must cope with progress below 0, and
// above 1 for `EaseBackOut`.
void EaseBackIn::update(float time) {
    inner_->update(backEaseIn(time));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return wrap(new EaseBackOut(), action);
}
EaseBackOut* EaseBackOut::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
ActionEase* EaseBackOut::reverse() const {
    return inner_ ? EaseBackIn::create(inner_->reverse()) : nullptr;
}
void EaseBackOut::update(float time) {
    inner_->update(backEaseOut(time));
}

EaseQuadraticActionOut* EaseQuadraticActionOut::create(ActionInterval* action) {
    return wrap(new EaseQuadraticActionOut(), action);
}
EaseQuadraticActionOut* EaseQuadraticActionOut::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
// Only the inner action is reversed. The curve stays the same, so the way back also slows down
// towards its end instead of retracing the forward timing.
EaseQuadraticActionOut* EaseQuadraticActionOut::reverse() const {
    return inner_ ? create(inner_->reverse()) : nullptr;
}
void EaseQuadraticActionOut::update(float time) {
    inner_->update(quadraticOut(time));
}

EaseQuarticActionOut* EaseQuarticActionOut::create(ActionInterval* action) {
    return wrap(new EaseQuarticActionOut(), action);
}
EaseQuarticActionOut* EaseQuarticActionOut::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
EaseQuarticActionOut* EaseQuarticActionOut::reverse() const {
    return inner_ ? create(inner_->reverse()) : nullptr;
}
void EaseQuarticActionOut::update(float time) {
    inner_->update(quartEaseOut(time));
}

EaseCircleActionIn* EaseCircleActionIn::create(ActionInterval* action) {
    return wrap(new EaseCircleActionIn(), action);
}
EaseCircleActionIn* EaseCircleActionIn::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
EaseCircleActionIn* EaseCircleActionIn::reverse() const {
    return inner_ ? create(inner_->reverse()) : nullptr;
}
void EaseCircleActionIn::update(float time) {
    inner_->update(circEaseIn(time));
}

EaseCubicActionIn* EaseCubicActionIn::create(ActionInterval* action) {
    return wrap(new EaseCubicActionIn(), action);
}
EaseCubicActionIn* EaseCubicActionIn::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
EaseCubicActionIn* EaseCubicActionIn::reverse() const {
    return inner_ ? create(inner_->reverse()) : nullptr;
}
void EaseCubicActionIn::update(float time) {
    inner_->update(cubicEaseIn(time));
}

EaseCubicActionOut* EaseCubicActionOut::create(ActionInterval* action) {
    return wrap(new EaseCubicActionOut(), action);
}
EaseCubicActionOut* EaseCubicActionOut::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
EaseCubicActionOut* EaseCubicActionOut::reverse() const {
    return inner_ ? create(inner_->reverse()) : nullptr;
}
void EaseCubicActionOut::update(float time) {
    inner_->update(cubicEaseOut(time));
}

EaseCubicActionInOut* EaseCubicActionInOut::create(ActionInterval* action) {
    return wrap(new EaseCubicActionInOut(), action);
}
EaseCubicActionInOut* EaseCubicActionInOut::clone() const {
    return inner_ ? create(inner_->clone()) : nullptr;
}
EaseCubicActionInOut* EaseCubicActionInOut::reverse() const {
    return inner_ ? create(inner_->reverse()) : nullptr;
}
void EaseCubicActionInOut::update(float time) {
    inner_->update(cubicEaseInOut(time));
}

}  // namespace engine
