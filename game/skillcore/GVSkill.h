#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVSkillBase.h"
#include "game/core/GVWeak.h"

namespace engine {
class Node;
}
class GVGameObject;
class GVTarget;
class GVUnit;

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
// levels them. A skill keeps only a weak handle to its owner, so a skill that
// outlives its owner (held by a pass) does nothing. Its targets are shared
// `GVTarget` records: the skill retains each record it keeps (target, action
// target, every entry of its target and hit lists) and releases it when it
// lets go; a record only follows its unit weakly.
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
// from their record by "key". The owner holds it as its `GVSkillBase`.
class GVSkill : public GVSkillBase {
public:
    ~GVSkill() override;

    // A plain skill (the kinds that need no code of their own) for `owner`,
    // autoreleased; null when it cannot be made.
    static GVSkill* create(GVGameObject* owner, engine::ValueMap record);

    // --- Record and initialisation ---
    // Reads the keys common to all skills and, when the level is not 0,
    // loads the level values. Always true.
    virtual bool init(GVGameObject* owner, engine::ValueMap record);

    // The working record, its key and id: see GVSkillBase.
    const engine::ValueMap& getBaseData() const { return baseData; }
    GVGameObject* getOwner() const { return owner.get(); }

    // --- Life cycle ---
    // The per-step tick.
    void update(float dt) override;
    // Per-step work while this skill is the owner's active skill.
    virtual void updateCustom() {}
    virtual void updateCooldown();
    virtual bool canStart();
    // Begins a cast; tests nothing (callers decide).
    void start() override;
    virtual void finish();
    // The skill's effect.
    void execAction() override {}
    // Starts on request when the start conditions hold.
    bool manualTrigger() override;
    // Places the record's "add_deco" object on the owner.
    void addDecoration(float x, float y) override;
    // cooldownRemaining = cooldown x cooldownFactor.
    void resetCooldown() override;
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
    void refreshLevelValues() override;
    void levelUp() override;
    void setLevel(int level) override;
    // Stores the level only; nothing is reloaded.
    void setLevelValue(int value) { level = value; }
    void activateOnLevel(int ownerLevel) override;
    virtual int getRange();
    void multiplyRangeFactor(float x) override;
    void divideRangeFactor(float x) override;
    void multiplyCooldownFactor(float x) override;
    void divideCooldownFactor(float x) override;
    void mergeData(const std::string& key, engine::ValueMap map) override;
    void setDataValue(const std::string& key, engine::ValueVector list) override;
    void mergeDataShallow(const std::string& key, const engine::ValueMap& map) override;
    void assignDataValue(const std::string& key, const engine::Value& value) override;
    // The owner has just received damage.
    void onDamageReceived() override {}
    // An attack of this skill has dealt `damage` to `target` (the callback
    // attacks hand to `GVUnit::receiveDamage`); nothing by default.
    virtual void onDamageReceived(GVUnit* /*target*/, int /*damage*/) {}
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

    // --- Statistics ---
    void applyStatsData(engine::ValueMap override) override;
    engine::ValueMap getStatsInfo() override;
    virtual engine::ValueMap getCustomData() { return statValues; }
    virtual void setCustomData(engine::ValueMap values) { statValues = std::move(values); }

