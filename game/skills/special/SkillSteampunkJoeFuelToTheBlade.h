#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/skillcore/SkillUnitOnReceiveDamage.h"

class GVSkillUnitAnimationMultipleTargetOnArea;

// Fuel to the blade ("fuel_to_the_blade"): the hero stores the damage it
// takes; once the charge reaches "damage_treshold" (stored damage, or its
// share of the maximum health with "use_health_percentage") the area attack
// named by "target_skill" is triggered with "damage_multiplier" x the
// stored damage. The charge shows on the hero's body as a gauge that eases
// toward it. This skill never becomes the owner's running cast.
class SkillSteampunkJoeFuelToTheBlade : public SkillUnitOnReceiveDamage {
public:
    static SkillSteampunkJoeFuelToTheBlade* create(GVGameObject* owner, engine::ValueMap record);

    // Refused (logged) without a threshold above 0 or without the area
    // attack listed before this skill.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void refreshLevelValues() override;
    void onReceiveDamage(int amount) override;

    int getStoredDamage() const { return storedDamage; }
    float getChargeRatio() const { return chargeRatio; }
    float getChargeGauge() const { return chargeGauge; }
    // The owner's area attack this skill triggers; null once the owner no
    // longer lists it.
    GVSkillUnitAnimationMultipleTargetOnArea* getTargetSkill() const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillSteampunkJoeFuelToTheBlade() = default;

    // The charge now: stored damage, or its share of the maximum health.
    float currentCharge() const;

    int storedDamage = 0;
    float damageMultiplier = 0.0f;
    float damageThreshold = 0.0f;
    bool useHealthPercentage = false;
    // Named, not pointed at: the owner may drop its area attack first.
    std::string targetSkillId;
    float chargeRatio = 0.0f;
    float chargeGauge = 0.0f;
};
