#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/uikit/GVRetainedList.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// The animated skill that, at its action point, acts on every valid unit of
// an army around its owner or around a point offset from it: it applies
// modifiers, deals area damage, can kill outright, and lays decals and
// objects. It starts only when enough valid units stand in the area; with an
// offset it tries the mirrored side first.
//
// With "prefer_better_targets", units that already carry the skill's
// modifier are put aside and hit only to fill the places left by units that
// do not.
class GVSkillUnitAnimationMultipleTargetOnArea : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationMultipleTargetOnArea* create(GVGameObject* owner,
                                                            engine::ValueMap record);
    ~GVSkillUnitAnimationMultipleTargetOnArea() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void finish() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    // The base range, plus "extra_range" while a hit is under way.
    int getRange() override;
    void cancelActiveCustom() override;
    void removeTarget(GVGameObject* object) override;
    void flipTowardTarget() override;

    // Called once after the hit pass with the number of units it hit.
    virtual void hitDeferredTargets(int hitCount);
    virtual bool canReceiveModifiers(GVUnit* target);
    // The hit pass's predicate, which also hits the units it accepts.
    virtual bool isValidAreaTarget(GVUnit* target);
    // The effect on one unit.
    virtual void hitUnit(GVUnit* target);

    // (0, 0), the offset, or the mirrored offset, by the side chosen last.
    engine::Vec2 getCenterOffset() const;
    void updateLookForwardNodes();
    bool isTargetAhead(GVUnit* target);

    int getSideMode() const { return sideMode; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    // Another skill sets the strength of the next hit before triggering it.
    void setDamageRange(int minimum, int maximum) {
        damageMin = minimum;
        damageMax = maximum;
    }
    const std::vector<GVUnit*>& getDeferredTargets() const { return deferredTargets.items(); }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    // The deferred targets are kept by pointer.
    GVSkillUnitAnimationMultipleTargetOnArea() { holdObjectsByPointer(); }

    // The army the skill acts on.
    int targetArmyOfOwner() const;
    // The "area_damage" of one hit (no instant kill).
    void dealAreaDamage(GVUnit* target);
    // Takes the first deferred target off the list and hits it; false when
    // none is left.
    bool hitFirstDeferredTarget();
    // The owner's anchor world position or its position.
    engine::Vec2 basePoint(bool realPosition) const;

    // Fields in declaration order.
    int damageMin = 0;
    int damageMax = 0;
    int ignoreArmorPoints = 0;
    int damageType = 0;
    float hpDamageFactor = 0.0f;
    bool areaInstakill = false;
    // 0 centred on the owner, 1 the mirrored offset, 2 the offset.
    int sideMode = 0;
    engine::Vec2 centerOffset;
    bool dontFlipOffsetY = false;
    int minUnits = 1;
    bool lookForward = false;
    std::vector<gvDataPath> lookForwardNodes;
    engine::Vec2 lookForwardOrigin;
    bool excludeByModifierKey = false;
    bool preferBetterTargets = false;
    GVRetainedList<GVUnit> deferredTargets;
    bool usePredictedNode = true;
    engine::Vec2 lookForwardTargetPos;
    bool hasRange = false;
    bool hitUnderWay = false;
};

// The area skill restricted to units whose health has fallen to a share of
// their maximum ("unit_health_percentage"); its modifier does the healing.
class GVSkillUnitAnimationHeal : public GVSkillUnitAnimationMultipleTargetOnArea {
public:
    static GVSkillUnitAnimationHeal* create(GVGameObject* owner, engine::ValueMap record);

    bool isValidTarget(GVUnit* unit) override;
    bool isInCrowdRange(GVUnit* unit, const engine::Vec2& point) override;
    bool needsHealing(GVUnit* unit) const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationHeal() = default;

private:
    // The record's "unit_health_percentage", asked for every candidate of
    // every search: read again only when the record has changed.
    double healthShare() const;
    mutable double healthShare_ = 0.0;
    mutable uint32_t healthShareVersion_ = UINT32_MAX;
};

// The area skill acting on both armies, with "enemy_modifiers" for units of
// the opposing army and "ally_modifiers" for the others.
class GVSkillUnitAnimationMultipleTargetOnAreaAll
    : public GVSkillUnitAnimationMultipleTargetOnArea {
public:
    static GVSkillUnitAnimationMultipleTargetOnAreaAll* create(GVGameObject* owner,
                                                               engine::ValueMap record);

    bool canStart() override;
    void start() override;
    bool canReceiveModifiers(GVUnit* target) override;
    void hitUnit(GVUnit* target) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationMultipleTargetOnAreaAll() = default;

    // The modifiers meant for `target`: "enemy_modifiers" or "ally_modifiers".
    const engine::Value& modifiersFor(GVUnit* target) const;
};
