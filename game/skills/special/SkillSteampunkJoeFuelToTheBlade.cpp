/*
 * Turns the damage its owner takes into a charge and spends it through another skill of the same
 * owner. onReceiveDamage fills the store, canStart measures it and start passes the result to the
 * area attack. canStart is more than a test: each call that finds the owner and its area attack
 * also moves the gauge on the body.
 */
#include "game/skills/special/SkillSteampunkJoeFuelToTheBlade.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitAnimationMultipleTargetOnArea.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;

VELMORA_DEFINE_SKILL_CREATE(SkillSteampunkJoeFuelToTheBlade)

namespace {

// The gauge closes this share of its gap to the charge every step.
constexpr float kGaugeEasing = 0.2f;

}  // namespace

bool SkillSteampunkJoeFuelToTheBlade::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    useHealthPercentage = boolOr(data, "use_health_percentage", false);
    damageThreshold = floatOr(data, "damage_treshold", 0.0f);
    damageMultiplier = floatOr(data, "damage_multiplier", 0.0f);
    // The charge is measured against the threshold.
    if (!(damageThreshold > 0.0f)) {
        // The negated comparison refuses NaN as well as 0 and below, so canStart can divide by the
        // threshold.
        engine::log("SkillSteampunkJoeFuelToTheBlade: \"damage_treshold\" must be above 0; skill refused");
        return false;
    }
    targetSkillId = get(data, "target_skill").asString();
    if (getTargetSkill() == nullptr) {
        engine::log("SkillSteampunkJoeFuelToTheBlade: no area attack \"%s\" listed before it; skill refused",
                    targetSkillId.c_str());
        return false;
    }
    // Comes after the last refusal, so a refused skill is not left registered as a listener.
    if (auto* unit = dynamic_cast<GVUnit*>(ownerObject)) unit->addDamageListener(this);
    return true;
}

void SkillSteampunkJoeFuelToTheBlade::refreshLevelValues() {
    GVSkill::refreshLevelValues();
    damageMultiplier = floatOr(data, "damage_multiplier", 0.0f);
}

void SkillSteampunkJoeFuelToTheBlade::onReceiveDamage(int amount) {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr || unit->isDead()) return;
    storedDamage += amount;
}

GVSkillUnitAnimationMultipleTargetOnArea* SkillSteampunkJoeFuelToTheBlade::getTargetSkill() const {
    GVGameObject* self = getOwner();
    return dynamic_cast<GVSkillUnitAnimationMultipleTargetOnArea*>(
        self != nullptr ? self->getSkill(targetSkillId) : nullptr);
}

float SkillSteampunkJoeFuelToTheBlade::currentCharge() const {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    float charge = static_cast<float>(storedDamage);
    if (useHealthPercentage) {
        const int maxHealth = unit != nullptr ? unit->getMaxHealth() : 0;
        // With 300 stored and a maximum health of 1200 the charge is 0.25, so the threshold must
        // be a share too.
        charge = maxHealth > 0 ? charge / static_cast<float>(maxHealth) : 0.0f;
    }
    return charge;
}

bool SkillSteampunkJoeFuelToTheBlade::canStart() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return false;
    const float charge = currentCharge();
    chargeRatio = charge / damageThreshold;
    GVSkillUnitAnimationMultipleTargetOnArea* area = getTargetSkill();
    if (area == nullptr) return false;
    // While the area attack runs the gauge aims at full, although the store was emptied when it
    // was triggered.
    if (self->getActiveSkill() == area || chargeRatio > 1.0f) chargeRatio = 1.0f;
    // From 0 toward a ratio of 1 the gauge goes 0.2, 0.36, 0.488. This stands before the threshold
    // test so that it also moves while the charge is too low.
    chargeGauge += (chargeRatio - chargeGauge) * kGaugeEasing;
    self->setBodyFillValue(chargeGauge);
    if (charge < damageThreshold) return false;
    return GVSkill::canStart();
}

void SkillSteampunkJoeFuelToTheBlade::start() {
    GVSkillUnitAnimationMultipleTargetOnArea* area = getTargetSkill();
    if (area == nullptr) return;
    // The fraction is cut off: 1.5 x 101 gives 151. A product beyond the int range stops at its
    // limit.
    const int damage = engine::truncateSaturating<int>(damageMultiplier * static_cast<float>(storedDamage));
    area->setDamageRange(damage, damage);
    // If the attack does not trigger, the stored damage is kept for the next try.
    if (area->manualTrigger()) storedDamage = 0;
}
