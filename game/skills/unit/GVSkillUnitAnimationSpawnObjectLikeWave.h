#pragma once

#include <functional>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// An animated cast whose action sends a wave of stage objects along the
// owner's path: one object every "step_delay" seconds, "step_distance"
// nodes apart, from the owner's node toward the end of the path (and with
// "run_backwards" a second wave toward its start), skipping blocked nodes,
// the screen shaking at every forward step. The waves run on the owner's
// linked node, so they end when the owner leaves the game.
class GVSkillUnitAnimationSpawnObjectLikeWave : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationSpawnObjectLikeWave* create(GVGameObject* owner,
                                                           engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    bool isValidTarget(GVUnit* unit) override;
    void execAction() override;
    void loadLevelValues() override;

    void shakeStep();
    void forwardStep();
    void backwardStep();

    int getForwardSteps() const { return forwardSteps; }
    int getBackwardSteps() const { return backwardSteps; }
    int getStepDistance() const { return stepDistance; }
    const gvDataPath& getForwardPosition() const { return forwardPosition; }
    const engine::Vec2& getForwardPoint() const { return forwardPoint; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationSpawnObjectLikeWave() = default;

    bool isBlocked(int node) const;
    // Runs `step` `count` times on the owner's linked node, `stepDelay`
    // apart, the first at once.
    void runSteps(int count, const std::function<void()>& step);
    // The "object" description at the level, at the node's point on lane 0
    // (or a random lane).
    engine::Vec2 placeObjectAt(int node);
    // Plays "sound_on_decal" at a forward step, spaced along the path.
    void playDecalSound(int node);

    gvDataPath forwardPosition;
    gvDataPath backwardPosition;
    int lastNode = 0;
    int firstNode = 1;
    int lastSoundNode = 0;
    int forwardSteps = 0;
    int backwardSteps = 0;
    int stepDistance = 0;
    float stepDelay = 0.0f;
    engine::Vec2 forwardPoint;
    engine::Vec2 backwardPoint;
    int desiredDistance = -1;
    int nodesRange = 0;
    bool randomSubpath = false;
};
