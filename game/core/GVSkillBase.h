#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVGameObject;
class GVSkill;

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

// A skill as its owner and the folders below the skills see it: what a game
// object asks of the skills it keeps (ticks, starts, cancels, levels,
// silences, touches) and what a modifier changes in one (levels, factors,
// the working record). `GVSkill` is the only class that derives from it; a
// lower folder holds a `GVSkillBase*` where a higher one holds the
// `GVSkill*`, and `asSkill` turns the first into the second.
//
// The values read on every step (the key, the id, the level and the flags
// the owner tests) live here and are read without a virtual call.
class GVSkillBase : public engine::Ref {
public:
    // The skill this base belongs to.
    GVSkill* asSkill() const { return skill_; }

    // Makes the skill a record describes for `owner`, autoreleased; null
    // when its "key" names no kind or the record is refused. The skill
    // framework installs the maker at start-up.
    using Maker = GVSkillBase* (*)(GVGameObject* owner, const engine::ValueMap& record);
    static void installMaker(Maker maker);
    static GVSkillBase* make(GVGameObject* owner, const engine::ValueMap& record);

    // --- The working record ---
    // A writable record may be edited by the caller: the flags the tick
    // reads from it are read again on the next tick.
    engine::ValueMap& getData() {
        markRecordChanged();
        return data;
    }
    const engine::ValueMap& getData() const { return data; }
    // Replaces the working record; nothing is read again but the flags the
    // tick reads.
    void setData(const engine::ValueMap& record) {
        data = record;
        markRecordChanged();
    }
    // The "key" (class) and "id" (name) of the record; empty when absent.
    // Owners look their skills up by key every step: the key is kept and
    // read again only once the record has changed.
    const std::string& getKey() const;
    std::string getId() const;

    // --- Plain reads ---
    int getLevel() const { return level; }
    int getInitialLevel() const { return initialLevel; }
    int32_t getType() const { return type; }
    bool isCancelable() const { return canBeCanceled; }
    bool canSilence() const { return canBeSilenced; }

    // --- What the owner asks ---
    // The per-step tick.
    virtual void update(float dt) = 0;
    // Begins a cast; tests nothing (callers decide).
    virtual void start() = 0;
    // The skill's effect.
    virtual void execAction() = 0;
    virtual void levelUp() = 0;
    virtual void setLevel(int level) = 0;
    virtual void silence() = 0;
    virtual void unsilence() = 0;
    // False when the skill refused.
    virtual bool cancel(bool force) = 0;
    // The owner takes this skill off its list: calls the skill scheduled and
    // that have not run yet never run.
    virtual void dropScheduledCalls() = 0;
    // Places the record's "add_deco" object on the owner.
    virtual void addDecoration(float x, float y) = 0;
    virtual void onOwnerRemoved() = 0;
    virtual void onTouch(const engine::Vec2& point) = 0;
    // Forgets an object that leaves play (or is set aside, like a
    // deactivated unit). The owner calls it only when it can matter:
    //  - when a handle may still name the object (`hasLiveHandles`), or the
    //    object is null;
    //  - always, for a skill that holds objects by raw pointer.
    // An object that no handle names is reached by no handle, so a skill that
    // follows objects only through handles (`GVWeak`, `GVTarget`) has nothing
    // to forget then; a skill kind that keeps a game object by raw pointer
    // (a retained list, an identity compared by address) must call
    // `holdObjectsByPointer` in its constructor, or it is not told.
    virtual void removeTarget(GVGameObject* object) = 0;
    // Set once, by the constructor of a kind that keeps game objects by raw
    // pointer; the owner counts these skills as they join its list.
    bool holdsObjectsByPointer() const { return holdsObjectsByPointer_; }
    // A skill that keeps its owner at a parent gives, in `point`, where the
    // owner stands while it has no holder; the others answer false.
    virtual bool getFollowAnchor(engine::Vec2& /*point*/) const { return false; }
    // The owner's alternating skills take turns: the one whose turn it is
    // starts by itself, the others wait.
    void setManualType() { type = GVSkillTypeManual; }
    void setAutomaticType() { type = GVSkillTypeAutomatic; }

    // --- What the owner unit asks ---
    // cooldownRemaining = cooldown x cooldownFactor.
    virtual void resetCooldown() = 0;
    // Starts on request when the start conditions hold.
    virtual bool manualTrigger() = 0;
    virtual bool onBlocked() = 0;
    virtual void onBlockStarted() = 0;
    virtual bool getContinueBlocking() = 0;
    virtual bool preventsMoving() = 0;
    virtual bool onWalkFree() = 0;
    virtual bool doMovement(const engine::Vec2& point) = 0;
    virtual bool onWalkArrived() = 0;
    // False vetoes the owner unit's death.
    virtual bool onDeath(bool flag) = 0;
    virtual void applyUnlock() = 0;
    virtual engine::ValueMap getStatsInfo() = 0;
    // The owner has just received damage.
    virtual void onDamageReceived() = 0;
    // A damage listener of its owner unit (`GVUnit::addDamageListener`) is
    // told, after each hit, the hit points it cost; nothing by default.
    virtual void onReceiveDamage(int /*amount*/) {}
    // The owner's level changed: a skill with "activate_on_level" takes the
    // level its thresholds give; nothing by default.
    virtual void activateOnLevel(int /*ownerLevel*/) {}

    // --- What a modifier changes ---
    virtual void refreshLevelValues() = 0;
    virtual void multiplyRangeFactor(float x) = 0;
    virtual void divideRangeFactor(float x) = 0;
    virtual void multiplyCooldownFactor(float x) = 0;
    virtual void divideCooldownFactor(float x) = 0;
    virtual void mergeData(const std::string& key, engine::ValueMap map) = 0;
    virtual void setDataValue(const std::string& key, engine::ValueVector list) = 0;
    virtual void mergeDataShallow(const std::string& key, const engine::ValueMap& map) = 0;
    virtual void assignDataValue(const std::string& key, const engine::Value& value) = 0;
    virtual void applyStatsData(engine::ValueMap override) = 0;
    virtual void addMissChance(float delta) = 0;

protected:
    explicit GVSkillBase(GVSkill* skill) : skill_(skill) {}

    // For the constructors of the kinds that keep game objects by raw
    // pointer: `removeTarget` is then called for every object that leaves.
    void holdObjectsByPointer() { holdsObjectsByPointer_ = true; }

    // Moves on with every change of the working record made through this
    // class, and with every level or statistics reload, which rewrite it:
    // a skill that keeps a value it reads from the record every step reads
    // it again when the version it read it at is no longer this one.
    uint32_t getRecordVersion() const { return recordVersion_; }
    void markRecordChanged() {
        stepFlagsStale = true;
        ++recordVersion_;
    }

    engine::ValueMap data;
    int32_t type = GVSkillTypeAutomatic;
    int32_t level = 0;
    int32_t initialLevel = 0;
    bool canBeCanceled = true;
    bool canBeSilenced = false;
    // The record's flags every tick reads are stale: every change of the
    // record made through this class sets it, and the next tick reads them
    // again.
    bool stepFlagsStale = true;

private:
    GVSkill* const skill_;
    uint32_t recordVersion_ = 0;
    bool holdsObjectsByPointer_ = false;
    // The record's "key" as of `keyVersion_`.
    mutable std::string key_;
    mutable uint32_t keyVersion_ = UINT32_MAX;
};
