#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

// Wraps an interval action and reshapes its progress: the wrapper's own
// elapsed time drives a curve, and the inner action is updated with the curve's
// value instead of the linear one. The inner action's `step` is never called.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    // The plain wrapper has no curve to copy or mirror.
    ActionEase* clone() const override { return nullptr; }
    ActionEase* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void stop() override;
    // Hands the progress on unchanged.
    void update(float time) override;
    void prefetchParts(unsigned depth) const override;

    virtual ActionInterval* getInnerAction() const { return inner_; }

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);

    // Finishes a new wrapper around `action`; null (and `ease` deleted) when
    // there is no action.
    template <typename T>
    static T* wrap(T* ease, ActionInterval* action);

    ActionInterval* inner_ = nullptr;
};

// An easing whose curve takes a rate (an exponent).
class EaseRateAction : public ActionEase {
protected:
    EaseRateAction() = default;

    template <typename T>
    static T* wrap(T* ease, ActionInterval* action, float rate);

    float rate_ = 0.0f;
};

// t^rate. Reverses into an EaseIn of 1/rate around the reversed action.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    EaseIn* reverse() const override;
    void update(float time) override;
};

// t^(1/rate). Reverses into an EaseOut of 1/rate.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;
    void update(float time) override;
};

// EaseIn over the first half, its mirror over the second. Reverses into an
// EaseInOut of 1/rate.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
    void update(float time) override;
};

// Exponential start; 0.999 rather than 1 at the end.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;  // an EaseExponentialOut
    void update(float time) override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;  // an EaseExponentialIn
    void update(float time) override;
};

// Pulls back below 0 before heading for 1.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;  // an EaseBackOut
    void update(float time) override;
};

// Overshoots 1 before settling on it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;  // an EaseBackIn
    void update(float time) override;
};

class EaseQuadraticActionOut : public ActionEase {
public:
    static EaseQuadraticActionOut* create(ActionInterval* action);
    EaseQuadraticActionOut* clone() const override;
    EaseQuadraticActionOut* reverse() const override;
    void update(float time) override;
};

class EaseQuarticActionOut : public ActionEase {
public:
    static EaseQuarticActionOut* create(ActionInterval* action);
    EaseQuarticActionOut* clone() const override;
    EaseQuarticActionOut* reverse() const override;
    void update(float time) override;
};

class EaseCircleActionIn : public ActionEase {
public:
    static EaseCircleActionIn* create(ActionInterval* action);
    EaseCircleActionIn* clone() const override;
    EaseCircleActionIn* reverse() const override;
    void update(float time) override;
};

class EaseCubicActionIn : public ActionEase {
public:
    static EaseCubicActionIn* create(ActionInterval* action);
    EaseCubicActionIn* clone() const override;
    EaseCubicActionIn* reverse() const override;
    void update(float time) override;
};

class EaseCubicActionOut : public ActionEase {
public:
    static EaseCubicActionOut* create(ActionInterval* action);
    EaseCubicActionOut* clone() const override;
    EaseCubicActionOut* reverse() const override;
    void update(float time) override;
};

class EaseCubicActionInOut : public ActionEase {
public:
    static EaseCubicActionInOut* create(ActionInterval* action);
    EaseCubicActionInOut* clone() const override;
    EaseCubicActionInOut* reverse() const override;
    void update(float time) override;
};

}  // namespace engine
