#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "game/objects/GVCOWithLoopAnimation.h"

class GVUnit;

// A portal that, while it loops, sends the units standing inside its range
// elsewhere on the paths (each gets a `GVUnitTeleport` configured from
// "teleport_config"), up to "max_units" in all; it ends 2 s after the last
// one it may send. It can also apply "area_modifiers" around itself at
// every tick, and shows effects at its start and at its end.
class GVCOTeleportPortal : public GVCOWithLoopAnimation {
public:
    static GVCOTeleportPortal* create(engine::ValueMap record, const engine::Vec2& position,
                                      GVTarget* target, GVGameObject* source);
    ~GVCOTeleportPortal() override;

    // The loop's own values, then "duration", "nodes" and "max_units" of
    // the creator's custom data.
    void configure(const engine::ValueMap& record) override;
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    void startTicking() override;
    void onTick() override;
    void scheduleNextTick() override;
    void goEnd() override;

    void teleportUnits();
    bool tryTeleportUnit(GVUnit* unit);
    void applyAreaModifiers();
    bool applyAreaModifiersTo(GVUnit* unit);

    int getTeleportedCount() const { return teleportedCount; }

protected:
    GVCOTeleportPortal() = default;
    friend class GVCommonObject;

private:
    int portalArmy() const;
    bool passesNameAndStateRules(GVUnit* unit) const;
    GVCommonObject* createPortalEffect(engine::ValueMap entry);

    int teleportedCount = 0;
    float delayToTeleport = 0.0f;
    int targetArmyMode = 0;
    GVRetainedList<GVCOWithLoopAnimation> endEffects;
};
