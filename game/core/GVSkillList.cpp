/*
 * Keeps a list of skills that may change while it is being walked. A walk notes the version and
 * size it starts with; a change during walks first saves the old items under that version, where
 * heldAt finds them. Removed skills are kept until the last walk ends.
 */
#include "game/core/GVSkillList.h"

#include <cassert>

#include "game/core/GVSkillBase.h"

GVSkillList::~GVSkillList() {
    list_.clear();
    leftDuringWalks_.clear();
}

void GVSkillList::add(GVSkillBase* skill) {
    beforeChange();
    list_.push_back(skill);
    if (skill->holdsObjectsByPointer()) ++pointerHolders_;
}

bool GVSkillList::remove(GVSkillBase* skill) {
    if (!list_.contains(skill)) return false;
    beforeChange();
    if (skill->holdsObjectsByPointer()) --pointerHolders_;
    // Done before the erase, which ends the list's own hold on the skill.
    keepForWalks(skill);
    list_.erase(skill);
    return true;
}

void GVSkillList::removeAll() {
    if (list_.empty()) return;
    beforeChange();
    const GVRetainedList<GVSkillBase> taken = std::move(list_);
    pointerHolders_ = 0;
    for (GVSkillBase* skill : taken) keepForWalks(skill);
}

void GVSkillList::beforeChange() {
    // Copies only if a walk began since the last change. When one walk at version 5 sees two
    // removals, the first saves version 5 and the second saves nothing.
    if (walks_ > 0 && walkedSinceChange_) held_.emplace_back(version_, list_.items());
    walkedSinceChange_ = false;
    ++version_;
}

const std::vector<GVSkillBase*>& GVSkillList::heldAt(uint32_t version) const {
    // Only walks that outlived a change ask; the last copies are the likely
    // ones.
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        if (it->first == version) return it->second;
    }
    assert(false && "a walk outlived a change that kept no copy for it");
    return list_.items();
}

void GVSkillList::keepForWalks(GVSkillBase* skill) {
    if (walks_ > 0) leftDuringWalks_.push_back(skill);
}

GVSkillList::Walk::Walk(GVSkillList& list)
    : list_(list), version_(list.version_), size_(list.list_.size()) {
    ++list_.walks_;
    list_.walkedSinceChange_ = true;
}

GVSkillList::Walk::~Walk() {
    if (--list_.walks_ > 0) return;
    list_.held_.clear();
    // Taken off first: whatever the skills' going runs sees the list empty.
    const GVRetainedList<GVSkillBase> left = std::move(list_.leftDuringWalks_);
}
