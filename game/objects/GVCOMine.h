#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "game/objects/GVCommonObject.h"

class GVUnit;

// Whoever lays mines and wants to know when each goes off; a mine tells its
// `caller` when the caller is one of these.
class GVMineLayer {
public:
    virtual ~GVMineLayer() = default;
    virtual void onMineExploded() = 0;
};

// A mine lies on the stage, arms itself at the end of its start animation
// (or at once when it shows a single frame) and checks a trigger ellipse
// around itself every "tick_time" seconds. The first unit of its army found
// there sets it off: it detonates on the spot, or first walks to where the
// unit will be ("got_to_target"). The blast hurts up to "max_units" units
// inside the damage ellipse, leaves its hit effects and decal, and removes
// the mine. With a "duration" it also goes off by itself.
class GVCOMine : public GVCommonObject {
public:
    static GVCOMine* create(engine::ValueMap record, const engine::Vec2& position,
                            GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void configure(const engine::ValueMap& record) override;
    void update(float dt) override;

    virtual void detonate();

    void arm();
    bool isValidTarget(GVUnit* unit) const;
    void walkToTarget(const engine::Vector<GVTarget*>& targets);
    void spawnHitEffects();

    bool isArmed() const { return armed; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }

protected:
    GVCOMine();
    friend class GVCommonObject;

    // Copies the damage keys of the "stats_data" entry named like the
    // object into the record.
    void applyStatsDamage();
    void spawnEffect(engine::ValueMap description, bool decal);

    bool armed = false;
    float tickClock = 0.0f;
    float tickTime = 0.0f;
    float durationClock = 0.0f;
    float duration = 0.0f;
    int damageArea = 0;
    int damageMin = 0;
    int damageMax = 0;
    int damageType = 0;
    int maxUnits = 0;
    int army = 0;
    bool goToTarget = false;
    int findArea = 0;
    float flipCooldownMin = 0.0f;
    float flipCooldownMax = 0.0f;
    float flipClock = 0.0f;
    bool targetsFlyingUnits = false;
    bool forceRealPosition = false;
};

// A mine that, when it goes off, hurts and modifies only the unit that set
// it off, settles at that unit's feet and announces its end with
// "vl_event_trap_destroyed".
class GVCOTrap : public GVCOMine {
public:
    static GVCOTrap* create(engine::ValueMap record, const engine::Vec2& position,
                            GVTarget* target, GVGameObject* source);

    void configure(const engine::ValueMap& record) override;
    void detonate() override;

protected:
    GVCOTrap() = default;
    friend class GVCommonObject;
};
