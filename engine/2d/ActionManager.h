#pragma once

#include <cstddef>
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
    struct Entry {
        // Each action is held with one reference while it is filed here.
        std::vector<Action*> actions;
        Node* target = nullptr;
        // Where the entry sits in `order_`.
        size_t slot = 0;
        long actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
    };

    // Counts a walk over `order_` in progress; slots stay put while any runs.
    class WalkGuard;

    Entry* findEntry(const Node* target) const;
    void removeActionAtIndex(long index, Entry* entry);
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
    // Deleted entries kept for the next targets, with their lists' room:
    // targets come and go every frame.
    std::vector<Entry*> spareEntries_;

    Entry* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
};

}  // namespace engine
