#pragma once

#include "game/core/GVGameObject.h"

// An invisible stage object that drives the dialogue system's timers from the
// stage's late update, once per stage step, while it is in a stage.
class DialogueSystemUpdate : public GVGameObject {
public:
    static DialogueSystemUpdate* create();

    void lateUpdate(float dt) override;

protected:
    DialogueSystemUpdate();
};
