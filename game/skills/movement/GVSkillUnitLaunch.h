#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class Sprite;
}

// Replaces a unit's long free walks with a jet-pack jump: a launch
// animation and a decal, a parabola to the point while a copy of the shadow
// slides along the ground and exhaust puffs are left on the way up, then a
// landing. The unit is out of play in the air.
class GVSkillUnitLaunch : public GVSkill {
public:
    static GVSkillUnitLaunch* create(GVGameObject* owner, engine::ValueMap record);

    // Refuses a "jetpack" whose bounds give a flight of no length.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    void finish() override;
    void cancelActiveCustom() override;
    bool doMovement(const engine::Vec2& point) override;

    void onLaunched(const engine::Vec2& point);
    void startFlight(const engine::Vec2& point);
    void land();
    void emitParticle();

    // T for a flight of `distance` under the record's "jetpack".
    float flightLengthFor(float distance) const;
    // P(t) of the current flight.
    engine::Vec2 pointAt(float t) const;

    bool isInFlight() const { return inFlight; }
    float getFlightTime() const { return flightTime; }
    float getFlightLength() const { return flightLength; }
    const engine::Vec2& getFlightTarget() const { return target; }
    engine::Sprite* getShadowCopy() const { return shadowCopy; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitLaunch() = default;
    ~GVSkillUnitLaunch() override;

    // Back on the ground at the target at the height it left from.
    void touchDown();
    const engine::ValueMap& jetpack() const;

    float flightTime = 0.0f;
    float flightLength = 0.0f;
    float gravity = 0.0f;
    float step = 0.0f;
    float acceleration = 0.0f;
    engine::Vec2 startPosition;
    engine::Vec2 velocity;
    engine::Vec2 lastDelta;
    float startHeight = 0.0f;
    float landEarly = 0.0f;
    float particleDelay = 0.0f;
    float particleCooldown = 0.0f;
    int minDistance = 0;
    bool inFlight = false;
    engine::Vec2 target;
    engine::Vec2 displacement;
    engine::Sprite* shadowCopy = nullptr;  // retained
    engine::ValueMap launchSound;
    engine::ValueMap landSound;
    engine::ValueVector keptModifiers;
    // Between the launch and the end of the landing.
    bool launched = false;
};
