/*
 * Replaces the owner with another unit once its health is low enough. canStart is more than a
 * question here: a positive answer has already faded the health bar and made the owner
 * invulnerable, so it should be asked only when the cast is to follow. finish then performs the
 * exchange.
 */
#include "game/skills/unit/GVSkillUnitAnimationSwapUnitByHealth.h"

#include "game/core/GVStage.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

using skill_record::get;

GVSkillUnitAnimationSwapUnitByHealth* GVSkillUnitAnimationSwapUnitByHealth::create(
    GVGameObject* owner, engine::ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationSwapUnitByHealth>(owner, std::move(record));
}

bool GVSkillUnitAnimationSwapUnitByHealth::init(GVGameObject* ownerObject,
                                                engine::ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    lifeLimit = skill_record::floatOr(data, "life_limit", 0.0f);
    return true;
}

bool GVSkillUnitAnimationSwapUnitByHealth::canStart() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    // The test for a positive maximum has to come before the division below.
    if (unit == nullptr || unit->getMaxHealth() <= 0 || !GVSkill::canStart()) return false;
    const float share =
        static_cast<float>(unit->getHealth()) / static_cast<float>(unit->getMaxHealth());
    // With a limit of 0.25 and a maximum of 200, 50 health starts the cast and 51 does not.
    if (share > lifeLimit) return false;
    if (GVHealthBar* bar = unit->getHealthBar()) bar->fadeOut();
    unit->setInvulnerable(true);
    return true;
}

void GVSkillUnitAnimationSwapUnitByHealth::finish() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    GVStage* scene = GVStage::current();
    if (unit == nullptr || scene == nullptr) return;
    // Removing the unit may drop the last other reference to it and to this skill, so both are
    // held until the method is done.
    unit->retain();
    retain();
    if (GVUnit* next = unit->transformInto(get(data, "unit").asString(), nullptr, true, false)) {
        scene->addUnitToLayer(next, nullptr);
        if (skill_record::isMap(get(data, "offset"))) {
            engine::Vec2 offset = melee_effects::pointOf(get(data, "offset"));
            // The offset is written for an unflipped unit: (12, 0) becomes (-12, 0) on a flipped
            // one.
            if (next->isFlippedX()) offset.x = -offset.x;
            next->setPosition(next->getPosition() + offset);
        }
    }
    unit->remove(false);
    release();
    unit->release();
}
