#pragma once

#include "engine/base/Value.h"
#include "game/skills/movement/spawning/GVSkillUnitObjectsSpawner.h"

// Dallas's smoke ("dallas_smoke"): the spawner's cast places the smoke
// objects, and "action_time_damage" seconds after the cast begins every
// valid enemy of the target army (inside "range" when given) takes one hit.
// The hit waits among the owner's actions, so whatever stops them (a
// cancel, another cast) drops it.
class SkillDallasSmoke : public GVSkillUnitObjectsSpawner {
public:
    static SkillDallasSmoke* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;
    void loadLevelValues() override;

    // The timed hit over the target army.
    void damageUnits();
    // One unit's hit; false when the unit is spared.
    bool damageUnit(GVUnit* unit);

    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    int getDamageType() const { return damageType; }
    int getIgnoreArmorPoints() const { return ignoreArmorPoints; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillDallasSmoke() = default;

    int damageMin = 0;
    int damageMax = 0;
    int damageType = 0;
    int ignoreArmorPoints = 0;
};
