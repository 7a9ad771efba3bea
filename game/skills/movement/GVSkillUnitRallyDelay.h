#pragma once

#include "game/skillcore/GVSkill.h"

// When it starts, the unit stands idle for a random time up to "delay_max"
// (0.25 s when absent), then the skill ends.
class GVSkillUnitRallyDelay : public GVSkill {
public:
    static GVSkillUnitRallyDelay* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;
    void updateCustom() override;

    float getWaitTime() const { return waitTime; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitRallyDelay() = default;

    float delayMax = 0.0f;
    float waitTime = 0.0f;
    float elapsed = 0.0f;
};
