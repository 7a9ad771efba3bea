#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVBullet;
class GVSkillUnitOverheat;
class GVUnit;

// A repairer: it finds an overheated unit in its "range" (the record must
// set "targets_dead_units": an overheated unit's health is gone), stops its
// explosion timer and plays as many repair loops as that unit's overheat
// asks for, with a beam ("ray") from "action_time" on. After the last loop
// the unit is back in play; a repair cut short makes it explode at once.
class GVSkillUnitRepair : public GVSkillUnitAnimation {
public:
    static GVSkillUnitRepair* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitRepair() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void finish() override;
    // The work is the beam's and the finish's.
    void execAction() override {}
    bool isValidTarget(GVUnit* unit) override;
    void cancelActiveCustom() override;
    bool onBlocked() override;
    bool forceCancel() override;
    // Ends the beam with the last loop.
    void playNextAnimation() override;

    void createRay();

    int getRepairsDone() const { return repairsDone; }
    GVBullet* getRay() const { return ray; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitRepair() = default;

    GVUnit* getRepairedUnit() const;
    void endRay();
    // The repair was cut short: the unit under repair explodes.
    void abandonRepair();

    int repairsDone = 0;
    engine::ValueMap soundRepair;
    GVBullet* ray = nullptr;                  // retained
    GVSkillUnitOverheat* overheat = nullptr;  // retained
};
