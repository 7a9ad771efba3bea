#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVTarget;
class GVUnit;

// Raises fresh corpses around a point beside the caster: at the action
// moment each corpse found becomes a unit of the caster's army (or a
// common object) on the corpse's path place, and goes at once. The search
// claims each corpse it chooses with the "modifier" marker, so a second
// caster searching meanwhile finds it taken and does not start on it.
class GVSkillUnitAnimationNecromancer : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationNecromancer* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    // A corpse about to go, inside the range around the search centre and
    // not claimed yet. Asking claims nothing.
    bool isValidTarget(GVUnit* unit) override;
    // The base search; then claims the corpses it chose.
    bool findTargets() override;
    void execAction() override;
    // Raises the record's corpse, which the search claimed; false when it
    // has gone or left the walk since.
    bool raiseCorpse(GVTarget* record);

    // The caster's position plus the offset, mirrored with the caster.
    engine::Vec2 getSearchCentre() const;
    // A body nobody has claimed yet, either lying in its last seconds before
    // it fades or already hidden and waiting to be taken away.
    static bool isFreshCorpse(const GVUnit* unit);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationNecromancer() = default;

    bool isClaimed(const GVUnit* unit) const;
    void claim(GVTarget* record);

    engine::Vec2 centreOffset;
};

// Replaces living units of one type near the caster by units of another,
// each keeping its share of health.
class GVSkillUnitAnimationSwapUnit : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationSwapUnit* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The base conditions and at least "min_units" units to swap.
    bool canStart() override;
    bool isValidTarget(GVUnit* unit) override;
    // At most "max_units" swaps, in the order the stage offers the units.
    void execAction() override;
    bool swapIfValid(GVUnit* unit);

    // The health a unit of `newMaximum` gets for `health` of `maximum`:
    // the same share, rounded up.
    static int carriedHealth(int health, int maximum, int newMaximum);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationSwapUnit() = default;

    int targetSide() const;

    int minUnits = 1;
    int maxUnits = 1;
};
