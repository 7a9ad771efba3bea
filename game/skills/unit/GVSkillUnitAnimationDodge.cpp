/*
 * Reduces a melee hit on the owner and sometimes strikes back. init registers the skill on the
 * owner unit, where the attacker finds it; the attacker calls tryDodge and, on true, dodge, whose
 * result scales the damage. dodge starts the skill, runs one of two animations and schedules
 * finish for its end, so the skill stays started until that timer fires. The destructor takes the
 * registration back.
 */
#include "game/skills/unit/GVSkillUnitAnimationDodge.h"

#include "engine/2d/ActionInterval.h"
#include "engine/base/SaturatingCast.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_record::get;
using skill_record::has;

GVSkillUnitAnimationDodge* GVSkillUnitAnimationDodge::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationDodge>(owner, std::move(record));
}

GVSkillUnitAnimationDodge::~GVSkillUnitAnimationDodge() {
    // Another dodge skill may have registered on the unit since, so the pointer is cleared only
    // while it still points here.
    if (auto* unit = dynamic_cast<GVUnit*>(getOwner()); unit && unit->getDodgeSkill() == this) {
        unit->setDodgeSkill(nullptr);
    }
}

bool GVSkillUnitAnimationDodge::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (auto* unit = dynamic_cast<GVUnit*>(ownerObject)) unit->setDodgeSkill(this);
    damageType = skill_record::intOr(data, "damage_type", 3);
    return true;
}

void GVSkillUnitAnimationDodge::loadLevelValues() {
    GVSkill::loadLevelValues();
    // The record holds the share evaded, the field the share that lands: "dodge_percent" 0.75
    // gives 0.25, so a hit of 20 does 5.
    damageFactor = 1.0f - GVUtils::getFloatForLevel(level, get(data, "dodge_percent"));
    counterChance = GVUtils::getFloatForLevel(level, get(data, "chance_attack"));
    counterDamageMin = GVUtils::getIntForLevel(level, get(data, "min_damage"));
    counterDamageMax = GVUtils::getIntForLevel(level, get(data, "max_damage"));
}

bool GVSkillUnitAnimationDodge::tryDodge() {
    // The roll comes before anything is cancelled, so a failed dodge leaves the owner's running
    // skills untouched.
    if (GVUtils::randomUnit() >= chance) return false;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !ownerObject->canCancelAllSkills(false)) return false;
    ownerObject->cancelAllSkills(false);
    return true;
}

float GVSkillUnitAnimationDodge::dodge() {
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return damageFactor;
    if (!has(data, "animation")) {
        // The base finish is enough here: the shadow has not been hidden yet, so there is nothing
        // to show again.
        GVSkill::finish();
        return damageFactor;
    }
    const bool counter = GVUtils::randomUnit() < counterChance;
    const char* animationKey = counter ? "animation_attack" : "animation";
    auto* animate = dynamic_cast<engine::FiniteTimeAction*>(
        ownerObject->createAnimateAction(get(data, animationKey).asString()));
    // The dodge ends with its animation; a body without the animation ends
    // it at once.
    float length = 0.0f;
    if (animate != nullptr) {
        length = animate->getDuration();
        ownerObject->runAction(animate);
    }
    scheduleOn(ownerObject, length, [this] { finish(); });
    if (counter) {
        scheduleOn(ownerObject, get(data, "actions_time_attack").asFloat(),
                   [this] { counterAttack(); });
    } else if (hidesShadow()) {
        if (auto* unit = dynamic_cast<GVUnit*>(ownerObject)) unit->hideShadowOnDeath();
    }
    return damageFactor;
}

void GVSkillUnitAnimationDodge::counterAttack() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    // The partner is looked up when the blow falls, not when the dodge began, so one that has
    // left, died or become inactive by then takes no damage.
    GVUnit* victim = unit ? unit->getPartner() : nullptr;
    if (victim == nullptr || !victim->isActive() || victim->isDead()) return;
    const int roll = GVUtils::randomInt(counterDamageMin, counterDamageMax);
    const int amount = engine::truncateSaturating<int>(getDamageMultiplier() * static_cast<float>(roll));
    victim->receiveDamage(amount, damageType, 0, nullptr, unit, 0.0f);
}

void GVSkillUnitAnimationDodge::finish() {
    GVSkill::finish();
    if (!hidesShadow()) return;
    if (auto* unit = dynamic_cast<GVUnit*>(getOwner())) unit->showShadow();
}

bool GVSkillUnitAnimationDodge::hidesShadow() const {
    return skill_record::boolOr(data, "hide_shadow", false);
}
