#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"

class GVUnit;
class ModifierSilenceFinalBoss;

// A tower as the modifiers on it see it: the stat modifiers that may reach
// its soldiers, the block that stops it acting, the final boss's silence
// that takes its touches. `GVTower` answers it; a modifier whose target is
// a tower keeps it beside its tower handle (`GVModifier::getTower`).
class GVModifiedTower {
public:
    // Whether the tower's stat modifiers reach its soldiers as well.
    virtual bool isModifierAffectingSoldiers() const = 0;
    virtual GVRetainedList<GVUnit> getUnits() const = 0;
    // Cleared while a block holds the tower: taps do not select it.
    virtual void setCanAct(bool value) = 0;
    virtual void runIdleAnimation() = 0;
    // Where the quick menu opens, from the tower's position.
    virtual const engine::Vec2& getQuickMenuOffset() const = 0;
    // The final boss's silence that owns the tower's touches while it is
    // attached; null when none.
    virtual ModifierSilenceFinalBoss* getFinalBossSilence() const = 0;
    virtual void setFinalBossSilence(ModifierSilenceFinalBoss* modifier) = 0;

protected:
    ~GVModifiedTower() = default;
};
