#pragma once

#include "engine/base/Value.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

// A shot measured from the first soldier of the tower's squad
// ("range_rally_on_unit"): an enemy within range of that soldier makes the
// tower fire at the soldier.
class SkillTowerRangeRallyOnUnit : public GVSkillTowerSimpleAnimationRange {
public:
    static SkillTowerRangeRallyOnUnit* create(GVGameObject* owner, engine::ValueMap record);

    // One search of the scene around the soldier; the target becomes the
    // soldier.
    bool findTargets() override;
    // The ranged filter with the ring centred on the first soldier.
    bool isValidTarget(GVUnit* unit) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerRangeRallyOnUnit() = default;

    // The squad's first soldier, or null.
    GVUnit* firstSoldier() const;
};
