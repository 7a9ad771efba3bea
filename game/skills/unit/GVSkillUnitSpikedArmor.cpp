/*
 * Answers a hit on its owner with damage of its own: init registers the skill with the unit,
 * loadLevelValues sets the range for the level, and reflectDamage rolls within it or scales the
 * blow received.
 */
#include "game/skills/unit/GVSkillUnitSpikedArmor.h"

#include <utility>

#include "engine/base/SaturatingCast.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitSpikedArmor)

bool GVSkillUnitSpikedArmor::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    damageType = skill_record::intOr(data, "damage_type", 0);
    if (auto* unit = dynamic_cast<GVUnit*>(ownerObject)) unit->setSpikedArmorSkill(this);
    dummy = true;
    return true;
}

void GVSkillUnitSpikedArmor::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (has(data, "damage")) {
        // One fixed value fills both ends, so the roll in reflectDamage can only return that
        // number.
        damageMin = damageMax = GVUtils::getIntForLevel(level, get(data, "damage"));
    } else if (has(data, "damage_min")) {
        damageMin = GVUtils::getIntForLevel(level, get(data, "damage_min"));
        damageMax = GVUtils::getIntForLevel(level, get(data, "damage_max"));
    }
}

void GVSkillUnitSpikedArmor::reflectDamage(GVUnit* attacker, int damage) {
    if (level < 1 || attacker == nullptr) return;
    int reflected = 0;
    // No positive range means reflecting a share of the blow: 42 at a scale of 0.25 is 10.5,
    // truncated to 10.
    if (damageMax < 1) {
        const float scale = skill_record::floatOr(data, "reflect_scale", 1.0f);
        if (scale <= 0.0f) return;
        reflected = engine::truncateSaturating<int>(scale * static_cast<float>(damage));
    } else {
        reflected = GVUtils::randomInt(damageMin, damageMax);
    }
    attacker->receiveDamage(reflected, damageType, 0, nullptr, getOwner(), 0.0f);
}
