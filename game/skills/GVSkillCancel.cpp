// Cancelling a skill, silencing it, and forgetting objects that left play.

#include "game/gameplay/GVGameObject.h"
#include "game/skills/GVSkill.h"

bool GVSkill::cancel(bool force) {
    if (type == GVSkillTypeCustomCancel) return cancelCustom(force);
    return cancelActive(force);
}

bool GVSkill::cancelActive(bool force) {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr || ownerObject->getActiveSkill() != this) return true;
    if (!canBeCanceled && !force) return false;
    ownerObject->stopAllActions();
    ownerObject->setActiveSkill(nullptr);
    resetCooldown();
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
    // The records stay in their lists; they only stop following the object.
    auto forget = [object](GVWeak<GVGameObject>& handle) {
        if (handle.is(object)) handle.reset();
    };
    forget(target);
    for (auto& entry : targets) forget(entry);
    forget(actionTarget);
    for (auto& entry : hitTargets) forget(entry);
}
