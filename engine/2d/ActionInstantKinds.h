#pragma once

#include <functional>

#include "engine/2d/ActionInstant.h"

namespace engine {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
    void update(float time) override;

protected:
    Show() = default;
};

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
    void update(float time) override;

protected:
    Hide() = default;
};

// Takes the target out of its parent, cleaning it up (stopping its actions and
// timers) when asked to.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float time) override;

protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

private:
    bool cleanup_;
};

// Calls a function. The usual last step of a timed chain.
class CallFunc : public ActionInstant {
public:
    // An empty function is accepted: the action then finishes doing nothing.
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // a call of the same function
    void update(float time) override;

    // Calls the function when there is one.
    virtual void execute();

protected:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

private:
    std::function<void()> function_;
};

// Does nothing and takes no time; pads a sequence or spawn built from a single
// action. Always done.
class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();

    ExtraAction* clone() const override;
    ExtraAction* reverse() const override;
    void update(float) override {}
    void step(float) override {}

protected:
    ExtraAction() = default;
};

}  // namespace engine
