#pragma once

#include "game/skillcore/GVSkill.h"

// When it starts, the unit's idle animation becomes the record's
// "animation"; the skill ends at once.
class GVSkillUnitChangeIdleAnim : public GVSkill {
public:
    static GVSkillUnitChangeIdleAnim* create(GVGameObject* owner, engine::ValueMap record);
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitChangeIdleAnim() = default;
};
