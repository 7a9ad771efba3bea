#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/uikit/GVRetainedList.h"

class GVSkillBase;

// The skills a game object keeps, in the order they tick; every entry holds
// a reference. Reading it is reading a vector. It changes only through its
// own members, which keep up to date what the object's hot paths ask of it
// without walking it: how many of the skills hold game objects by raw
// pointer (see `GVSkillBase::removeTarget`), and what each walk in progress
// has to visit.
class GVSkillList {
public:
    using const_iterator = GVRetainedList<GVSkillBase>::const_iterator;

    GVSkillList() = default;
    GVSkillList(const GVSkillList&) = delete;
    GVSkillList& operator=(const GVSkillList&) = delete;
    ~GVSkillList();

    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    GVSkillBase* operator[](size_t index) const { return list_[index]; }
    const std::vector<GVSkillBase*>& items() const { return list_.items(); }

    // Appends the skill and takes a reference on it.
    void add(GVSkillBase* skill);
    // Takes the first entry of the skill off the list and drops its
    // reference; false when the skill is not listed.
    bool remove(GVSkillBase* skill);
    // Takes every skill off the list and drops the references.
    void removeAll();

    // Whether one of the skills keeps objects by raw pointer: an object
    // leaving play must be shown to them even when no handle names it.
    bool holdsObjectsByPointer() const { return pointerHolders_ > 0; }

    // A walk visits the skills the list held when it began, in order: one
    // added meanwhile is not visited, one taken off meanwhile still is, and
    // every one stays alive to the walk's end (the references of those
    // taken off go when the last walk of the list ends). Walks run every
    // step for every object and the list seldom changes during one: it
    // reads the list itself, and only a change made while it runs keeps a
    // copy of what the list held before.
    class Walk {
    public:
        explicit Walk(GVSkillList& list);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        size_t size() const { return size_; }
        GVSkillBase* operator[](size_t index) const {
            return list_.version_ == version_ ? list_.list_[index]
                                              : list_.heldAt(version_)[index];
        }

    private:
        GVSkillList& list_;
        const uint32_t version_;
        const size_t size_;
    };

private:
    // Called before every change: keeps what the list holds for the walks
    // that began since the last change, when one is running.
    void beforeChange();
    const std::vector<GVSkillBase*>& heldAt(uint32_t version) const;
    // Keeps a skill taken off the list alive while walks run.
    void keepForWalks(GVSkillBase* skill);

    GVRetainedList<GVSkillBase> list_;
    uint32_t pointerHolders_ = 0;
    // Moves on with every change.
    uint32_t version_ = 0;
    uint32_t walks_ = 0;
    // A walk began at the current version.
    bool walkedSinceChange_ = false;
    // What the list held at a version, for the walks that began then and
    // outlived it; kept until the last walk ends.
    std::vector<std::pair<uint32_t, std::vector<GVSkillBase*>>> held_;
    // Skills taken off while walks run; retained until the last one ends.
    GVRetainedList<GVSkillBase> leftDuringWalks_;
};
