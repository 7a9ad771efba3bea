#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// An animated cast that puts "modifier" on its own owner: optionally only
// while the owner fights ("on_fighting", not against bosses with
// "on_fighting_exclude_boss") or while at least "min_units" valid targets
// (inside "area") exist. While the cast runs after its action the owner may
// stand higher ("y_adjust_on_action") and carry its head elsewhere
// ("head_position_on_action"); the end or cancel of the cast restores both
// and lifts the "modifier_to_finish" modifiers.
class GVSkillUnitAnimationModifierOnSelf : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationModifierOnSelf* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void execAction() override;
    void finish() override;
    bool isValidTarget(GVUnit* unit) override;
    void cancelActiveCustom() override;
    void refreshLevelValues() override;

    void removeFinishModifiers();
    // Puts back what the last action changed; nothing when no action ran
    // since the last restore.
    void restoreActionChanges();

    int getMinUnits() const { return minUnits; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationModifierOnSelf() = default;

    engine::ValueVector modifiersToFinish;
    int minUnits = 1;
    float savedHeight = 0.0f;
    engine::Vec2 savedHeadPosition;
    bool onlyDeadTargets = false;
    // Set by an action that changed the height or head; cleared on restore.
    bool actionChangesSaved = false;
};
