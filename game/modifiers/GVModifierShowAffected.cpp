/*
 * Lists the marker with the current stage once the base set-up has succeeded, and takes it off
 * that list on its first removal.
 */
#include "game/modifiers/GVModifierShowAffected.h"

#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

bool GVModifierShowAffected::init(GVGameObject* targetObject, engine::ValueMap data,
                                  GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    // Without a current stage the marker still starts, only unlisted.
    if (GVStage* scene = GVStage::current()) scene->addShowAffectedModifier(this);
    return true;
}

void GVModifierShowAffected::remove() {
    if (!removed) {
        retain();  // the scene's list may hold the last reference
        if (GVStage* scene = GVStage::current()) {
            scene->removeShowAffectedModifier(this);
        }
        GVModifier::remove();
        release();
        return;
    }
    GVModifier::remove();
}