    // --- Cancellation, silencing and owner notices ---
    // False when the skill refused.
    bool cancel(bool force) override;
    bool cancelActive(bool force);
    virtual void cancelActiveCustom() {}
    virtual bool cancelCustom(bool /*force*/) { return true; }
    virtual bool forceCancel() { return cancel(true); }
    bool onBlocked() override { return false; }
    // False vetoes the owner unit's death.
    bool onDeath(bool /*flag*/) override { return true; }
    void onOwnerRemoved() override {}
    void onTouch(const engine::Vec2& /*point*/) override {}
    virtual bool isActionAvailable() { return true; }
    bool onWalkArrived() override { return false; }
    bool doMovement(const engine::Vec2& /*point*/) override { return false; }
    void onBlockStarted() override {}
    bool onWalkFree() override { return false; }
    void silence() override;
    void unsilence() override;
    bool preventsMoving() override { return preventMoving; }
    // A bullet this skill fired, whose record names the skill under
    // "warn_skill", has arrived at `target`; skills that wait for their
    // projectile override it.
    virtual void receiveProyectil(GVTarget* /*target*/) {}
    virtual void showAffected() {}
    // Forgets an object that leaves play.
    void removeTarget(GVGameObject* object) override;
    void applyUnlock() override {}
    virtual bool isUnlockApplied() { return false; }
    virtual void removeUnlock() {}
    GVTarget* getTarget() const { return target; }
    // Retains the new record (null is allowed) and releases the old one.
    virtual void setTarget(GVTarget* record);
    GVTarget* getActionTarget() const { return actionTarget; }
    virtual void setActionTarget(GVTarget* record);
    bool getContinueBlocking() override { return continueBlocking; }
    virtual void setContinueBlocking(bool value) { continueBlocking = value; }
    // The owner takes this skill off its list: calls the skill scheduled and
    // that have not run yet never run.
    void dropScheduledCalls() override;

    // --- Miss chance ---
    void addMissChance(float delta) override;
    bool rollMissChance();
    virtual bool isTargetExempt(GVGameObject* /*unit*/) { return false; }

    // --- Plain reads ---
    bool isMainSkill() const { return isMain; }
    bool isDummy() const { return dummy; }
    // A dummy skill never starts; clearing the flag wakes it.
    void setDummy(bool value) { dummy = value; }
    bool isSilenced() const { return silenced; }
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
    // Appends to the list, which retains the record.
    void addTarget(GVTarget* record);
    void addHit(GVTarget* record);
    const std::vector<GVTarget*>& getTargetRecords() const { return targets.items(); }
    const std::vector<GVTarget*>& getHitRecords() const { return hitTargets.items(); }
    // The units the target and hit lists still follow.
    std::vector<GVGameObject*> getTargets() const;
    std::vector<GVGameObject*> getHits() const;
    bool isTargetLost() const { return targetLost; }
    int32_t getChosenPath() const { return chosenPath; }

    // --- Targeting ---
    // The crowd search when the record asks for crowds, else the list
    // search.
    virtual bool findTargets();
    // Up to `maxTargets` units of the target army that pass `targetFilter`;
    // fewer than `minTargets` is a failure.
    virtual bool findTargetsInScene();
    // The unit with the largest crowd of at least `crowdMinTargets` around
    // it; the record sits at the crowd's mean position.
    bool findCrowdTargets();
    // Takes the next action target of a cast (see the .cpp for the order).
    virtual void retarget();
    // Asked while the action target is still alive: true replaces it anyway.
    virtual bool shouldRetarget() { return false; }
    // The side and already-hit rules of retargeting.
    bool isValidRetarget(GVGameObject* candidate);
    // The unit filter behind `targetFilter`; tests no distance.
    virtual bool isValidTarget(GVUnit* unit);
    // Skills whose filter turns away units outside a range ellipse say so
    // here (its centre and range, true), so the list search can skip far
    // units without asking the filter.
    virtual bool getSearchArea(engine::Vec2& /*centre*/, float& /*range*/) { return false; }
    // The filter for game objects that are not units.
    virtual bool isValidTargetObject(GVGameObject* object);
    // The unit filter, then: the unit is (forward) or is not yet (not
    // forward) past the owner tower's node on its path, 0.7 s ahead.
    virtual bool isValidTowerTarget(GVUnit* unit, bool forward);
    // Inside the crowd ellipse around `point` (`crowdRange` wide).
    virtual bool isInCrowdRange(GVUnit* unit, const engine::Vec2& point);
    // Sets `chosenPath` to the path where the owner tower's ability acts.
    void chooseTowerPath(bool forward);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkill();

