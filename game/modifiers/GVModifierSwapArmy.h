#pragma once

#include "game/modifiers/GVModifier.h"

// Moves a unit, with the units attached to it, to the other army while it
// lasts: a soldier turns on the player, an enemy fights for the player. A
// unit that dies on the other side stays filed there.
class GVModifierSwapArmy : public GVModifier {
public:
    void setupFromData() override;
    void remove() override;
    void swapArmy(GVUnit* unit);

private:
    bool swapped_ = false;
};
