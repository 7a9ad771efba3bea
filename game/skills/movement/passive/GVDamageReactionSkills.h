#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/SkillUnitOnReceiveDamage.h"

// Small unit skills that need no cast of their own. Most are driven by
// their cooldown: `start` restarts it and does one thing, without the base
// start (the skill never becomes the owner's active skill).

// Hurts its owner by "damage_over_time" (true damage) every cooldown.
class GVSkillUnitSelfDamageOverTime : public GVSkill {
public:
    static GVSkillUnitSelfDamageOverTime* create(GVGameObject* owner, engine::ValueMap record);
    void loadLevelValues() override;
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitSelfDamageOverTime() = default;

    int damagePerStart = 0;
};

// The owner wears one modifier of "modifiers" at a time, in list order,
// changing each cooldown; the first change comes on the first update.
class GVSkillUnitSwapModifiers : public GVSkill {
public:
    static GVSkillUnitSwapModifiers* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;
    const std::string& getCurrentModifierId() const { return currentId; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitSwapModifiers() = default;

    engine::ValueVector modifiers;
    int nextIndex = 0;
    std::string currentId;
};

// Once the owner's health share falls to "hp_threshold_percentage", the
// owner drops what it does, plays "animation_start" and, "action_time"
// later, takes the new data of the record. It fires once.
class SkillUnitDataOnDamaged : public SkillUnitOnReceiveDamage {
public:
    static SkillUnitDataOnDamaged* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;
    void execAction() override;
    void onReceiveDamage(int damage) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitDataOnDamaged() = default;

    void forEachNamedSkill(const char* key, void (*action)(GVSkill*));

    float healthThreshold = 0.0f;
};

// Puts "modifier_on_self" on its owner every cooldown.
class SkillUnitModifierOnSelf : public GVSkill {
public:
    static SkillUnitModifierOnSelf* create(GVGameObject* owner, engine::ValueMap record);
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitModifierOnSelf() = default;
};

// Every cooldown, each unit of the target army in range takes the damage,
// or dies outright ("instakill_fx") when the damage would leave it at 0.
// With "damage" 0 the damage is drawn once between "damage_min" and
// "damage_max" and kept.
class SkillUnitPassiveInstakill : public GVSkill {
public:
    static SkillUnitPassiveInstakill* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    bool isValidTarget(GVUnit* unit) override;
    void start() override;
    void loadLevelValues() override;
    int getDamage() const { return damage; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitPassiveInstakill() = default;

    void hit(GVUnit* unit);

    int damage = 0;
    int damageMin = 0;
    int damageMax = 0;
};

// Plays its start sound every cooldown.
class SkillUnitPassiveSound : public GVSkill {
public:
    static SkillUnitPassiveSound* create(GVGameObject* owner, engine::ValueMap record);
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitPassiveSound() = default;
};

// Tells the tower that spawned its owner that one of its attached units is
// gone, through the tower's skill "skill_id".
class GVSkillUnitPassiveDettachFromTower : public GVSkill {
public:
    static GVSkillUnitPassiveDettachFromTower* create(GVGameObject* owner,
                                                      engine::ValueMap record);
    bool onDeath(bool flag) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveDettachFromTower() = default;
};

// Moves the owner's health bar to (0, "life_bar_y") while it is held in an
// idle melee block, and back when it is not. Never starts.
class GVSkillUnitPassiveMovePositionsOnIdleBlock : public GVSkill {
public:
    static GVSkillUnitPassiveMovePositionsOnIdleBlock* create(GVGameObject* owner,
                                                              engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    bool isBarMoved() const { return barMoved; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveMovePositionsOnIdleBlock() = default;

    bool barMoved = false;
};

// The owner's recently-damaged timer: every hit restarts the cooldown, and a
// whole cooldown without hits clears the owner's recently-damaged flag.
class GVSkillUnitPassiveRefreshRecentlyDamaged : public GVSkill {
public:
    static GVSkillUnitPassiveRefreshRecentlyDamaged* create(GVGameObject* owner,
                                                            engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveRefreshRecentlyDamaged() = default;
};
