#pragma once

#include "game/modifiers/GVModifier.h"

// A dodge marker: acts only through its duration and its effect objects.
class ModifierUnitDodge : public GVModifier {};
