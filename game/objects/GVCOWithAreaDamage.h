#pragma once

#include "engine/base/Value.h"
#include "game/objects/GVCommonObject.h"

class GVUnit;

// An explosion: plays its "explode" animation once, hurts the units of one
// army inside its "area" ellipse "action_time" seconds in, and removes
// itself when the animation ends. Attached to a unit ("child_target"), it
// may go off at once when that unit dies; either way it hurts only once.
class GVCOWithAreaDamage : public GVCommonObject {
public:
    static GVCOWithAreaDamage* create(engine::ValueMap record, const engine::Vec2& position,
                                      GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void configure(const engine::ValueMap& record) override;

    void doDamage();
    void createEffect(engine::ValueMap description);
    void onUnitDeath(GVUnit* unit);

    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    bool hasDamaged() const { return damaged; }

protected:
    GVCOWithAreaDamage() = default;
    friend class GVCommonObject;

private:
    // The object's point on the stage: with "child_target", relative to
    // the unit it is attached to.
    engine::Vec2 stagePoint() const;

    int damageMin = 0;
    int damageMax = 0;
    bool excludeDamageTarget = false;
    bool damaged = false;
};
