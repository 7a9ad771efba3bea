/*
 * Forwards each late update's dt to the shared dialogue system, after the base class's own late
 * update; the constructor sets joinsLateUpdate for it.
 */
#include "game/gameplay/DialogueSystemUpdate.h"

#include <new>

#include "engine/base/InitAndAutorelease.h"
#include "game/screens/dialogue/DialogueSystem.h"

DialogueSystemUpdate* DialogueSystemUpdate::create() {
    return engine::initAndAutorelease(new (std::nothrow) DialogueSystemUpdate());
}

DialogueSystemUpdate::DialogueSystemUpdate() { joinsLateUpdate = true; }

void DialogueSystemUpdate::lateUpdate(float dt) {
    GVGameObject::lateUpdate(dt);
    DialogueSystem::getInstance()->updateHold(dt);
}
