#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that can hand out a copy of itself.
class Clonable {
public:
    // A new, autoreleased copy.
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

// Changes one target node over time. The action manager starts an action on
// its target, feeds it the frame time through `step` and removes it once
// `isDone` answers true. An action never retains its target.
class Action : public Ref, public Clonable {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override = default;

    virtual std::string getDescription() const;
    Action* clone() const override { return nullptr; }
    virtual Action* reverse() const { return nullptr; }
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Unbinds the target; the original target stays known so that the action
    // manager can still find the action's entry.
    virtual void stop();
    virtual void step(float dt);
    // Applies progress `time`, from 0 (start) to 1 (end).
    virtual void update(float time);
    // Asks the cache for what the next step reads through this action,
    // `depth` links below the action itself: at 0 the objects it holds
    // (inner actions, tables), at 1 what those hold, and so on. The action's
    // own lines are assumed fetched already. A walk over many targets calls
    // it on the actions some turns ahead of theirs, one depth a turn, so that
    // the misses of a chain of objects overlap with other work. Only a hint:
    // it changes nothing.
    virtual void prefetchParts(unsigned depth) const;

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* target) { originalTarget_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }

protected:
    Action() = default;

    Node* originalTarget_ = nullptr;
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
    uint32_t flags_ = 0;
};

// Asks the cache for the first lines of an object of unknown size, as far
// as most actions reach.
inline void prefetchObject(const void* object) {
    if (object == nullptr) return;
    __builtin_prefetch(object);
    __builtin_prefetch(static_cast<const char*>(object) + 64);
}

// One link of Action::prefetchParts: the inner action's own lines at depth
// 0, what it holds further down.
inline void prefetchInnerAction(const Action* inner, unsigned depth) {
    if (depth == 0) {
        prefetchObject(inner);
    } else if (inner != nullptr) {
        inner->prefetchParts(depth - 1);
    }
}

// An action that lasts a known time.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float duration_ = 0.0f;
};

}  // namespace engine
