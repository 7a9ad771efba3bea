#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every target node. Each target has one entry holding
// its actions in the order they were added; the entry retains the target and
// each action. `update` steps every entry once per frame, and any operation
// may be called from inside an action's step: removed actions outlive their
// own step, and entries emptied while they are stepped are deleted at the end
// of their turn.
class ActionManager : public Ref {
public:
    // Nodes each held with one reference for as long as the list lives.
    class Targets {
    public:
        Targets() = default;
        Targets(const Targets& other);
        Targets& operator=(const Targets& other);
        ~Targets();

        void push_back(Node* node);
        size_t size() const { return nodes_.size(); }
        bool empty() const { return nodes_.empty(); }
        Node* operator[](size_t i) const { return nodes_[i]; }
        std::vector<Node*>::const_iterator begin() const { return nodes_.begin(); }
        std::vector<Node*>::const_iterator end() const { return nodes_.end(); }

    private:
        std::vector<Node*> nodes_;
    };

    ActionManager();
    ~ActionManager() override;

    // Files `action` under `target` and starts it at once. `paused` only
    // counts when the target has no entry yet.
    virtual void addAction(Action* action, Node* target, bool paused);
    virtual void removeAllActions();
    virtual void removeAllActionsFromTarget(Node* target);
    // Removes the action from the entry of its original target.
    virtual void removeAction(Action* action);
    virtual void removeActionByTag(int tag, Node* target);
    virtual void removeAllActionsByTag(int tag, Node* target);
    // Removes the target's actions sharing a bit with `flags`; 0 removes none.
    virtual void removeActionsByFlags(unsigned int flags, Node* target);
    virtual Action* getActionByTag(int tag, const Node* target) const;
    virtual size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    virtual size_t getNumberOfRunningActions() const;
    virtual size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    virtual void pauseTarget(Node* target);
    virtual void resumeTarget(Node* target);
    // Pauses every entry that is not paused yet and answers exactly those
    // targets, so that `resumeTargets` leaves earlier pauses alone.
    virtual Targets pauseAllRunningActions();
    virtual void resumeTargets(const Targets& targets);
    // One frame: steps every action of every unpaused entry by `dt`.
    virtual void update(float dt);

private:
    // The actions of one entry in the order they were added. The first few
    // sit inside the entry itself, so that a walk over a crowd of targets
    // reads one line per entry instead of chasing a list apart from it. It
    // points into itself: it never moves once made.
    class ActionList {
    public:
        ActionList() = default;
        ~ActionList();
        ActionList(const ActionList&) = delete;
        ActionList& operator=(const ActionList&) = delete;

        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        Action* operator[](size_t i) const { return data_[i]; }
        Action* back() const { return data_[size_ - 1]; }
        Action* const* begin() const { return data_; }
        Action* const* end() const { return data_ + size_; }
        void push_back(Action* action);
        void pop_back() { --size_; }
        void erase(size_t index);
        // -1 when the action is not in the list.
        long indexOf(const Action* action) const;

    private:
        static constexpr uint32_t kInlineActions = 4;

        Action** data_ = inline_;
        uint32_t size_ = 0;
        uint32_t capacity_ = kInlineActions;
        Action* inline_[kInlineActions] = {};
    };

    // One cache line: a walk reads the entry, its first actions and its
    // target's address together.
    struct alignas(64) Entry {
        // Each action is held with one reference while it is filed here.
        ActionList actions;
        // Null while the entry is free.
        Node* target = nullptr;
        // Where the entry sits in `order_`.
        uint32_t slot = 0;
        bool paused = false;
    };

    // The entry whose actions a walk is stepping, and where it is in them.
    // Removals consult it so that the walk neither skips nor repeats an
    // action and an action removed during its own step outlives the step.
    struct Turn {
        Entry* entry = nullptr;
        long actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionSalvaged = false;
        // The entry was emptied during its turn: it goes at the turn's end.
        bool entrySalvaged = false;
    };

    // Counts a walk over `order_` in progress; slots stay put while any runs.
    class WalkGuard;

    Entry* findEntry(const Node* target) const;
    void removeActionAtIndex(long index, Entry* entry);
    // Steps the entry's actions once and ends its turn.
    void stepEntry(Entry* entry, float dt);
    Entry* newEntry();
    void deleteEntry(Entry* entry);
    // Closes the gaps deleted entries left in `order_`, keeping the order.
    void compactOrder();

    // Entries by target, and the same entries in insertion order. A deleted
    // entry leaves a null slot until no walk runs, so that a walk by index
    // neither skips nor repeats an entry.
    std::unordered_map<const Node*, Entry*> targets_;
    std::vector<Entry*> order_;
    size_t holes_ = 0;
    int walks_ = 0;

    // Entries live in blocks of their own, side by side, and never move;
    // deleted ones wait in `freeEntries_` for the next targets, with their
    // lists' room: targets come and go every frame.
    std::vector<std::unique_ptr<Entry[]>> entryBlocks_;
    std::vector<Entry*> freeEntries_;

    Turn* turn_ = nullptr;
};

}  // namespace engine
