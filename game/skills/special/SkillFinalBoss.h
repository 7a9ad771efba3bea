#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/skills/movement/passive/GVTowerTargetingSkills.h"

namespace engine {
class FiniteTimeAction;
}
class GVUnit;

// The spawner skill of the last stage ("skill_co_final_boss_spawn"), owned
// by the stage's final-boss spawner object and started at every wave start.
// On wave 1 it brings the boss ("unit") in at its owner's position; on wave
// 5 it starts the boss's "teleport_start", removes it 2 s later and 1 s
// after that lets "finalboss_hadron" enter while the scene shakes. Every
// other wave it does nothing.
class SkillCOFinalBossSpawn : public GVSkill {
public:
    static SkillCOFinalBossSpawn* create(GVGameObject* owner, engine::ValueMap record);

    // Acts on the running wave; never marks itself active nor restarts its
    // cooldown.
    void start() override;

    // The boss brought in on wave 1; null before, and once it is gone.
    GVUnit* getSpawnedBoss() const;
    // The scene's shake as the second form lands (4.4333 s in all).
    static engine::FiniteTimeAction* createLandingShake();

    static constexpr float kRemoveDelay = 2.0f;
    static constexpr float kEntryDelay = 1.0f;
    static constexpr int kSecondFormPath = 1;
    static constexpr int kSecondFormNode = 33;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillCOFinalBossSpawn() = default;

private:
    void spawnBoss();
    void startSecondForm();
    void removeBoss();
    void enterSecondForm();

    GVWeak<GVGameObject> spawnedBoss;
};

// Pulls its owner back along its path ("skill_final_boss_mecha_teleport"):
// once when its health falls to "max_health_percentage", once more at
// "second_max_health_percentage", then never again. The owner hides, moves
// "nodes_distance" nodes back and shows itself after "teleport_duration".
class SkillFinalBossMechaTeleport : public GVSkill {
public:
    static SkillFinalBossMechaTeleport* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;
    // While hidden: the owner is put at its destination.
    void execAction() override;

    int getTeleportCount() const { return teleportCount; }
    const engine::Vec2& getDestination() const { return destination; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillFinalBossMechaTeleport() = default;

private:
    void reappear();

    float teleportDuration = 0.0f;
    int nodesDistance = 0;
    int teleportCount = 0;
    engine::Vec2 destination;
};

// The boss's second-wave attack on towers ("skill_final_boss_second_wave"):
// the tower-modifier cast, during wave 2 only.
class SkillFinalBossSecondWave : public GVSkillTargetTowerAnimationModifier {
public:
    static SkillFinalBossSecondWave* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillFinalBossSecondWave() = default;
};

// The boss's fourth-wave reinforcements ("skill_final_boss_fourth_wave"):
// during wave 4, up to "unit_amount" units of "unit" enter where the paths
// come onto the screen, on the lane "unit_paths" gives for the run, at
// least 100 points apart; after "max_spawns" runs (or once "unit_paths" has
// no entry for the run) the skill stops for good.
class SkillFinalBossFourthWave : public GVSkillUnitAnimation {
public:
    static SkillFinalBossFourthWave* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void execAction() override;

    int getRunCount() const { return runCount; }

    static constexpr float kMinimumSpacing = 100.0f;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillFinalBossFourthWave() = default;

private:
    int runCount = 0;
};
