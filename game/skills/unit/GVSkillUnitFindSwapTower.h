#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"

class GVGameObject;
class GVTower;
class GVUnit;

// Sends a unit into a "house" tower of its own army: it walks to the door,
// inside, waits while the tower works, and a unit of another type comes out
// of the exit door in its place. A house takes one visitor at a time (its
// "has_unit") and lists in "check_path" the paths (and how far along them)
// its visitors may come from. The door points, the wait and the new unit
// come from the tower's "change_house" skill record.
class GVSkillUnitFindSwapTower : public GVSkill {
public:
    enum Phase : int { PhaseIdle = 0, PhaseToDoor = 1, PhaseInside = 2, PhaseWaiting = 3 };

    static GVSkillUnitFindSwapTower* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void finish() override;
    bool isValidTargetObject(GVGameObject* object) override;
    void cancelActiveCustom() override;
    bool onBlocked() override;
    bool onDeath(bool flag) override;

    virtual bool isValidTower(GVTower* tower);

    void completeSwap();
    std::string pickSwapType() const;

    int getPhase() const { return phase; }
    GVTower* getTower() const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitFindSwapTower() = default;

    // The first tower of the owner's army `filter` accepts, or null.
    GVTower* findTower(const std::function<bool(GVTower*)>& filter) const;
    const engine::ValueMap& houseData() const;
    void setHouseTaken(bool taken);
    // The unit is inside: status effects off, the swap scheduled, the tower
    // animated.
    void settleInside(GVUnit* unit);
    // Where the new unit goes on from the exit door.
    void sendOnItsWay(GVUnit* next, int enteringPath);

    int phase = PhaseIdle;
    GVWeak<GVTower> tower;
    engine::Vec2 target;
    float changeDelay = 0.0f;
    engine::Vec2 doorIn;
    engine::Vec2 inPosition;
    engine::Vec2 doorOut;
};
