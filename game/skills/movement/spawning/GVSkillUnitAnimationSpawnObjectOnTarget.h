#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skills/GVSkillUnitAnimation.h"

// The animated cast that places common objects on its targets
// ("object_on_target"): at the action point the "fx" description (a map or
// a list of maps) goes on the target, or on the owner with "fx_on_unit",
// then the "object" description goes on the current target, or with several
// targets on each of them, "delay" x index seconds apart.
class GVSkillUnitAnimationSpawnObjectOnTarget : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationSpawnObjectOnTarget* create(GVGameObject* owner,
                                                           engine::ValueMap record);

    bool canStart() override;
    void execAction() override;
    // The skill filter; with "range", the unit 0.7 s ahead inside the
    // "range" ring around the owner and outside "range_min".
    bool isValidTarget(GVUnit* unit) override;
    // Adds units around the first target (inside "range_retarget", outside
    // "range_min_retarget") that are not targets yet.
    void retarget() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationSpawnObjectOnTarget() = default;

    // Each description of `value` (a map or a list of maps) at `point`.
    void spawnDescriptions(const engine::Value& value, const engine::Vec2& point);
};
