#pragma once

#include <string>

#include "game/skills/tower/TowerSkillTimer.h"
#include "game/towers/GVSkillTowerBaseAbility.h"

namespace engine {
class Sprite;
}

// Abilities that fire a skill the tower (or the shooter standing on it)
// already carries, kept idle until the player uses the power; they refuse
// with the out-of-range feedback when that skill cannot start now.
class GVSkillTowerFiringAbility : public GVSkillTowerBaseAbility {
public:
    bool startAbility() override;

protected:
    // How one kind fires its skill.
    struct Firing {
        bool checksLiveAbility;  // refuses when it is not the tower's ability
        bool onShooter;          // the skill is the first attached unit's
        bool cancelsFirst;       // the owner of the skill cancels its skills first
        bool runsIdle;           // the tower returns to its idle loop
    };
    explicit GVSkillTowerFiringAbility(Firing how) : firing(how) {}
    // The object that carries the fired skill (the tower or its shooter).
    GVGameObject* skillCarrier() const;

    Firing firing;
};

#define VELMORA_FIRING_ABILITY(Name, ...)                                     \
    class Name : public GVSkillTowerFiringAbility {                          \
    public:                                                                   \
        static Name* create(GVGameObject* owner, engine::ValueMap record);   \
                                                                              \
    protected:                                                                \
        template <typename T>                                                 \
        friend T* createSkillObject(GVGameObject* owner, engine::ValueMap r); \
        Name() : GVSkillTowerFiringAbility(Firing{__VA_ARGS__}) {}           \
    }

// The mortar's barrage, the ice cooler's blast: the tower's own skill.
VELMORA_FIRING_ABILITY(GVSkillTowerBaseAbilityMortar, true, false, true, true);
VELMORA_FIRING_ABILITY(SkillTowerBaseAbilityIceCooler, true, false, true, true);
// Fires the tower's skill without disturbing what the tower is doing.
VELMORA_FIRING_ABILITY(SkillTowerAbilityMouseketer, true, false, false, false);
// Fires even when it is not the tower's registered ability.
VELMORA_FIRING_ABILITY(SkillTowerBaseAbilityBlazingWatcher, false, false, true, false);
// The shooter's skill.
VELMORA_FIRING_ABILITY(GVSkillTowerBaseAbilityFlameCannon, true, true, true, false);
VELMORA_FIRING_ABILITY(GVSkillTowerBaseAbilitySniper, true, true, true, false);

#undef VELMORA_FIRING_ABILITY

// The shooter's strike; when the power becomes ready the shooter also fires
// "on_cooldown_zero_skill".
class SkillTowerBaseAbilityAerialStrikeBase : public GVSkillTowerFiringAbility {
public:
    static SkillTowerBaseAbilityAerialStrikeBase* create(GVGameObject* owner,
                                                         engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void onAbilityReady() override;
    const std::string& getCooldownZeroSkill() const { return cooldownZeroSkill; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerBaseAbilityAerialStrikeBase()
        : GVSkillTowerFiringAbility(Firing{true, true, true, false}) {}

    std::string cooldownZeroSkill;
};

// The tremor drill queues a run on the tower: "overheat_start", "overheat"
// "tremor_amount" times, then "overheat_end".
class SkillTowerBaseAbilityTremorDrill : public GVSkillTowerBaseAbility {
public:
    static SkillTowerBaseAbilityTremorDrill* create(GVGameObject* owner, engine::ValueMap record);
    bool startAbility() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerBaseAbilityTremorDrill() = default;
};

// The machine gunner's burst: for "duration" seconds the shooter's
// "bullet_storm" ticks in place of its "normal_shoot", with a ripple under
// the tower and a glow on it.
class GVSkillTowerBaseAbilityMachineGunner : public GVSkillTowerBaseAbility {
public:
    ~GVSkillTowerBaseAbilityMachineGunner() override;
    static GVSkillTowerBaseAbilityMachineGunner* create(GVGameObject* owner,
                                                        engine::ValueMap record);
    bool startAbility() override;
    // The burst ends: normal shooting again, the effects fade away.
    void endBurst();

    static constexpr const char* kBurstSkill = "bullet_storm";
    static constexpr const char* kNormalSkill = "normal_shoot";

    GVGameObject* getRippleEffect() const { return rippleEffect; }
    engine::Sprite* getGlowSprite() const { return glowSprite; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerBaseAbilityMachineGunner() = default;

    void createEffects();
    void fadeEffects();

    // Retained while the burst runs; their layers hold them too.
    GVGameObject* rippleEffect = nullptr;
    engine::Sprite* glowSprite = nullptr;
    // Counts bursts, so that only the end of the latest one ends the burst.
    int burst = 0;
    // Runs the end of the burst: on the tower, the start of any of its
    // skills stops it, and the shooter would never shoot normally again.
    TowerSkillTimer burstTimer;
};

// The magnetron opens a portal at its target that sends the units it takes
// onto the lanes of the first path in the tower's reach.
class SkillTowerBaseAbilityMagnetron : public GVSkillTowerBaseAbility {
public:
    static SkillTowerBaseAbilityMagnetron* create(GVGameObject* owner, engine::ValueMap record);
    bool startAbility() override;

    bool arePortalPathsReady() const { return portalPathsReady; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerBaseAbilityMagnetron() = default;

    void preparePortalPaths();

    bool portalPathsTried = false;
    bool portalPathsReady = false;
};
