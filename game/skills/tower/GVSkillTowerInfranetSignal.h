#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

class GVTower;

// A support tower's signal ("infranet_signal"): each cast fires a signal at
// every tower of the target army in range that is still cooling down; the
// first signal of the volley that lands on a tower whose remaining cooldown
// is at most "cooldown_percentage_treshold" of its full cooldown resets or
// shortens it. A tower sold or destroyed before its signal lands is
// skipped.
class GVSkillTowerInfranetSignal : public GVSkill {
public:
    static GVSkillTowerInfranetSignal* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void receiveProyectil(GVTarget* target) override;

    bool isValidSignalTower(GVTower* tower);
    void fireVolley();
    // Always false, so that the visit goes on to every tower.
    bool trySignalTower(GVTower* tower);
    void shootSignalAt(GVTarget* target);

    int getVolleyCounter() const { return volleyCounter; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerInfranetSignal() = default;

    int towerArmy() const;
    // The tower the skill works for: its owner, or the tower holding it.
    GVTower* ownTower() const;

    // Fields in declaration order.
    int volleyCounter = 0;
    float cooldownShareThreshold = 0.0f;
    engine::Vec2 shooterOffset;
};

// Keeps its owner untargetable ("can_be_targeted" off) until its first
// cooldown has run out, then targetable for good ("overcharge_crystal").
class GVSkillTowerOverchargeCrystal : public GVSkill {
public:
    static GVSkillTowerOverchargeCrystal* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerOverchargeCrystal() = default;

    void setOwnerTargetable(bool value);
};
