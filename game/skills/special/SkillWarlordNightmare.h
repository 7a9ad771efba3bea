#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/skills/movement/passive/GVSkillUnitPassiveSpawn.h"

namespace engine {
class EventCustom;
}

// The warlord nightmare's level-up ("warlord_nightmare_level_up"): when
// another unit of the owner's name dies, an effect plays at the owner's
// feet and the unit "new_unit" takes its place on its path. Only that
// death starts it, never the skill update.
class SkillWarlordNightmareLevelUp : public GVSkillUnitAnimation {
public:
    static SkillWarlordNightmareLevelUp* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;

    void onUnitDeath(engine::EventCustom* event);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillWarlordNightmareLevelUp() = default;

    void placeEffect();

    GVOwnerEventListeners listeners;
};

// The warlord nightmare's summons ("warlord_nightmare_summon"): a passive
// spawner whose k-th spawn waits until the unit has walked to node
// "spawn_nodes"[path][k] of its path; a path without an entry never spawns.
class SkillWarlordNightmareSummon : public GVSkillUnitPassiveSpawn {
public:
    static SkillWarlordNightmareSummon* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void start() override;

    int getSummonCount() const { return summonCount; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillWarlordNightmareSummon() = default;

    int summonCount = 0;
};
