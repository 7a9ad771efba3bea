#pragma once

#include <functional>

#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/towers/GVSkillTowerBaseAbility.h"

class GVCommonObject;

// Abilities that put status effects on what lies around the tower. They
// share the effect they apply: a copy of a description in their data with
// the ability's level-up items written into it as "stats_data".
class GVSkillTowerEffectAbility : public GVSkillTowerBaseAbility {
public:
    // The description under `key` with the stats items written in; the
    // stored data is not changed.
    engine::Value buildModifierValue(const char* key);
    // Applies the "modifier" value to `target` at the ability's level.
    void applyModifierTo(GVGameObject* target, GVGameObject* source);

protected:
    GVSkillTowerEffectAbility() = default;
};

// The ring of objects the nuclear tower and the thermal blast place around
// the tower, only toward the paths.
class GVSkillTowerRingAbility : public GVSkillTowerEffectAbility {
public:
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The ring points follow the range the ability has now.
    void addDecoration(float x, float y) override;
    // The base filter, the "modifier" id not excluded, the unit's reference
    // point inside the ability's range around the tower.
    bool isValidTarget(GVUnit* unit) override;
    // One ring object on every ring point, each after a random moment of
    // up to 0.1 s; nothing while a ring still lives.
    virtual void spawnRingObjects(const engine::ValueMap& description);

    const std::vector<engine::Vec2>& getInnerRingPoints() const { return innerRingPoints; }
    const std::vector<engine::Vec2>& getOuterRingPoints() const { return outerRingPoints; }
    std::vector<GVCommonObject*> getRingObjects() const;

protected:
    GVSkillTowerRingAbility() = default;

    // Finds targets; without any, fires toward a path when "do_without_target"
    // allows, else shows the feedback. False when refused.
    bool decideToFire();
    // The resolved "object" description at the ability's level.
    engine::ValueMap ringDescription();
    // Every ring object fades over `seconds` (or plays `animation`) and goes.
    void removeRing(const std::string& animation, float seconds);
    engine::Node* linkedNode() const;

    std::vector<engine::Vec2> innerRingPoints;
    std::vector<engine::Vec2> outerRingPoints;
    std::vector<GVWeak<GVCommonObject>> ringObjects;
};

// The nuclear discharge: rings the tower and, for "duration" seconds, applies
// "modifier" to every enemy in range once per cooldown.
class GVSkillTowerBaseAbilityNuclear : public GVSkillTowerRingAbility {
public:
    static GVSkillTowerBaseAbilityNuclear* create(GVGameObject* owner, engine::ValueMap record);
    bool startAbility() override;
    bool canStart() override;
    void start() override;
    void execAction() override;
    void spawnRingObjects(const engine::ValueMap& description) override;
    void onOwnerRemoved() override;
    void createDecals();
    void endDischarge();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerBaseAbilityNuclear() = default;

    // Plays the tower's `animation` and, when it ends, runs `next` on the
    // linked node: chained on the tower, `next` would be lost whenever one
    // of the tower's skills starts meanwhile, and the discharge would never
    // end (the modifier applied for good, the ring left standing).
    void animateThen(const char* animation, std::function<void()> next);
};

// The thermal blast: an effect object over the area carrying the modifiers,
// a ring of decals for "duration" seconds and an effect on the tower.
class SkillTowerAbilityThermalblast : public GVSkillTowerRingAbility {
public:
    static SkillTowerAbilityThermalblast* create(GVGameObject* owner, engine::ValueMap record);
    bool startAbility() override;
    void onOwnerRemoved() override;
    void createDecals();
    void exitDecals();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerAbilityThermalblast() = default;
};

// The wifi babies cry: "modifier" on every enemy in range at once.
class SkillTowerAbilityWifiBabies : public GVSkillTowerEffectAbility {
public:
    static SkillTowerAbilityWifiBabies* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool isValidTarget(GVUnit* unit) override;
    bool startAbility() override;
    const engine::Vec2& getTowerFxPosition() const { return towerFxPosition; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerAbilityWifiBabies() = default;

    engine::Vec2 towerFxPosition;
};

// The command centre's order: "modifier" on the nearest towers of its army,
// at most "max_towers" of them.
class SkillTowerBaseAbilityCommandCenter : public GVSkillTowerEffectAbility {
public:
    static SkillTowerBaseAbilityCommandCenter* create(GVGameObject* owner,
                                                      engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool startAbility() override;
    virtual bool isValidTower(GVGameObject* tower);
    bool boostTower(GVGameObject* tower);
    int getMaxTowers() const { return maxTowers; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerBaseAbilityCommandCenter() = default;

    int maxTowers = 0;
};
