#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// The ice block's golem ("ice_block"): on start the block freezes under its
// "modifier_ice_block" and plays its pre-spawn loop; after
// "delay_to_spawn" the "unit" comes out on the given path place and the
// block disappears. While the block is off screen an alert at the screen's
// edge points at it. A level-up instead sends a bomber plane that destroys
// the block, and nothing is spawned.
class GVSkillTowerIceBlock : public GVSkill {
public:
    static GVSkillTowerIceBlock* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillTowerIceBlock() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;
    void start() override;
    void finish() override;
    void execAction() override;
    void levelUp() override;

    virtual GVGameObject* getAlert() const { return alert; }
    // Retains the new alert and releases the old one.
    virtual void setAlert(GVGameObject* object);
    virtual GVGameObject* getAlertArrow() const { return alertArrow; }
    virtual void setAlertArrow(GVGameObject* object) { alertArrow = object; }

    void createPlane();
    void dropBomb();
    void explodeBomb();

    int getPlaneMargin() const { return planeMargin; }
    float getPlaneFlightTime() const { return planeFlightTime; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerIceBlock() = default;

    // Off for good: no spawn, no selection, no alert, no modifiers.
    void retire();
    void removeAlert();

    // Fields in declaration order.
    GVGameObject* alert = nullptr;       // retained
    GVGameObject* alertArrow = nullptr;  // a child of the alert
    int planeMargin = 100;
    float planeFlightTime = 3.0f;
};