    // The tick up to the start test: its time step, the checks that end a
    // tick early, the cooldown and the owner's active skill. False when the
    // tick ends there.
    bool tickBeforeStart(float dt);

    // Runs `call` on `node` after `delay` seconds, unless this skill was
    // taken off its owner or destroyed in the meantime.
    void scheduleOn(engine::Node* node, float delay, std::function<void()> call);
    // Runs `call` after `delay` seconds for as long as the owner acts on
    // this skill's behalf: on the owner's linked node, so that the owner's
    // return to its idle animation does not cut it, and dropped when this
    // skill's cast is cancelled, the owner's skills are cancelled by force
    // (a stun, its death, its leaving play) or the owner leaves the game.
    void scheduleWhileOwnerActs(float delay, std::function<void()> call);
    // `call` wrapped so that it does nothing once this skill was taken off
    // its owner or destroyed; for callbacks handed to actions on the owner.
    std::function<void()> guardCall(std::function<void()> call) const;
    // The owner when it is a unit / a tower (null otherwise).
    GVGameObject* getOwnerUnit() const { return ownerUnit.get(); }

    // Every skill of every object is ticked each step, and most ticks end
    // early: what a tick reads comes first, to share as few cache lines as
    // possible with the rest.
    GVWeak<GVGameObject> owner;
    bool isMain = false;
    bool dummy = false;
    bool silenced = false;
    bool runOnInactive = false;
    bool updateWhileDisabled = false;
    bool overrideOtherSkill = false;
    bool cooldownOverride = false;
    // The record's flags every tick reads, kept out of the working record so
    // that a tick looks nothing up by name (read again once GVSkillBase's
    // `stepFlagsStale` is set). Only GVSkill reads them.
    bool setDummyOnTry = false;
    bool notUpdateOnBases = false;
    int32_t waveStart = 0;
    float deltaTime = 0.0f;
    float cooldown = 0.0f;
    float cooldownRemaining = 0.0f;
    float cooldownFactor = 1.0f;
    GVWeak<GVGameObject> ownerUnit;
    // The rest in declaration order.
    GVTarget* target = nullptr;        // retained
    GVTarget* actionTarget = nullptr;  // retained
    GVWeak<GVGameObject> ownerTower;
    engine::ValueMap baseData;
    // `data`, `type`, `level`, `initialLevel`, `canBeCanceled` and
    // `canBeSilenced` are kept by GVSkillBase.
    float xpMultiplier = 0.0f;
    bool preventMoving = false;
    float cooldownWait = 0.15f;
    float chance = 0.0f;
    int32_t targetArmy = 0;
    bool targetsDeadUnits = false;
    bool targetsFlyingUnits = false;
    bool targetsOnlyArmoredUnits = false;
    bool targetsSilenceableUnits = false;
    bool hasPop = false;
    GVRetainedList<GVTarget> targets;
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
    GVRetainedList<GVTarget> hitTargets;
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
    // The filters handed to the scene's searches; they call the virtual
    // `isValidTarget` and `isInCrowdRange` of this skill.
    std::function<bool(GVUnit*)> targetFilter;
    std::function<bool(GVUnit*, const engine::Vec2&)> crowdRangeFilter;


private:
    // Shared with every call the skill scheduled; cleared when the skill
    // leaves its owner or dies, which turns the pending calls into no-ops.
    struct Life {
        GVSkill* skill;
    };
    std::shared_ptr<Life> life_;
    // Calls of `scheduleWhileOwnerActs` run only while this is the number
    // they were scheduled with; a cancel moves it on.
    uint32_t ownerActsGeneration_ = 0;
    // The record's "custom_fills" while a list search runs: the filter asks
    // for it once per candidate, and the record does not change meanwhile.
    const engine::Value* searchFills_ = nullptr;
    // The "add_deco" object placed on the owner, while it stands.
    GVWeak<GVGameObject> placedDecoration;

    void readStepFlags();

    void readCommonKeys();
    void levelUpLinkedSkills();
};
