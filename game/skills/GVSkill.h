#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/gameplay/GVWeak.h"

namespace engine {
class Node;
}
class GVGameObject;

// How a skill starts and how it is cancelled (the record's "type").
enum GVSkillType : int32_t {
    // Started by the tick like an automatic skill; a cancel goes to
    // `GVSkill::cancelCustom`.
    GVSkillTypeCustomCancel = 0,
    // Started by the tick whenever `GVSkill::canStart` holds (the default).
    GVSkillTypeAutomatic = 1,
    // Never started by the tick: by events, the owner's queue, a manual
    // trigger or the skill kind itself.
    GVSkillTypeManual = 2,
};

// The order in which the scene picks a skill's targets ("search_type").
enum class GVSkillSearchType : int32_t {
    NORMAL = 0,
    CLOSE_TO_EXIT = 1,
    RANDOM = 2,
    FAR_FROM_EXIT = 3,
    MAX_HEALTH = 4,
    MAX_SHIELD = 5,
};

// A data-driven behaviour of a game object: an attack, an ability, a
// spawner, a passive. The object owns its skills (its list retains them),
// ticks them every fixed step and starts, queues, cancels, silences and
// levels them. A skill keeps only weak handles to its owner and its targets,
// so a skill that outlives its owner (held by a pass) does nothing.
//
// The skill keeps two copies of its record: `data`, which run-time changes
// edit, and `baseData`, from which the cooldown, the target count and the
// range are read and which only the statistics path rewrites.
//
// Every delayed call a skill schedules (delayed sounds, triggered actions)
// ends with the skill: once the skill is taken off its owner or destroyed,
// the calls still pending do nothing.
//
// Skill kinds derive from this class, override the virtual operations and
// call the base versions from their overrides; `GVSkillFactory` builds them
// from their record by "key".
class GVSkill : public engine::Ref {
public:
    ~GVSkill() override;

    // --- Record and initialisation ---
    // Reads the keys common to all skills and, when the level is not 0,
    // loads the level values. Always true.
    virtual bool init(GVGameObject* owner, engine::ValueMap record);

    engine::ValueMap& getData() { return data; }
    const engine::ValueMap& getData() const { return data; }
    // Replaces the working record; nothing is read again.
    void setData(const engine::ValueMap& record) { data = record; }
    const engine::ValueMap& getBaseData() const { return baseData; }
    // The "key" (class) and "id" (name) of the record; empty when absent.
    std::string getKey() const;
    std::string getId() const;
    GVGameObject* getOwner() const { return owner.get(); }

    // --- Life cycle ---
    // The per-step tick.
    virtual void update(float dt);
    // Per-step work while this skill is the owner's active skill.
    virtual void updateCustom() {}
    virtual void updateCooldown();
    virtual bool canStart();
    // Begins a cast; tests nothing (callers decide).
    virtual void start();
    virtual void finish();
    // The skill's effect.
    virtual void execAction() {}
    // Starts on request when the start conditions hold.
    virtual bool manualTrigger();
    // Places the record's "add_deco" object on the owner.
    virtual void addDecoration(float x, float y);
    // cooldownRemaining = cooldown x cooldownFactor.
    void resetCooldown();
    // The chance roll of the start conditions on its own; a failed roll
    // restarts the cooldown.
    bool rollChance();

    // --- Sounds and cooldown resets ---
    // Plays a sound description ("chance", "sounds", "random", or one entry).
    void playSound(const engine::ValueMap& description);
    // Plays one entry ("id", optional "delay").
    void playSoundEntry(const engine::ValueMap& entry);
    // Restarts the cooldowns named by the "reset_*_skills_on_start" lists.
    void resetSkillsOnStart();
    // Plays an entry for as long as this skill stays the owner's active
    // skill; every sound started this way is kept until `stopLoopSound`.
    void playSoundWhileActive(const engine::ValueMap& entry);
    void stopLoopSound();

