#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkill.h"

class GVUnit;

// A charge along the path at a multiplied speed: it may hurt the units
// around the charger when it begins and at every tick, and leave effects,
// common objects and units behind at the same ticks, picked by weight and
// placed on path nodes near the charger or on fixed points around it.
class GVSkillUnitCharge : public GVSkill {
public:
    static GVSkillUnitCharge* create(GVGameObject* owner, engine::ValueMap record);

    // Refuses a record without a usable "speed_multiplier": the charge
    // could not divide the speed factor back.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void finish() override;
    void cancelActiveCustom() override;
    bool onBlocked() override;

    void beginCharge();
    void endWithAnimation();
    void restoreUnit();
    bool damageStartFilter(GVUnit* unit);
    bool damageTickFilter(GVUnit* unit);
    void spawnObjects();
    void computePathPositions();
    void computeCustomPoints();
    void spawnNextObject();
    void spawnNextGroup();
    void spawnUnit(const engine::ValueMap& description, gvDataPath place, const engine::Vec2& point);
    void spawnCommonObject(const engine::ValueMap& description, gvDataPath place,
                           const engine::Vec2& point);

    bool isCharging() const { return charging; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    int getDamageStartMin() const { return damageStartMin; }
    int getDamageStartMax() const { return damageStartMax; }
    int getDamageType() const { return damageType; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitCharge() = default;

    // One damage pass over the units around the charger.
    void damagePass(bool atStart);
    bool hurts(GVUnit* unit, int low, int high);
    void spawnDescription(const engine::ValueMap& description, gvDataPath place,
                          const engine::Vec2& point);

    float duration = 0.0f;
    float elapsed = 0.0f;
    float tickTime = 0.0f;
    float tickElapsed = 0.0f;
    bool charging = false;
    bool canStartWhileBlocked = false;
    int damageStartMin = 0, damageStartMax = 0;
    int damageMin = 0, damageMax = 0;
    int damageType = 3;
    bool savedCanBeBlocked = false;
    std::string animationStart;
    std::string animationEnd;
    std::vector<engine::Vec2> customPoints;
    std::vector<gvDataPath> pathPositions;
    std::vector<std::string> pickedKeys;
    // The speed multiplier applied by this run's `beginCharge`; 0 when none.
    float appliedMultiplier = 0.0f;
};
