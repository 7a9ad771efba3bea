#pragma once

#include "game/skills/unit/GVSkillUnitAnimationMultipleTargetOnArea.h"

// An area attack centred on the skill's target instead of on its owner
// ("multiple_targets_on_area_on_target"): the target is hit first, then the
// units within "area_range" of it; the decal and the objects are laid at the
// target.
class SkillUnitAnimationMultipleTargetOnAreaOnTarget
    : public GVSkillUnitAnimationMultipleTargetOnArea {
public:
    static SkillUnitAnimationMultipleTargetOnAreaOnTarget* create(GVGameObject* owner,
                                                                  engine::ValueMap record);

    bool canStart() override;
    void execAction() override;
    void hitDeferredTargets(int hitCount) override;
    bool isValidAreaTarget(GVUnit* target) override;
    // The target filter, then inside the ellipse around the target.
    virtual bool isValidOnTargetArea(GVUnit* unit);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitAnimationMultipleTargetOnAreaOnTarget() = default;

    // Units still to be hit in the current cast (0 or less: no limit).
    int remaining = 0;
};
