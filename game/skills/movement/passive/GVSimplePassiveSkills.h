#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class EventCustom;
}

// Unit skills that act without a cast of their own: they wait for a
// condition in their start check, react to other units' deaths, or lend
// their numbers to another part of the unit.

// Now and then mirrors a unit that stands idle (40 in 100 draws).
class GVSkillUnitPassiveIdleFlip : public GVSkill {
public:
    static constexpr float kFlipChance = 0.4f;

    static GVSkillUnitPassiveIdleFlip* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveIdleFlip() = default;

    bool resetAngleAnimation = false;
    bool doFlip = true;
};

// Heals a hurt unit by "healing_points" each cooldown once its health share
// is at most "min_health_to_activate"; by default only while it stands
// idle, out of melee and has not been hit lately.
class GVSkillUnitPassiveIdleRegeneration : public GVSkill {
public:
    static GVSkillUnitPassiveIdleRegeneration* create(GVGameObject* owner,
                                                      engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void loadLevelValues() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveIdleRegeneration() = default;

    int healingPoints = 0;
    bool overrideConditions = false;
    float minHealthShare = 1.0f;
};

// Keeps the cooldowns of the skills its reset lists name at full, on every
// step once its own cooldown has run out.
class GVSkillUnitPassiveResetSkillsCooldown : public GVSkill {
public:
    static GVSkillUnitPassiveResetSkillsCooldown* create(GVGameObject* owner,
                                                         engine::ValueMap record);
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveResetSkillsCooldown() = default;
};

// Pays "gold_reward" for each unit of its target army that dies in range.
class GVSKillUnitPassiveGoldOnDeath : public GVSkill {
public:
    static GVSKillUnitPassiveGoldOnDeath* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    int getGoldReward() const { return goldReward; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSKillUnitPassiveGoldOnDeath() = default;

    void onUnitDeath(engine::EventCustom* event);

    int goldReward = 0;
    GVOwnerEventListeners listeners;
};

// Puts "modifier" on its owner while it fights in melee, again on each
// cooldown, and ends it when the fight stops or the owner is stunned.
class GVSkillUnitPassiveAddModifierOnMelee : public GVSkill {
public:
    static GVSkillUnitPassiveAddModifierOnMelee* create(GVGameObject* owner,
                                                        engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveAddModifierOnMelee() = default;

    bool applied = false;
};

// Switches the owner's melee attack by its health share: each entry of
// "life_limits" names the melee skill used at or below its limit;
// "melee_normal" is used above them all. Never starts.
class GVSkillUnitPassiveMeleeSkillSwapByHealth : public GVSkill {
public:
    static GVSkillUnitPassiveMeleeSkillSwapByHealth* create(GVGameObject* owner,
                                                            engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    virtual void checkHealthLimits();
    std::string getCurrentMeleeId() const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveMeleeSkillSwapByHealth() = default;

    engine::ValueVector limits;
    engine::ValueMap current;
};

// Raises a unit of "unit" for its owner's army where a unit of its target
// army dies in range.
class GVSkillUnitPassiveNecromancer : public GVSkill {
public:
    static GVSkillUnitPassiveNecromancer* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool isValidTarget(GVUnit* unit) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveNecromancer() = default;

    void onUnitDeath(engine::EventCustom* event);

    GVOwnerEventListeners listeners;
};
