#pragma once

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/skills/unit/GVSkillUnitAnimationMelee.h"

class GVUnit;

// Spawns the units of "spawns" at the start of their paths
// ("brella_spawn_at_start_paths"): each entry names "path", "subpath"
// (lane), "delay" and "unit"; delayed entries wait on the owner's linked
// node, so another cast of the owner does not cancel them.
class SkillBrellaSpawnStartPaths : public GVSkillUnitAnimation {
public:
    static SkillBrellaSpawnStartPaths* create(GVGameObject* owner, engine::ValueMap record);

    void execAction() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaSpawnStartPaths() = default;

private:
    void spawnEntry(const engine::ValueMap& entry);
};

// Dreadfur's answer to Brella's death ("dreadfur_on_brella_death"): when a
// unit named "brella" dies it unlocks its owner's "DESBLOQUEO_DE_SKILL" and
// casts its own start-path spawns.
class SkillDreadfurOnBrellaDeath : public SkillBrellaSpawnStartPaths {
public:
    static SkillDreadfurOnBrellaDeath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void onUnitDeath(GVUnit* dying);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillDreadfurOnBrellaDeath() = default;

private:
    GVOwnerEventListeners listeners;
};

// A stage unit's skill ("skill_brella_bat_stage_boss_death"): when a unit
// named "dreadfur" dies, a "brella_bat" enters "spawn_node_distance" nodes
// behind it (at the first usable node from there on; none when the path
// has no usable node left) and the owner leaves play.
class SkillBrellaBatStageOnBossDeath : public GVSkillUnitAnimation {
public:
    static SkillBrellaBatStageOnBossDeath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;
    void onUnitDeath(GVUnit* dying);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaBatStageOnBossDeath() = default;

private:
    GVWeak<GVGameObject> deadUnit;
    gvDataPath deadPlace;
    GVOwnerEventListeners listeners;
};

// Cast by a unit while a living "dreadfur" is in its range ("brella_revive"):
// puts "modifier_on_self" on the caster.
class SkillBrellaBatRevive : public GVSkillUnitAnimation {
public:
    static SkillBrellaBatRevive* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaBatRevive() = default;
};

// Dreadfur's melee attack ("dreadfur_melee_disengage"): after each attack it
// breaks free of its blocker and can be neither blocked nor attack in melee
// for "disengage_time" seconds.
class SkillDreadfurMeleeDisengage : public GVSkillUnitAnimationMelee {
public:
    static SkillDreadfurMeleeDisengage* create(GVGameObject* owner, engine::ValueMap record);

    void finish() override;
    void endDisengage();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillDreadfurMeleeDisengage() = default;
};
