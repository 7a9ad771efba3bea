#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// The guest character's walk ("skill_delver_guy"): puts its unit on the lane
// of the path node nearest to it and sets it walking, then finishes.
class SkillDelverGuy : public GVSkill {
public:
    static SkillDelverGuy* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillDelverGuy() = default;
};
