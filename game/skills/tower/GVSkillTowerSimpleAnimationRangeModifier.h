#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

class GVUnit;

// The modifier shot of a tower ("range_modifier"): at the action time it
// applies its "modifier" to up to "max_units" enemies in range. With
// "prefer_better_targets" enemies that do not carry the modifier yet come
// first; those that do are kept aside and take the places left over.
class GVSkillTowerSimpleAnimationRangeModifier : public GVSkillTowerSimpleAnimationRange {
public:
    static GVSkillTowerSimpleAnimationRangeModifier* create(GVGameObject* owner,
                                                            engine::ValueMap record);
    ~GVSkillTowerSimpleAnimationRangeModifier() override;

    // --- Overrides ---
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The base filter, a modifier the unit accepts, and the unit's place
    // 0.7 s ahead inside the range ellipse.
    bool isValidTarget(GVUnit* unit) override;
    void execAction() override;
    void removeTarget(GVGameObject* object) override;

    // Whether the unit takes (one of) the modifier(s).
    bool acceptsModifier(GVUnit* unit);
    // The walk's filter: applies at once, or keeps the unit aside.
    bool tryApplyModifier(GVUnit* unit);
    // After the walk: the kept units fill the places left, in list order.
    void applyToDeferredUnits(int count);
    void applyModifierTo(GVUnit* unit);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    // The deferred units are kept by pointer.
    GVSkillTowerSimpleAnimationRangeModifier() { holdObjectsByPointer(); }

    // Fields in declaration order.
    bool preferBetterTargets = false;
    bool excludeByModifierKey = false;
    GVRetainedList<GVUnit> deferredUnits;  // for one action
};
