#pragma once

#include "engine/base/Value.h"
#include "game/skills/unit/GVSkillUnitAnimationMultipleTargetOnArea.h"

class GVTarget;

// The active volley of the Saxo tower's units ("ability_mousekets_unit"):
// the area skill that, besides its effect on every unit it hits, fires one
// "proyectile" at each of them. The triggering tower ability may hand its
// upgraded stats over as custom "items", which set the projectile's damage.
class SkillSaxoTowerUnitActive : public GVSkillUnitAnimationMultipleTargetOnArea {
public:
    // Autoreleased; null when the record is refused.
    static SkillSaxoTowerUnitActive* create(GVGameObject* owner, engine::ValueMap record);

    void loadLevelValues() override;
    void hitUnit(GVUnit* unit) override;

    void shootAt(GVTarget* shotTarget);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillSaxoTowerUnitActive() = default;
};
