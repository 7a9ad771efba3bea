#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVBullet;

// The boss's third-wave attack ("skill_final_boss_third_wave"): each cast
// drops a series of projectiles from above the screen onto random nodes of
// the listed paths and lanes, a random delay apart and, as far as ten
// retries allow, apart from each other. Each projectile's impact object is
// told the path position it lands on. The first cast of the fight drops
// "unit_amount_at_wave_start", later ones "unit_amount_during_wave".
class SkillFinalBossThirdWave : public GVSkillUnitAnimation {
public:
    static SkillFinalBossThirdWave* create(GVGameObject* owner, engine::ValueMap record);

    // The skill base only: the cast keys of the animated base keep their
    // defaults.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void execAction() override;

    // One drop: indicators at the chosen point and the projectile above it
    // (answered; null when there was nowhere to drop or nothing to drop).
    GVBullet* launchDrop();
    // The series is over: the next one may use any ground again.
    void clearDropPositions() { dropPositions.clear(); }
    // A path, lane and node for the next drop (see the .cpp for the rules).
    gvDataPath chooseDropPoint();

    const std::vector<engine::Vec2>& getDropPositions() const { return dropPositions; }
    const std::vector<gvDataPath>& getPathEnds() const { return pathEnds; }
    int getOwnPathEnd() const { return ownPathEnd; }

    static constexpr int kDropAttempts = 11;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillFinalBossThirdWave() = default;

private:
    std::vector<gvDataPath> pathEnds;
    float stopShare = 0.0f;
    int ownPathEnd = -1;
    bool relativeSpawn = false;
    std::vector<engine::Vec2> dropPositions;
};
