#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

class GVUnit;

// A bomb that watches for units of its target army around it: half a second
// after it is made it arms, checks every 0.33 s (after "min_time"), and
// explodes once more checks than "hits_to_explode" found a unit in its
// "range" (at the first such check without it), or once its fixed lifetime
// has passed. It replaces the skill tick with its own timers.
class GVSkillUnitExplodeOnProximity : public GVSkill {
public:
    static GVSkillUnitExplodeOnProximity* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;
    // Only the damage bounds.
    void loadLevelValues() override;

    void explode();
    // A live, walking unit inside the watching ellipse.
    bool isInBlastRange(GVUnit* unit);

    bool isArmed() const { return armed; }
    int getUnitsSeen() const { return unitsSeen; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitExplodeOnProximity() = default;

    bool armed = false;
    float checkTimer = 0.0f;
    float checkInterval = 0.33f;
    float lifeTime = 0.0f;
    float fixedTime = 0.0f;
    float minTime = 0.0f;
    int damageMin = 0;
    int damageMax = 0;
    int unitsSeen = 0;
};
