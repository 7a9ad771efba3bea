#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GVSkillBase;

// The skills a game object keeps, in the order they tick; every entry holds
// a reference. Reading it is reading a vector. It changes only through its
// own members, which keep up to date what the object's hot paths ask of it
// without walking it: how many of the skills hold game objects by raw
// pointer (see `GVSkillBase::removeTarget`).
class GVSkillList {
public:
    using const_iterator = std::vector<GVSkillBase*>::const_iterator;

    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    GVSkillBase* operator[](size_t index) const { return list_[index]; }
    const std::vector<GVSkillBase*>& items() const { return list_; }

    // Appends the skill and takes a reference on it.
    void add(GVSkillBase* skill);
    // Takes the first entry of the skill off the list; the list's reference
    // passes to the caller. False when the skill is not listed.
    bool take(GVSkillBase* skill);
    // Empties the list; the references pass to the caller.
    std::vector<GVSkillBase*> takeAll();

    // Whether one of the skills keeps objects by raw pointer: an object
    // leaving play must be shown to them even when no handle names it.
    bool holdsObjectsByPointer() const { return pointerHolders_ > 0; }

private:
    std::vector<GVSkillBase*> list_;
    uint32_t pointerHolders_ = 0;
};