    // --- Levels, factors and data changes ---
    virtual void loadLevelValues();
    virtual void refreshLevelValues();
    virtual void levelUp();
    virtual void setLevel(int level);
    // Stores the level only; nothing is reloaded.
    void setLevelValue(int value) { level = value; }
    void activateOnLevel(int ownerLevel);
    virtual int getRange();
    virtual void multiplyRangeFactor(float x);
    virtual void divideRangeFactor(float x);
    virtual void multiplyCooldownFactor(float x);
    virtual void divideCooldownFactor(float x);
    virtual void mergeData(const std::string& key, engine::ValueMap map);
    virtual void setDataValue(const std::string& key, engine::ValueVector list);
    void mergeDataShallow(const std::string& key, const engine::ValueMap& map);
    void assignDataValue(const std::string& key, const engine::Value& value);
    // The owner has just received damage.
    virtual void onDamageReceived() {}
    int getLevel() const { return level; }
    int getInitialLevel() const { return initialLevel; }
    int getMaxLevel() const;
    // The price of the next level.
    int getUpgradeCost() const;
    std::string getUpgradeSound() const;
    float getEffectiveCooldown() const { return cooldown * cooldownFactor; }
    void setCooldown(float seconds) { cooldown = seconds; }
    void setChance(float value) { chance = value; }
    void notifyInfoChanged();
    float getDamageMultiplier() const;
    void addExperience();
    // Schedules the timed actions of "triggered_skills" on the owner.
    void runTriggeredSkills();
    // The tower this skill works for, or null.
    GVGameObject* getOwnerTower() const;
    void setManualType() { type = GVSkillTypeManual; }
    void setAutomaticType() { type = GVSkillTypeAutomatic; }

    // --- Statistics ---
    virtual void applyStatsData(engine::ValueMap override);
    virtual engine::ValueMap getStatsInfo();
    virtual engine::ValueMap getCustomData() { return statValues; }
    virtual void setCustomData(engine::ValueMap values) { statValues = std::move(values); }

    // --- Cancellation, silencing and owner notices ---
    // False when the skill refused.
    bool cancel(bool force);
    bool cancelActive(bool force);
    bool isCancelable() const { return canBeCanceled; }
    virtual void cancelActiveCustom() {}
    virtual bool cancelCustom(bool /*force*/) { return true; }
    virtual bool forceCancel() { return cancel(true); }
    virtual bool onBlocked() { return false; }
    // False vetoes the owner unit's death.
    virtual bool onDeath(bool /*flag*/) { return true; }
    virtual void onOwnerRemoved() {}
    virtual void onTouch(const engine::Vec2& /*point*/) {}
    virtual bool isActionAvailable() { return true; }
    virtual bool onWalkArrived() { return false; }
    virtual bool doMovement(const engine::Vec2& /*point*/) { return false; }
    virtual void onBlockStarted() {}
    virtual bool onWalkFree() { return false; }
    virtual void silence();
    virtual void unsilence();
    virtual bool preventsMoving() { return preventMoving; }
    virtual void showAffected() {}
    // Forgets an object that leaves play.
    virtual void removeTarget(GVGameObject* object);
    virtual void applyUnlock() {}
    virtual bool isUnlockApplied() { return false; }
    virtual void removeUnlock() {}
    virtual GVGameObject* getTarget() { return target.get(); }
    virtual void setTarget(GVGameObject* object) { target = object; }
    virtual GVGameObject* getActionTarget() { return actionTarget.get(); }
    virtual void setActionTarget(GVGameObject* object) { actionTarget = object; }
    virtual bool getContinueBlocking() { return continueBlocking; }
    virtual void setContinueBlocking(bool value) { continueBlocking = value; }
    // The owner takes this skill off its list: calls the skill scheduled and
    // that have not run yet never run.
    void dropScheduledCalls();

    // --- Miss chance ---
    void addMissChance(float delta);
    bool rollMissChance();
    virtual bool isTargetExempt(GVGameObject* /*unit*/) { return false; }

    // --- Plain reads ---
    int32_t getType() const { return type; }
    bool isMainSkill() const { return isMain; }
    bool isDummy() const { return dummy; }
    bool isSilenced() const { return silenced; }
    bool canSilence() const { return canBeSilenced; }
    float getCooldown() const { return cooldown; }
    float getCooldownRemaining() const { return cooldownRemaining; }
    float getCooldownFactor() const { return cooldownFactor; }
    float getRangeFactor() const { return rangeFactor; }
    float getCooldownWait() const { return cooldownWait; }
    float getChance() const { return chance; }
    float getMissChance() const { return missChance; }
    int32_t getMaxTargets() const { return maxTargets; }
    int32_t getMinTargets() const { return minTargets; }
    GVSkillSearchType getSearchType() const { return searchType; }
    const engine::ValueMap& getStartSound() const { return startSound; }
    // The audio ids of the sounds playing while the cast is active.
    const std::vector<int>& getActiveSoundHandles() const { return activeSoundHandles; }
    void addTarget(GVGameObject* object) { targets.emplace_back(object); }
    void addHit(GVGameObject* object) { hitTargets.emplace_back(object); }
    // The live entries of the target and hit lists.
    std::vector<GVGameObject*> getTargets() const;
    std::vector<GVGameObject*> getHits() const;

protected:
    GVSkill();

