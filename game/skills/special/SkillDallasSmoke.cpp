/*
 * Adds one delayed hit over an army to the object spawner's cast. loadLevelValues() settles the
 * damage bounds, start() queues damageUnits(), and that passes the units of the target army to
 * damageUnit(), which filters them and deals the damage.
 */
#include "game/skills/special/SkillDallasSmoke.h"

#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillDallasSmoke)

void SkillDallasSmoke::loadLevelValues() {
    GVSkillUnitObjectsSpawner::loadLevelValues();
    damageType = intOr(data, "damage_type", 0);
    ignoreArmorPoints = intOr(data, "ignore_armor_points", 0);
    const ValueMap custom = getCustomData();
    // Custom data with a "damage_min" supplies both bounds, and the per-level values are then not
    // read.
    if (!custom.empty() && has(custom, "damage_min")) {
        damageMin = get(custom, "damage_min").asInt();
        damageMax = intOr(custom, "damage_max", 0);
        return;
    }
    damageMin = special_skill::damageBoundForLevel(data, "damage_min", level);
    damageMax = special_skill::damageBoundForLevel(data, "damage_max", level);
}

void SkillDallasSmoke::start() {
    GVSkillUnitAnimation::start();
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    // Queued on the owner itself, so the hit is tied to the owner's own actions.
    scheduleOn(self, skill_record::floatOr(data, "action_time_damage", 0.0f),
               [this] { damageUnits(); });
}

void SkillDallasSmoke::damageUnits() {
    GVGameObject* self = getOwner();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (self == nullptr || layer == nullptr) return;
    const int army = GVLayerEntities::getTargetArmy(self->getArmyType(), targetArmy);
    // No upper bound: every unit in play that is hit counts.
    layer->countUnits(army, 0, [this](GVUnit* unit) { return damageUnit(unit); }, nullptr, false);
}

bool SkillDallasSmoke::damageUnit(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (self == nullptr || unit == nullptr || !isValidTarget(unit)) return false;
    if (!unit->isActive()) return false;
    // Each unit gets its own roll, scaled by the owner's factor and cut to a whole number: a roll
    // of 41 at 1.5 gives 61. A product too large for an int is clamped instead of overflowing.
    const int amount = engine::truncateSaturating<int>(static_cast<float>(GVUtils::randomInt(damageMin, damageMax)) *
                                        self->getDamageFactor());
    unit->receiveDamage(amount, damageType, ignoreArmorPoints, nullptr, self, 0.0f);
    return true;
}
