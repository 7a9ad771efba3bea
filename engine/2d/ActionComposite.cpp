/*
 * Builds larger actions out of smaller ones; since the results are actions too, they can be
 * nested. Progress flows downwards: a composite's update turns its own fraction into progress for
 * its children, and starts and stops them as that fraction crosses their boundaries, while
 * RepeatForever passes on frame time instead. Children are retained at initialisation and released
 * in the destructor, and the create functions return autoreleased objects. startWithTarget has to
 * come before update, because it resets the position that update continues from.
 */
#include "engine/2d/ActionComposite.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Folds `list[0..count)` from the left with `pair`, pairing a single action
// with an ExtraAction. `pair` logs and answers null for a null half, and a
// null half carries on through the rest of the fold.
template <typename T, typename Pair>
T* foldActions(FiniteTimeAction* const* list, size_t count, Pair pair) {
    // Callers have ruled out a count of 0, so list[0] exists. The ExtraAction partner makes even a
    // lone action come back as a T.
    if (count == 1) return pair(list[0], ExtraAction::create());
    FiniteTimeAction* folded = list[0];
    T* result = nullptr;
    for (size_t i = 1; i < count; ++i) {
        result = pair(folded, list[i]);
        // The same object as `result`, held as the base type because the first element need not be
        // a T. For {a, b, c} the second turn pairs (a, b) with c.
        folded = result;
    }
    return result;
}

