/*
 * Changes the skill vector and the count of pointer holders in the same call, so the two agree.
 */
#include "game/gameplay/core/GVSkillList.h"

#include <algorithm>

#include "game/gameplay/core/GVSkillBase.h"

void GVSkillList::add(GVSkillBase* skill) {
    skill->retain();
    list_.push_back(skill);
    if (skill->holdsObjectsByPointer()) ++pointerHolders_;
}

bool GVSkillList::take(GVSkillBase* skill) {
    const auto found = std::find(list_.begin(), list_.end(), skill);
    if (found == list_.end()) return false;
    list_.erase(found);
    // The skill must answer here as it did in add, or the count drifts from the list.
    if (skill->holdsObjectsByPointer()) --pointerHolders_;
    return true;
}

std::vector<GVSkillBase*> GVSkillList::takeAll() {
    std::vector<GVSkillBase*> taken;
    taken.swap(list_);
    pointerHolders_ = 0;
    return taken;
}
