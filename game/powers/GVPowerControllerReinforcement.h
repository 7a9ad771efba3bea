#pragma once

#include <string>

#include "game/objects/GVCommonObject.h"

class GVSquad;
class GVUnit;

// The short-lived object a reinforcement card drops on the map: it gathers
// the soldiers it brings into a squad around its point, then leaves 0.1 s
// later; the squad and its soldiers stay and fight.
class GVPowerControllerReinforcement : public GVCommonObject {
public:
    ~GVPowerControllerReinforcement() override;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    virtual GVSquad* getSquad() const { return squad; }
    // Retains the new squad and releases the one before.
    virtual void setSquad(GVSquad* value);

    // One soldier of the kind at the object's point, its "spawn" skill
    // started, added to the squad; null when the kind cannot be made.
    GVUnit* spawnUnit(const std::string& unitKind);

protected:
    GVPowerControllerReinforcement() = default;
    // Places the soldiers around the point and starts their "spawn" skill.
    void deploySquad();

private:
    GVSquad* squad = nullptr;  // retained
};

// Brings two different soldiers drawn from "units", then every one of
// "fixed_units" in order.
class GVPowerControllerReinforcementMelee : public GVPowerControllerReinforcement {
public:
    static GVPowerControllerReinforcementMelee* create(engine::ValueMap record,
                                                       const engine::Vec2& position,
                                                       GVTarget* target, GVGameObject* source);
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

protected:
    GVPowerControllerReinforcementMelee() = default;
    friend class GVCommonObject;
};

// Plays its taunt ("taunt_qorvath_disciples") and arranges its squad; it
// brings no soldiers of its own.
class GVPowerControllerReinforcementSupport : public GVPowerControllerReinforcement {
public:
    static GVPowerControllerReinforcementSupport* create(engine::ValueMap record,
                                                         const engine::Vec2& position,
                                                         GVTarget* target, GVGameObject* source);
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

protected:
    GVPowerControllerReinforcementSupport() = default;
    friend class GVCommonObject;
};
