#pragma once

#include "game/modifiers/GVModifier.h"

// Silences the skills of its object while it lasts. Several silences stack:
// the object counts them and its skills speak again only when the last one
// has gone.
class GVModifierSilence : public GVModifier {
public:
    static GVModifierSilence* create(const engine::ValueMap& data, GVGameObject* source);

protected:
    void onApply() override;
    void onEnd() override;
};
