/*
 * Runs a modifier's fixed step, where the effects move even when the modifier is stopped, and
 * reads its key and id.
 */
#include "game/core/GVModifierBase.h"

#include "engine/base/ValueLookup.h"
#include "game/core/GVGameObject.h"

void GVModifierBase::step(float delta) {
    if (tower.get() == nullptr) moveEffects();
    if (stopped) return;
    lastDelta = delta;
    // A remaining time of exactly 0 skips the countdown, so nothing expires here.
    if (remaining != 0.0f && timed) {
        remaining -= delta;
        if (remaining <= 0.0f) {
            customRemove();
            return;
        }
    }
    update();
}

std::string GVModifierBase::getKey() const { return engine::valueAt(workingData, "key").asString(); }

std::string GVModifierBase::getId() const { return engine::valueAt(workingData, "id").asString(); }