// Number of actions before the first null of a null-terminated list.
size_t listLength(FiniteTimeAction* const* list, size_t count) {
    size_t length = 0;
    while (length < count && list[length]) ++length;
    return length;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sequence

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    auto* sequence = new Sequence();
    if (!sequence->initWithTwoActions(first, second)) {
        delete sequence;
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::createFromList(FiniteTimeAction* const* list, size_t count) {
    const size_t length = listLength(list, count);
    if (length == 0) return nullptr;
    return foldActions<Sequence>(list, length, createWithTwoActions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    return foldActions<Sequence>(actions.data(), actions.size(), createWithTwoActions);
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        log("Sequence::initWithTwoActions error: action is nullptr!!");
        return false;
    }
    initWithDuration(first->getDuration() + second->getDuration());
    first->retain();
    second->retain();
    actions_[0] = first;
    actions_[1] = second;
    return true;
}

Sequence::~Sequence() {
    safeRelease(actions_[0]);
    safeRelease(actions_[1]);
}

Sequence* Sequence::clone() const {
    if (!actions_[0] || !actions_[1]) return nullptr;
    return create(actions_[0]->clone(), actions_[1]->clone(), nullptr);
}

Sequence* Sequence::reverse() const {
    if (!actions_[0] || !actions_[1]) return nullptr;
    // The order is swapped as well as the halves, so the last movement is undone first. If either
    // half answers null, as Action::reverse does by default, the whole result is null.
    return createWithTwoActions(actions_[1]->reverse(), actions_[0]->reverse());
}

bool Sequence::isDone() const {
    // Asked at every step of an enclosing action: the type test waits until
    // it can change the answer.
    if (!done_) return false;
    if (dynamic_cast<const ActionInstant*>(actions_[1])) return actions_[1]->isDone();
    return true;
}

void Sequence::startWithTarget(Node* target) {
    if (!target) {
        log("Sequence::startWithTarget error: target is nullptr!");
        return;
    }
    if (!actions_[0] || !actions_[1]) {
        log("Sequence::startWithTarget error: _actions[0] or _actions[1] is nullptr!");
        return;
    }
    // A sequence too short to split keeps the split it had.
    if (duration_ > FLT_EPSILON) {
        const float firstDuration = actions_[0]->getDuration();
        // With 1 second followed by 3, the split is 0.25. A first action without duration gives 0,
        // so the first update goes straight to the second action and runs the first whole on the
        // way. A second action without duration gives 1, so it waits until progress reaches 1.
        split_ = firstDuration > FLT_EPSILON ? firstDuration / duration_ : 0.0f;
    }
    ActionInterval::startWithTarget(target);
    // Forgets the previous run, so that the next update starts its child afresh.
    last_ = -1;
}

void Sequence::stop() {
    // Only the child that ran last can still be running: update stops the other one whenever it
    // changes sides.
    if (last_ != -1 && actions_[last_]) actions_[last_]->stop();
    ActionInterval::stop();
}

// Maps the sequence's progress onto one child. With a split of 0.25, time 0.125 gives the first
// action 0.5; a following time of 0.625 finishes and stops the first, then starts the second and
// gives it (0.625 - 0.25) / 0.75 = 0.5.
void Sequence::update(float time) {
    int32_t found = 0;
    float localTime = 0.0f;

    if (time < split_) {
        localTime = split_ != 0.0f ? time / split_ : 1.0f;
        if (last_ == 1) {
            // Time went back into the first action: undo the second.
            actions_[1]->update(0.0f);
            actions_[1]->stop();
        }
    } else {
        found = 1;
        // A split of 1 leaves the second action no share of the time; the test avoids dividing by
        // zero and gives it full progress.
        localTime = split_ == 1.0f ? 1.0f : (time - split_) / (1.0f - split_);
        if (last_ == -1) {
            // The first update came past the split: the first action still
            // runs, whole, before the second starts.
            actions_[0]->startWithTarget(target_);
            actions_[0]->update(1.0f);
            actions_[0]->stop();
        } else if (last_ == 0) {
            actions_[0]->update(1.0f);
            actions_[0]->stop();
        }
    }

    // An instant action that has run is not run again.
    if (found == last_ && actions_[found]->isDone()) return;

    // The second action is started only here, after the first has had its update(1), so it begins
    // from the state the first one left on the node.
    if (found != last_) actions_[found]->startWithTarget(target_);
    actions_[found]->update(localTime);
    last_ = found;
}

void Sequence::prefetchParts(unsigned depth) const {
    // The action the next update runs, unless it crosses the split.
    prefetchInnerAction(actions_[last_ == 1 ? 1 : 0], depth);
}

// ---------------------------------------------------------------------------
// Spawn

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    auto* spawn = new Spawn();
    if (!spawn->initWithTwoActions(one, two)) {
        delete spawn;
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::createFromList(FiniteTimeAction* const* list, size_t count) {
    const size_t length = listLength(list, count);
    if (length == 0) return nullptr;
    return foldActions<Spawn>(list, length, createWithTwoActions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    return foldActions<Spawn>(actions.data(), actions.size(), createWithTwoActions);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        log("Spawn::initWithTwoActions error: action is nullptr!");
        return false;
    }
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    initWithDuration(std::max(d1, d2));

    // Pads the shorter action: with durations 1 and 3, `one` becomes a sequence of itself and a
    // delay of 2. Both halves can then take the spawn's progress unchanged in update.
    if (d1 > d2) {
        two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    }

    // Retained after the padding, so the reference is to the wrapping sequence where there is one;
    // that sequence retains the original action.
    one->retain();
    two->retain();
    one_ = one;
    two_ = two;
    return true;
}

Spawn::~Spawn() {
    safeRelease(one_);
    safeRelease(two_);
}

Spawn* Spawn::clone() const {
    if (!one_ || !two_) return nullptr;
    return createWithTwoActions(one_->clone(), two_->clone());
}

Spawn* Spawn::reverse() const {
    if (!one_ || !two_) return nullptr;
    // The halves include their padding. A half made of an action and a delay of 2 reverses to the
    // delay followed by the reversed action, so what finished early now starts late, as a true
    // mirror in time.
    return createWithTwoActions(one_->reverse(), two_->reverse());
}

void Spawn::startWithTarget(Node* target) {
    if (!target) {
        log("Spawn::startWithTarget error: target is nullptr!");
        return;
    }
    if (!one_ || !two_) {
        log("Spawn::startWithTarget error: _one or _two is nullptr!");
        return;
    }
    ActionInterval::startWithTarget(target);
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void Spawn::stop() {
    if (one_) one_->stop();
    if (two_) two_->stop();
    ActionInterval::stop();
}

void Spawn::update(float time) {
    // `one_` goes first, so if both write the same property of the node, the value from `two_`
    // stands.
    if (one_) one_->update(time);
    if (two_) two_->update(time);
}

void Spawn::prefetchParts(unsigned depth) const {
    prefetchInnerAction(one_, depth);
    prefetchInnerAction(two_, depth);
}

// ---------------------------------------------------------------------------
// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, uint32_t times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat();
    repeat->initWithAction(action, times);
    repeat->autorelease();
    return repeat;
}

// Reads `action` without a null test; create has already turned null away.
bool Repeat::initWithAction(FiniteTimeAction* action, uint32_t times) {
    initWithDuration(action->getDuration() * static_cast<float>(times));
    times_ = times;
    total_ = 0;
    // Found out once here, so that update needs no type test.
    innerIsInstant_ = dynamic_cast<ActionInstant*>(action) != nullptr;
    action->retain();
    inner_ = action;
    return true;
}

Repeat::~Repeat() {
    safeRelease(inner_);
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    return create(inner_->reverse(), times_);
}

bool Repeat::isDone() const {
    // Counts finished repetitions instead of using the elapsed time. A repeat of 0 times is
    // therefore done from the start.
    return total_ == times_;
}

float Repeat::repetitionFraction() const {
    // Four repetitions of 0.5 seconds last 2, so the share is 0.25. The test avoids dividing by
    // zero for instant actions or zero repetitions.
    return duration_ > 0.0f ? inner_->getDuration() / duration_ : 0.0f;
}

void Repeat::startWithTarget(Node* target) {
    total_ = 0;
    // The progress at which the first repetition ends; update moves it on by one share per
    // repetition.
    nextSplit_ = repetitionFraction();
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float time) {
    const float fraction = repetitionFraction();
    if (time >= nextSplit_) {
        // Finish every repetition that `time` has passed. With no duration to
        // share out (fraction 0) this runs all of them at once.
        while (total_ < times_) {
            inner_->update(1.0f);
            ++total_;
            inner_->stop();
            inner_->startWithTarget(target_);
            // Multiplied out from the count instead of added to the old value, so rounding errors
            // don't build up over many repetitions.
            nextSplit_ = fraction * static_cast<float>(total_ + 1);
            if (nextSplit_ > time) break;
        }

        // Rounding can leave the last split a hair above 1.
        if (std::fabs(time - 1.0f) < FLT_EPSILON && total_ < times_) {
            inner_->update(1.0f);
            ++total_;
        }

        // An instant action already got its update(1) for the repetitions finished above; a
        // further update here would be one too many.
        if (!innerIsInstant_) {
            if (total_ == times_) {
                // The loop starts the inner action again even after the last repetition, so that
                // start is closed here.
                inner_->stop();
            } else {
                // The progress past the running repetition's start, in this
                // repeat's time, as the crossing frame hands it on.
                inner_->update(time - (nextSplit_ - fraction));
            }
        }
    } else {
        // Still inside the current repetition: with 4 times and time 0.3, 1.2 wraps to a phase of
        // 0.2.
        inner_->update(std::fmod(static_cast<float>(times_) * time, 1.0f));
    }
}

void Repeat::prefetchParts(unsigned depth) const {
    prefetchInnerAction(inner_, depth);
}

// ---------------------------------------------------------------------------
// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    if (!repeat->initWithAction(action)) {
        delete repeat;
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::initWithAction error:action is nullptr!");
        return false;
    }
    // No duration is set, because the loop has no end. getDuration stays at its default of 0, and
    // a parent that drives it through update has no effect, since only step moves the inner
    // action.
    action->retain();
    inner_ = action;
    return true;
}

RepeatForever::~RepeatForever() {
    safeRelease(inner_);
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    return create(inner_->reverse());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Lets the inner action keep its own clock and restarts it at the end of a cycle. With a duration
// of 1 and 0.9 elapsed, a step of 0.3 first gives the inner action progress 1, then restarts it
// and brings it to 0.2.
void RepeatForever::step(float dt) {
    inner_->step(dt);
    const float duration = inner_->getDuration();
    // An inner action without duration is never restarted here; it also has no cycle length for
    // fmod to divide by.
    if (!inner_->isDone() || duration <= 0.0f) return;

    // Has to be read before the restart, which sets the elapsed time back to 0.
    float overshoot = inner_->getElapsed() - duration;
    // Whole cycles missed in a long frame are skipped, not replayed: 2.5 elapsed of duration 1
    // leaves 1.5, which becomes 0.5.
    if (overshoot > duration) overshoot = std::fmod(overshoot, duration);
    inner_->startWithTarget(target_);
    // A restarted interval ignores the dt of its first step, so without this empty one the
    // overshoot would be lost.
    inner_->step(0.0f);  // the first tick: update(0)
    inner_->step(overshoot);
}

void RepeatForever::prefetchParts(unsigned depth) const {
    prefetchInnerAction(inner_, depth);
}

// ---------------------------------------------------------------------------
// TargetedAction

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    auto* targeted = new TargetedAction();
    if (!targeted->initWithTarget(target, action)) {
        delete targeted;
        return nullptr;
    }
    targeted->autorelease();
    return targeted;
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        log("TargetedAction::initWithTarget error: target or action is nullptr!");
        return false;
    }
    initWithDuration(action->getDuration());
    // Unlike an ordinary action's target, this node is retained: the action may be started on a
    // different node, and that one's lifetime says nothing about this one's.
    target->retain();
    action->retain();
    forcedTarget_ = target;
    action_ = action;
    return true;
}

TargetedAction::~TargetedAction() {
    safeRelease(forcedTarget_);
    safeRelease(action_);
}

TargetedAction* TargetedAction::clone() const {
    // The copy works on the same node; only the inner action is duplicated.
    return create(forcedTarget_, action_->clone());
}

TargetedAction* TargetedAction::reverse() const {
    return create(forcedTarget_, action_->reverse());
}

void TargetedAction::startWithTarget(Node* target) {
    // The base class records the node passed in, so getTarget answers that one while the inner
    // action changes forcedTarget_.
    ActionInterval::startWithTarget(target);
    action_->startWithTarget(forcedTarget_);
}

void TargetedAction::stop() {
    action_->stop();
}

void TargetedAction::update(float time) {
    action_->update(time);
}

void TargetedAction::prefetchParts(unsigned depth) const {
    prefetchInnerAction(action_, depth);
}

// ---------------------------------------------------------------------------
// DelayTime

DelayTime* DelayTime::create(float duration) {
    auto* delay = new DelayTime();
    delay->initWithDuration(duration);
    delay->autorelease();
    return delay;
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    // A wait is the same in both directions. Returning a real action instead of null lets
    // sequences and padded spawns that contain a delay be reversed.
    return create(duration_);
}

}  // namespace engine
