#pragma once

class GVUnit;

// What the modifiers in a unit's damage slots make of a blow, before the
// unit's shield skill and armour: the shield modifier absorbs its share,
// then the on-damage modifier counts what is left. A slot counts only while
// its modifier is still one of the unit's own. `amount` becomes what goes
// on down the damage path; false when the shield took the whole blow, which
// ends there. Defined by those modifiers (game/modifiers).
bool passBlowThroughModifierSlots(GVUnit* unit, int& amount, float penetration);
