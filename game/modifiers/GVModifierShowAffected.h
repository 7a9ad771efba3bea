#pragma once

#include "game/modifiers/GVModifier.h"

// A marker whose effect objects show what something would affect. The
// gameplay scene lists the markers so that it can take them all off at once.
class GVModifierShowAffected : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;
};
