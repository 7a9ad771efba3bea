#pragma once

#include "game/towers/GVSkillTowerBaseAbility.h"

// The drone hive opens and launches "max_drones" drones, one every
// "delay_between_spawns" seconds, at up to "max_targets" enemies picked at
// random anywhere on the field.
class GVSkillTowerDroneHive : public GVSkillTowerBaseAbility {
public:
    static GVSkillTowerDroneHive* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    virtual bool initDroneHive(GVGameObject* owner, engine::ValueMap record);
    // True when it found an enemy; it never shows the out-of-range feedback.
    bool startAbility() override;
    void execAction() override;
    void finish() override;
    // Active, alive and out of the path's margins; no range.
    bool isValidTarget(GVUnit* unit) override;
    void applyStatsData(engine::ValueMap override) override;

    float getDroneDamageMin() const { return droneDamageMin; }
    float getDroneDamageMax() const { return droneDamageMax; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerDroneHive() = default;

    // Replaces the target list with a fresh random pick of enemies.
    void queryEnemies();
    void launchDrone(GVTarget* record);

    float droneDamageMin = 0.0f;
    float droneDamageMax = 0.0f;
};
