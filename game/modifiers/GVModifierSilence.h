#pragma once

#include "game/modifiers/GVModifier.h"

// Silences the skills of its target while it lasts. Several silences stack:
// the target counts them and its skills speak again only when the last one
// has gone.
class GVModifierSilence : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;
};
