/*
 * Polled through canStart, this skill starts its owner's transformation when melee begins and
 * undoes it a short delay after melee ends. canStart does the watching itself: it calls
 * transformIn during melee, and starts the cast with type 1 once a transformed unit is out of it.
 * updateCustom then counts down and either drops the cast because melee resumed or calls
 * changeBack. The flag transformed keeps the stat changes paired, so they are applied once and
 * undone once.
 */
#include "game/skills/unit/GVSkillUnitTransformOnMelee.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/units/GVUnit.h"

GVSkillUnitTransformOnMelee* GVSkillUnitTransformOnMelee::create(GVGameObject* owner,
                                                                 engine::ValueMap record) {
    return createSkillObject<GVSkillUnitTransformOnMelee>(owner, std::move(record));
}

bool GVSkillUnitTransformOnMelee::init(GVGameObject* ownerObject, engine::ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    lifeFactor = skill_record::floatOr(data, "life_factor", 1.0f);
    // Written as a negation so that NaN is refused too. changeBack divides by this factor, so it
    // has to be above 0.
    if (!(lifeFactor > 0.0f)) {
        engine::log("transform_on_melee: \"life_factor\" %f refused, it must be above 0",
                    static_cast<double>(lifeFactor));
        return false;
    }
    transformed = false;
    type = GVSkillTypeCustomCancel;
    return true;
}

void GVSkillUnitTransformOnMelee::startOwnerSkill(const char* id) {
    GVGameObject* ownerObject = getOwner();
    if (GVSkill* skill = ownerObject ? ownerObject->getSkill(id) : nullptr) skill->start();
}

void GVSkillUnitTransformOnMelee::finishIfActive() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject != nullptr && ownerObject->getActiveSkill() == this) finish();
}

bool GVSkillUnitTransformOnMelee::canStart() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return false;
    // The cast is already counting down, so the melee is left to updateCustom here.
    if (type == 1) return unit->getActiveSkill() != this;
    if (unit->isInMelee(false)) {
        if (!transformed) transformIn();
        return false;
    }
    if (transformed) {
        start();
        type = 1;
        revertTimer = kRevertDelay;
    }
    return false;
}

void GVSkillUnitTransformOnMelee::transformIn() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    startOwnerSkill("transform_in");
    unit->setKeepAnimationWhileWalking(true);
    transformed = true;
    // The amount returned is kept, because changeBack subtracts exactly that and not the record's
    // value.
    armorGained = unit->modifyArmor(skill_record::intOr(data, "gain_armor", 0),
                                    skill_record::intOr(data, "armor_type", 0), false);
    unit->setMaxHealth(engine::truncateSaturating<int>(static_cast<float>(unit->getMaxHealth()) * lifeFactor));
    unit->setHealth(engine::truncateSaturating<int>(static_cast<float>(unit->getHealth()) * lifeFactor));
    unit->resetHealthBars();
    unit->updateHealthBars();
}

void GVSkillUnitTransformOnMelee::updateCustom() {
    if (type != 1) return;
    const auto* unit = dynamic_cast<const GVUnit*>(getOwner());
    revertTimer -= deltaTime;
    if (revertTimer > 0.0f) {
        // Only the cast ends here: transformed stays true, so canStart does not multiply the
        // health a second time.
        if (unit != nullptr && unit->isInMelee(false)) {
            type = 0;
            finish();
        }
        return;
    }
    type = 0;
    finish();
    startOwnerSkill("transform_out");
    changeBack();
}

void GVSkillUnitTransformOnMelee::changeBack() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr || !transformed) return;
    const int maxHealth = engine::truncateSaturating<int>(static_cast<float>(unit->getMaxHealth()) / lifeFactor);
    // With a factor of 2, a unit left with 1 health gets 0.5, rounded up to 1; truncation would
    // put a living unit at 0.
    const int health =
        engine::truncateSaturating<int>(std::ceil(static_cast<float>(unit->getHealth()) / lifeFactor));
    unit->setMaxHealth(maxHealth);
    // Rounding up never leaves the unit above its maximum.
    unit->setHealth(std::min(health, maxHealth));
    unit->resetHealthBars();
    unit->updateHealthBars();
    unit->modifyArmor(-armorGained, skill_record::intOr(data, "armor_type", 0), false);
    transformed = false;
    unit->setKeepAnimationWhileWalking(false);
}

bool GVSkillUnitTransformOnMelee::cancelCustom(bool /*force*/) {
    type = 0;
    // A cancel can also come while the skill is only watching, when there is no cast of its own to
    // finish.
    finishIfActive();
    changeBack();
    return true;
}
