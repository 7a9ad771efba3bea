#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/2d/ActionInterval.h"

namespace engine {

// Composite actions drive their children directly (startWithTarget, update,
// stop); a child's own `step` is not called, so its elapsed time and done flag
// are not kept up while it runs inside a composite. RepeatForever is the
// exception: it steps its child.

// Runs one action and then another. Longer chains are sequences of sequences.
class Sequence : public ActionInterval {
public:
    // Null when either action is null (logged).
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    // `create(a, b, c, nullptr)`: the actions up to the first null, folded from
    // the left: ((a, b), c). A single action is paired with an ExtraAction.
    // Null when the first action is null.
    template <std::convertible_to<FiniteTimeAction*>... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        FiniteTimeAction* const list[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return createFromList(list, sizeof(list) / sizeof(list[0]));
    }
    // The same fold over every element; null for an empty vector or when any
    // element is null (logged).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;
    // When the second action is instant, the sequence is done only once that
    // action has run.
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void prefetchParts(unsigned depth) const override;

protected:
    Sequence() = default;
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

private:
    static Sequence* createFromList(FiniteTimeAction* const* list, size_t count);

    FiniteTimeAction* actions_[2] = {nullptr, nullptr};
    // Fraction of the duration at which the second action takes over.
    float split_ = 0.0f;
    // Which action ran last: -1 none, 0 the first, 1 the second.
    int32_t last_ = -1;
};

// Runs two actions side by side. The shorter one is padded with a delay, so
// both last as long as the spawn.
class Spawn : public ActionInterval {
public:
    // Null when either action is null (logged).
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    // Same list rules as Sequence::create.
    template <std::convertible_to<FiniteTimeAction*>... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        FiniteTimeAction* const list[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return createFromList(list, sizeof(list) / sizeof(list[0]));
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void prefetchParts(unsigned depth) const override;

protected:
    Spawn() = default;
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

private:
    static Spawn* createFromList(FiniteTimeAction* const* list, size_t count);

    FiniteTimeAction* one_ = nullptr;
    FiniteTimeAction* two_ = nullptr;
};

// Runs an action a number of times in a row. Each repetition ends with the
// inner action's update(1), stop and a fresh start on the same target; within
// a repetition the inner action gets its own phase (0 to 1).
class Repeat : public ActionInterval {
public:
    // Null (silently) for a null action.
    static Repeat* create(FiniteTimeAction* action, uint32_t times);

    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void prefetchParts(unsigned depth) const override;

protected:
    Repeat() = default;
    bool initWithAction(FiniteTimeAction* action, uint32_t times);

private:
    // Share of the whole duration taken by one repetition; 0 when the repeat
    // has no duration to share out.
    float repetitionFraction() const;

    uint32_t times_ = 0;
    uint32_t total_ = 0;  // repetitions completed
    float nextSplit_ = 0.0f;
    bool innerIsInstant_ = false;
    FiniteTimeAction* inner_ = nullptr;
};

// Runs an interval action over and over, until it is removed. Time that runs
// past the end of one cycle is carried into the next.
class RepeatForever : public ActionInterval {
public:
    // Null for a null action (logged).
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    void prefetchParts(unsigned depth) const override;

    // The action repeated, to read its progress (an animation's frame).
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    RepeatForever() = default;
    bool initWithAction(ActionInterval* action);

private:
    ActionInterval* inner_ = nullptr;
};

// Runs an action on a fixed node instead of the node it is started on.
class TargetedAction : public ActionInterval {
public:
    // Null when the target or the action is null (logged).
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    ~TargetedAction() override;

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    void prefetchParts(unsigned depth) const override;

protected:
    TargetedAction() = default;
    bool initWithTarget(Node* target, FiniteTimeAction* action);

private:
    FiniteTimeAction* action_ = nullptr;
    Node* forcedTarget_ = nullptr;
};

// Waits. Spaces out the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}

protected:
    DelayTime() = default;
};

}  // namespace engine
