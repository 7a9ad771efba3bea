#pragma once

#include "game/skillcore/GVSkill.h"

class GVTower;

// An upgrade entry in a tower's skill list. It never ticks; when the tower
// unlocks it, it switches skills on or off, swaps or adds units and objects
// and shows parts; removing it (a higher tier replaces it) undoes part of
// that.
class UnlockableSkill : public GVSkill {
public:
    static UnlockableSkill* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void applyUnlock() override;
    bool isUnlockApplied() override { return unlockApplied; }
    void removeUnlock() override;

    // The apply again, for a unit that came after it, without the keys that
    // bring units, soldiers or objects ("change_soldiers", "spawn_unit",
    // "add_objects").
    void reapplyUnlock();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    UnlockableSkill() = default;

    GVTower* tower() const;
    void applySteps(bool withSpawns);
    // "target_skill_soldiers" and "target_skill_units".
    void applyToUnits();
    void switchToTargetSkill();
    void changeSoldiers(const std::string& type);
    // The tower's rally point moves to the soldier: to its squad first when
    // `squadFirst`, else to its rally point or its position.
    void moveRallyPointTo(const std::string& soldierName, bool squadFirst);
    void spawnUnit();
    void addObjects();
    // "visible_parts" and "invisible_parts": parts of the owner's skeletal
    // body shown or hidden, and of its created objects ("toggle_children",
    // showing only) and attached units ("toggle_units").
    void showParts();
    void hideParts();

    bool unlockApplied = false;
};

// An unlock that also applies "power_up" status effects to its owner.
class UnlockablePowerUp : public UnlockableSkill {
public:
    static UnlockablePowerUp* create(GVGameObject* owner, engine::ValueMap record);
    void applyUnlock() override;
    void removeUnlock() override;

    // The "power_up" effects on the owner, each allowed to stack.
    void applyPowerUp();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    UnlockablePowerUp() = default;
};

// The medal of honour replaces the tower's unit with a decorated one and
// gives it what the tower's other applied unlocks gave the old one.
class UnlockeableSkillMedalHonor : public UnlockableSkill {
public:
    static UnlockeableSkillMedalHonor* create(GVGameObject* owner, engine::ValueMap record);
    void applyUnlock() override;
    void removeUnlock() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    UnlockeableSkillMedalHonor() = default;
};