    // Runs `call` on `node` after `delay` seconds, unless this skill was
    // taken off its owner or destroyed in the meantime.
    void scheduleOn(engine::Node* node, float delay, std::function<void()> call);
    // The owner when it is a unit / a tower (null otherwise).
    GVGameObject* getOwnerUnit() const { return ownerUnit.get(); }

    // Fields in declaration order.
    GVWeak<GVGameObject> owner;
    int32_t type = GVSkillTypeAutomatic;
    bool isMain = false;
    bool dummy = false;
    GVWeak<GVGameObject> target;
    GVWeak<GVGameObject> actionTarget;
    float deltaTime = 0.0f;
    GVWeak<GVGameObject> ownerUnit;
    GVWeak<GVGameObject> ownerTower;
    engine::ValueMap baseData;
    engine::ValueMap data;
    int32_t level = 0;
    int32_t initialLevel = 0;
    float xpMultiplier = 0.0f;
    bool updateWhileDisabled = false;
    bool overrideOtherSkill = false;
    bool canBeCanceled = true;
    bool runOnInactive = false;
    bool preventMoving = false;
    bool cooldownOverride = false;
    float cooldown = 0.0f;
    float cooldownRemaining = 0.0f;
    float cooldownWait = 0.15f;
    float chance = 0.0f;
    int32_t targetArmy = 0;
    bool targetsDeadUnits = false;
    bool targetsFlyingUnits = false;
    bool targetsOnlyArmoredUnits = false;
    bool targetsSilenceableUnits = false;
    bool hasPop = false;
    std::vector<GVWeak<GVGameObject>> targets;
    int32_t maxTargets = 0;
    int32_t minTargets = 0;
    bool castOnMoving = false;
    bool castOnlyMoving = false;
    bool castWhileFighting = false;
    bool dontCastWhileFighting = false;
    engine::ValueVector blockingModifierIds;
    bool hasRetarget = false;
    bool hasRetargetOnLoop = false;
    bool retargeting = false;
    bool retargetSameLeftOrRight = false;
    bool retargetSameUpOrDown = false;
    int32_t retargetExtraRange = 0;
    std::vector<GVWeak<GVGameObject>> hitTargets;
    bool targetLost = false;
    int32_t safeNodesStart = 0;
    int32_t safeNodesToExit = 0;
    std::string targetPositionType;
    int32_t range = 0;
    bool hasRunOnlyIfWalkType = false;
    int32_t runOnlyIfWalkType = 0;
    bool hasFilterOnlyIfWalkType = false;
    int32_t filterOnlyIfWalkType = 0;
    bool updateTargetOnExec = false;
    bool flipTowardTargetEnabled = false;
    GVSkillSearchType searchType = GVSkillSearchType::NORMAL;
    bool excludeMe = false;
    bool excludeHero = false;
    bool excludeBoss = false;
    bool hasTargetMaxHealthPercentage = false;
    float targetMaxHealthPercentage = 0.0f;
    bool hasTargetMinHealthPercentage = false;
    float targetMinHealthPercentage = 0.0f;
    bool hasMaxHealthPercentage = false;
    float maxHealthPercentage = 0.0f;
    bool continueBlocking = false;
    bool hasCrowdTarget = false;
    int32_t crowdMinTargets = 0;
    int32_t crowdRange = 0;
    bool crowdFindRandom = false;
    bool canBeSilenced = false;
    bool silenced = false;
    int32_t waveStart = 0;
    float missChance = 0.0f;
    bool hasTagFilters = false;
    engine::Value excludesTargets;
    engine::Value excludesUntargetableTargets;
    engine::Value includesTargets;
    engine::Value includesUntargetableTargets;
    bool canIncludeUntargetables = false;
    bool hasExcludeModifierId = false;
    std::string excludeModifierId;
    bool hasExcludeSkillsId = false;
    std::string excludeSkillsId;
    engine::ValueMap startSound;
    // Every sound started while active, not only the last one, so that none
    // is left playing after the cast.
    std::vector<int> activeSoundHandles;
    engine::ValueVector layers;
    bool layersShown = false;
    bool turnOnLayerOnStart = false;
    bool playStartSound = true;
    bool findTargetsWithPriority = true;
    int32_t chosenPath = -1;
    engine::ValueMap statValues;
    float rangeFactor = 1.0f;
    float cooldownFactor = 1.0f;

private:
    // Shared with every call the skill scheduled; cleared when the skill
    // leaves its owner or dies, which turns the pending calls into no-ops.
    struct Life {
        GVSkill* skill;
    };
    std::shared_ptr<Life> life_;

    void readCommonKeys();
    void levelUpLinkedSkills();
};
