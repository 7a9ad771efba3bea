// Cancelling a skill, silencing it, and forgetting objects that left play.

#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

bool GVSkill::cancel(bool force) {
    if (type == GVSkillTypeCustomCancel) return cancelCustom(force);
    return cancelActive(force);
}

bool GVSkill::cancelActive(bool force) {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return true;
    if (ownerObject->getActiveSkill() != this) {
        // The owner stops acting (stunned, dying, out of play): what its
        // last cast left to do later goes with the cast's own actions.
        if (force) ++ownerActsGeneration_;
        return true;
    }
    if (!canBeCanceled && !force) return false;
    ++ownerActsGeneration_;
    ownerObject->stopAllActions();
    ownerObject->setActiveSkill(nullptr);
    // The cooldown counts from the start of the cast; a cast cut short
    // waits it anew, but one that ran past it stays ready, or a skill fired
    // again by its owner while it still runs (the aerial strike's) could
    // never fire.
    if (!(cooldownRemaining < 0.0f)) resetCooldown();
    stopLoopSound();
    cancelActiveCustom();
    if (turnOnLayerOnStart && !layers.empty()) ownerObject->setLayersVisible(layers, false);
    return true;
}

void GVSkill::silence() {
    if (canBeSilenced) silenced = true;
}

void GVSkill::unsilence() { silenced = false; }

void GVSkill::removeTarget(GVGameObject* object) {
    // The records follow units through handles: an object no handle names
    // is followed by none of them.
    if (object == nullptr || !object->hasLiveHandles()) return;
    // The records stay in their lists; they only stop following the object.
    if (target) target->clearIfObject(object);
    if (actionTarget) actionTarget->clearIfObject(object);
    for (GVTarget* entry : targets) entry->clearIfObject(object);
    for (GVTarget* entry : hitTargets) entry->clearIfObject(object);
}
