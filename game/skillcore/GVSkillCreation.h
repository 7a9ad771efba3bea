#pragma once

#include <new>
#include <utility>

#include "engine/base/Value.h"

class GVGameObject;
class GVSkill;

// The two-phase creation every skill kind shares: allocate (null when memory
// runs out), construct with the kind's defaults, `init` with a copy of the
// record, then hand the skill back autoreleased. A refused record destroys
// the object before this returns, so it never reaches the autorelease pool.
// A kind's constructor must be reachable from here (public, or this template
// a friend, as `GVSkill` makes it).
template <typename T>
T* createSkillObject(GVGameObject* owner, engine::ValueMap record) {
    T* skill = new (std::nothrow) T();
    if (skill == nullptr) return nullptr;
    // `init` takes its own copy; whatever it writes into it stays there.
    if (!skill->init(owner, record)) {
        skill->release();  // the only reference: runs the destructor now
        return nullptr;
    }
    skill->autorelease();
    return skill;
}

// The registry's creator for kind T: T's own `create` with a copy of the
// record, so the caller's record is never changed by creation.
template <typename T>
GVSkill* createBasicInstance(GVGameObject* owner, engine::ValueMap& record) {
    return T::create(owner, engine::ValueMap(record));
}

// Defines `Name::create(owner, record)` through `createSkillObject`, for
// files that hold several small kinds.
#define VELMORA_DEFINE_SKILL_CREATE(Name)                              \
    Name* Name::create(GVGameObject* owner, engine::ValueMap record) { \
        return createSkillObject<Name>(owner, std::move(record));      \
    }
