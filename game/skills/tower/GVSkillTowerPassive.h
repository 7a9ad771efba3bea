#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

class GVTower;
class GVUnit;

// Tower skills that act at once, with no animation, whenever their cooldown
// allows and nothing else of the tower runs. Their start never makes them
// the tower's active skill, so they stop nothing and block nothing.

// The instant start they share: start sound, empty hit list, cooldown and
// linked resets, then the action at once.
class GVSkillTowerInstant : public GVSkill {
public:
    void start() override;

protected:
    GVSkillTowerInstant() = default;
    GVTower* getTowerOwner() const;
};

// "range_modifier_passive": applies "modifier" to the enemies in range.
class GVSkillTowerRangeModifier : public GVSkillTowerInstant {
public:
    static GVSkillTowerRangeModifier* create(GVGameObject* owner, engine::ValueMap record);

    // The base conditions and a successful search.
    bool canStart() override;
    // The base filter, a unit that allows the modifier's "id", its anchor
    // inside the range ellipse.
    bool isValidTarget(GVUnit* unit) override;
    // The modifier on every listed target.
    void execAction() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerRangeModifier() = default;
};

// "passive_range_object": makes "object" at an enemy in range.
class GVSkillTowerRangeObject : public GVSkillTowerInstant {
public:
    static GVSkillTowerRangeObject* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    // The base filter and the unit's place 0.7 s ahead inside the range.
    bool isValidTarget(GVUnit* unit) override;
    void execAction() override;
    // Makes the resolved description at the target's floor point.
    virtual void spawnObject(const engine::ValueMap& description);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerRangeObject() = default;
};

// "idle_shooters": one cooldown after the tower's last cast, every shooter
// turns back to its idle pose.
class GVSkillTowerShooterIdle : public GVSkillTowerInstant {
public:
    static GVSkillTowerShooterIdle* create(GVGameObject* owner, engine::ValueMap record);

    // The base conditions, and no skill of the tower running.
    bool canStart() override;
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerShooterIdle() = default;
};

// "simple_animation" and "level_up": plays "animation" (a name, or one
// entry of a list chosen at random) on the owner and then finishes; with
// "touchable" a touch on the owner starts it.
class GVSkillSimpleAnimation : public GVSkill {
public:
    static GVSkillSimpleAnimation* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;
    void onTouch(const engine::Vec2& point) override;
    // A name, or a list of names played one after the other, then finish.
    virtual void playAnimation(const engine::Value& animation);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillSimpleAnimation() = default;
};
