#pragma once

class GVGameObject;

// How a healing bullet credits its shooter: a limited life among the
// shooter's skills (key "lifetime") counts the healing and ends once it has
// healed its "max_healing". Nothing happens for a shooter without one, or
// for a null shooter. Needs no stage. Defined with that skill
// (game/skills/unit/GVSkillUnitPassiveLifetime), which the bullets below it
// cannot name.
void creditHealing(GVGameObject* healer, int amount);
