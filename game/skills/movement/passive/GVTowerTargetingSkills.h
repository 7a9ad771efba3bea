#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVTower;

// An animated skill of an enemy that, at its action moment, puts its
// "modifier" on up to "max_towers" finished towers of its target army,
// nearest first (or in random order), and may leave a decal at its feet.
class GVSkillTargetTowerAnimationModifier : public GVSkillUnitAnimation {
public:
    static GVSkillTargetTowerAnimationModifier* create(GVGameObject* owner,
                                                       engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void execAction() override;
    virtual bool isValidTowerInRange(GVGameObject* tower);
    // The filter of the tower visit: applies the modifier to a valid tower.
    bool applyTowerModifier(GVTower* tower);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTargetTowerAnimationModifier() = default;

    int towerArmy() const;

    int maxTowers = 1;
    engine::Vec2 decalOffset;
};

// A passive aura that, once per cooldown, puts its "modifier" on the towers
// in its range (and "modifier_units" on units), counts whom it reached and
// marks, for the tower menu, the towers it would reach at its next level.
class GVSkillTargetTowerPasiveAura : public GVSkill {
public:
    static GVSkillTargetTowerPasiveAura* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void showAffected() override;

    virtual bool isValidAuraTower(GVGameObject* tower);
    virtual bool isValidAuraUnit(GVGameObject* unit);
    virtual int getAffectedTowers() const { return affectedTowers; }
    virtual void setAffectedTowers(int count) { affectedTowers = count; }
    virtual int getAffectedUnits() const { return affectedUnits; }
    virtual void setAffectedUnits(int count) { affectedUnits = count; }

    // The delay before "aura_size" is posted after the count changed.
    static constexpr float kSizeEventDelay = 0.033f;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTargetTowerPasiveAura() = default;

    int towerArmy() const;
    bool isInsideRange(const engine::Vec2& point, int width) const;
    void postSizeChange();

    int maxTowers = 2147483647;
    int maxUnits = 2147483647;
    engine::ValueMap marker;
    int affectedTowers = 0;
    int affectedUnits = 0;
};
