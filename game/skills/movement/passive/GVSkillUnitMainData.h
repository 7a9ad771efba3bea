#pragma once

#include <string>

#include "game/skillcore/GVSkill.h"
#include "game/units/GVUnitLevelGains.h"

// A skill that never runs: with each level it gives its owner unit a speed
// factor, a walk-animation prefix, armour, health and levels of its other
// skills. A unit gets each level's gains once: a refresh at the same level
// adds nothing, and gains given while the unit is still being built are
// given when it is ready (its own stats are read after its skills).
class GVSkillUnitMainData : public GVSkill, public GVUnitLevelGains {
public:
    static GVSkillUnitMainData* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void loadLevelValues() override;
    // Gives the gains of the current level unless they were given already.
    void applyPendingGains() final;

    float getSpeedFactor() const { return speedFactor; }
    int getHealthGain() const { return healthGain; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitMainData() = default;

    void applyMainData();

    float speedFactor = 0.0f;
    std::string walkPrefix;
    int healthGain = 0;
    // The level whose gains the owner has; 0 before any.
    int appliedLevel = 0;
};
