#pragma once

#include "engine/base/Value.h"
#include "game/skills/GVSkill.h"

// Titanycht's clone-making skill: each clone it creates makes the boss
// stand still for a while (its movement skill hears of it).
class SkillTitanychtSpawner : public GVSkill {
public:
    static SkillTitanychtSpawner* create(GVGameObject* owner, engine::ValueMap record);

    // Called for every clone created: tells the owner's movement skill.
    void onCloneCreated();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTitanychtSpawner() = default;
};
