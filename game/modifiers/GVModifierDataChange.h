#pragma once

#include <string>
#include <unordered_map>

#include "game/modifiers/GVModifier.h"

// Changes a unit's own numbers while it lasts: armour, speed, its walk and
// idle animation prefixes, a skill's level, damage factor, maximum health,
// scale and immortality. A change of
// level takes the old change back before making the new one, and the end
// puts everything back.
class GVModifierUnitMainData : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void setLevel(int level) override;
    void remove() override;
    void setupFromData() override;

    virtual void applyData();
    virtual void restoreData();

protected:
    bool initialised = false;
    int armourChange = 0;
    int savedSkillLevel = 0;
    int savedMaxHealth = 0;
    int savedHealth = 0;
    int healthAfterBoost = 0;
    float savedScale = 0.0f;
    bool savedImmortality = false;
    std::string savedWalkPrefix;
    std::string savedIdlePrefix;
};

// The hero's variant: while it lasts the hero's body also shows its
// "invisible_parts" (with "toggle_units", on its attached units too) and
// leaves the "walk_trail" behind it.
class ModifierUnitDataHeroMechOleg : public GVModifierUnitMainData {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;

private:
    // Shows or hides the invisible parts on the hero and, with
    // "toggle_units", on its attached units.
    void showParts(bool shown);
};

// Changes the cooldowns, ranges and data of some of the unit's skills
// ("skills", each entry naming its "skill_id"). The end restores each
// skill's factors and the data the modifier wrote over.
class GVModifierUnitSkillData : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void setLevel(int level) override;
    void remove() override;
    void setupFromData() override;

    virtual void applyData();
    virtual void restoreData();

private:
    // Per skill id, the factors multiplied in, divided back at the end. The
    // data entries the change writes stay as it left them.
    struct Saved {
        float cooldown = 1.0f;
        float range = 1.0f;
    };
    bool initialised = false;
    std::unordered_map<std::string, Saved> saved;
};

// Gives the unit that stands on a tower another idle animation
// ("idle_prefix_unit") while it lasts.
class ModifierTowerMainData : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void setLevel(int level) override;
    void remove() override;

    virtual void applyData();
    virtual void restoreData();

private:
    // The first unit standing on the tower, when the change concerns it.
    GVUnit* changedUnit() const;

    bool initialised = false;
    std::string savedIdlePrefix;
};
