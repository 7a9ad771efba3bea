#include "game/core/GVSkillList.h"

#include <algorithm>
#include <cassert>

#include "game/core/GVSkillBase.h"

GVSkillList::~GVSkillList() {
    for (GVSkillBase* skill : list_) skill->release();
    for (GVSkillBase* skill : leftDuringWalks_) skill->release();
}

void GVSkillList::add(GVSkillBase* skill) {
    beforeChange();
    skill->retain();
    list_.push_back(skill);
    if (skill->holdsObjectsByPointer()) ++pointerHolders_;
}

bool GVSkillList::remove(GVSkillBase* skill) {
    const auto found = std::find(list_.begin(), list_.end(), skill);
    if (found == list_.end()) return false;
    beforeChange();
    list_.erase(found);
    if (skill->holdsObjectsByPointer()) --pointerHolders_;
    drop(skill);
    return true;
}

void GVSkillList::removeAll() {
    if (list_.empty()) return;
    beforeChange();
    std::vector<GVSkillBase*> taken;
    taken.swap(list_);
    pointerHolders_ = 0;
    for (GVSkillBase* skill : taken) drop(skill);
}

void GVSkillList::beforeChange() {
    if (walks_ > 0 && walkedSinceChange_) held_.emplace_back(version_, list_);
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
    return list_;
}

void GVSkillList::drop(GVSkillBase* skill) {
    if (walks_ > 0) {
        leftDuringWalks_.push_back(skill);
    } else {
        skill->release();
    }
}

GVSkillList::Walk::Walk(GVSkillList& list)
    : list_(list), version_(list.version_), size_(list.list_.size()) {
    ++list_.walks_;
    list_.walkedSinceChange_ = true;
}

GVSkillList::Walk::~Walk() {
    if (--list_.walks_ > 0) return;
    list_.held_.clear();
    if (list_.leftDuringWalks_.empty()) return;
    std::vector<GVSkillBase*> left;
    left.swap(list_.leftDuringWalks_);
    for (GVSkillBase* skill : left) skill->release();
}
