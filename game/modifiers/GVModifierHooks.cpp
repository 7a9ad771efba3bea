/*
 * Keeps one hook table for the whole process, replaced whole by install, and picks a target army
 * even without a getTargetArmy hook.
 */
#include "game/modifiers/GVModifierHooks.h"

GVModifierHooks& GVModifierHooks::get() {
    static GVModifierHooks hooks;
    return hooks;
}

void GVModifierHooks::install(const GVModifierHooks& hooks) { get() = hooks; }

int GVModifierHooks::targetArmy(int army, int mode) const {
    if (getTargetArmy) return getTargetArmy(army, mode);
    if (mode == 1) return army;
    if (mode == 2) return 3;
    return army == 0 ? 1 : 0;
}
