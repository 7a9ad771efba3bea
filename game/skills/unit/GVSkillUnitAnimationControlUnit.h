#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// An animated cast that puts "modifier" on the valid target in range (and
// outside "range_min") with the highest maximum health.
class GVSkillUnitAnimationControlUnit : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationControlUnit* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void controlUnit(GVUnit* unit);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationControlUnit() = default;
};
