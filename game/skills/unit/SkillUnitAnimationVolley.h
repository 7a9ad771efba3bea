#pragma once

#include "game/skills/unit/GVSkillUnitAnimationRange.h"

// A ranged attack that fires a fan of projectiles at fixed points along its
// target's path ("volley"): "proyectiles_number" aim points, "max_node_offset"
// path nodes apart, centred on the target's node.
class SkillUnitAnimationVolley : public GVSkillUnitAnimationRange {
public:
    // Autoreleased; null when the record is refused.
    static SkillUnitAnimationVolley* create(GVGameObject* owner, engine::ValueMap record);

    void execAction() override;
};
