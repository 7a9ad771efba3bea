#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

class GVStage;
class GVTarget;

// The command centre's air strike ("air_strike"): three planes cross the
// stage from left to right in "flight_duration" seconds; every target found
// at the start is marked with "modifier" at once and bombed when the planes
// pass over its x. The cast lasts the flight, targets or not.
class SkillTowerAirStrike : public GVSkill {
public:
    static SkillTowerAirStrike* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;

    // Marks the target now and bombs it when the planes pass.
    void scheduleDrop(GVTarget* record);
    void dropOnTarget(GVTarget* record);

    float getFlightDuration() const { return flightDuration; }

    // Where the planes start, in the top layer, and how far they fly.
    static constexpr float kFlightDistance = 1350.0f;
    // The planes cross this much of the stage per flight duration.
    static constexpr float kDropDivisor = 1100.0f;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerAirStrike() = default;

    // Fields in declaration order.
    GVStage* scene = nullptr;  // the running stage at init
    float flightDuration = 0.0f;
};

// The command centre's shot ("command_center_range"): the ordinary ranged
// shot, with "animation_start_flipped" and "shoot_position_flipped" used
// when its target stands left of the tower (or straight below it).
class SkillTowerCommandCenterRange : public GVSkillTowerSimpleAnimationRange {
public:
    static SkillTowerCommandCenterRange* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;

    bool isMirrored() const { return mirrored; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerCommandCenterRange() = default;

    // Kept between casts: a cast with no known target keeps the last side.
    bool mirrored = false;
};
