/*
 * Two paths lead to explode: update, when the melee clock passes fixedTime, and onDeath, when the
 * owner is killed while armed. The armed flag is shared by both and keeps one ending of the owner
 * from causing two blasts.
 */
#include "game/skills/unit/GVSkillUnitExplodeOnBlock.h"

#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitBlast.h"
#include "game/units/GVUnit.h"

using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

GVSkillUnitExplodeOnBlock* GVSkillUnitExplodeOnBlock::create(GVGameObject* owner,
                                                             engine::ValueMap record) {
    return createSkillObject<GVSkillUnitExplodeOnBlock>(owner, std::move(record));
}

bool GVSkillUnitExplodeOnBlock::init(GVGameObject* ownerObject, engine::ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Without "fixed_time_min" fixedTime stays 0, which update takes as no timer.
    if (has(data, "fixed_time_min")) fixedTime = unit_blast::readFixedTime(data);
    armed = true;
    return true;
}

void GVSkillUnitExplodeOnBlock::loadLevelValues() {
    unit_blast::readDamageBounds(data, level, damageMin, damageMax);
}

void GVSkillUnitExplodeOnBlock::update(float dt) {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr || !unit->isActive() || unit->isDead() || unit->isRemoved()) return;
    // One step out of melee starts the count again. With a fixedTime of 2 and steps of 0.5, the
    // fourth step reaches 2.0 and the fifth, at 2.5, explodes.
    blockTime = unit->isInMelee(true) ? blockTime + dt : 0.0f;
    if (fixedTime != 0.0f && blockTime > fixedTime) explode(false);
}

void GVSkillUnitExplodeOnBlock::explode(bool fromDeath) {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    // Ending the owner may drop this skill and the owner: keep both whole.
    retain();
    unit->retain();
    // Read before the owner is ended, since the blast comes afterwards.
    const engine::Vec2 centre = unit->getPosition();
    if (!fromDeath && (!boolOr(data, "explode_on_death", false) || armed)) {
        // Cleared before die, so an onDeath raised by it finds the bomb disarmed.
        armed = false;
        if (boolOr(data, "run_death_animation", false)) {
            unit->die(true, true, true, true);
        } else {
            unit->remove(false);
        }
    }
    // Bounds of 0 and 0 skip the damage, but sound and effect still follow.
    if (damageMin >= 1 || damageMax >= 1) {
        unit_blast::damageAround(data,
                                 GVLayerEntities::getTargetArmy(unit->getArmyType(), targetArmy),
                                 damageMin, damageMax, centre);
    }
    if (skill_record::isMap(get(data, "sound_explode"))) {
        playSound(get(data, "sound_explode").asValueMap());
    }
    unit_blast::placeEffect(data, centre);
    unit->release();
    release();
}

bool GVSkillUnitExplodeOnBlock::onDeath(bool /*withAnimation*/) {
    if (boolOr(data, "explode_on_death", false) && armed) explode(true);
    armed = false;
    return true;
}
