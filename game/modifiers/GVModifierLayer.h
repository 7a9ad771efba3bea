#pragma once

#include "game/modifiers/GVModifier.h"

// Moves its target into the scene layer "layer" at drawing order "z" while
// it lasts, and into "layer_out" at "z_out" when it ends. The target keeps
// its running actions across both moves.
class GVModifierLayer : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;

private:
    void moveTargetTo(const char* layerKey, const char* zKey);
};
