#pragma once

#include "engine/base/Value.h"

class GVGameObject;
class GVSkill;

// How the folders below the skill framework make a skill from its record:
// the record's "key" picks the kind. The framework's factory installs its
// own making here when the program starts; until something is installed no
// skill is made.
class GVSkillMaker {
public:
    // The skill initialised for `owner` and autoreleased, or null for an
    // unknown key or a refused record.
    using Make = GVSkill* (*)(GVGameObject* owner, const engine::ValueMap& record);

    static GVSkill* make(GVGameObject* owner, const engine::ValueMap& record) {
        return make_ != nullptr ? make_(owner, record) : nullptr;
    }
    static void install(Make make) { make_ = make; }

private:
    // Constant-initialised: set before any object can ask for a skill.
    inline static Make make_ = nullptr;
};
