/*
 * A mine with two triggers, both checked in update once a short arming delay has passed: its
 * lifetime running out, or ground units of the target army coming within "range". Either one calls
 * explode, which ends the owner and then deals the damage. The trigger distance "range" and the
 * blast size "range_damage" are separate settings.
 */
#include "game/skills/unit/GVSkillUnitExplodeOnProximity.h"

#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitBlast.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

GVSkillUnitExplodeOnProximity* GVSkillUnitExplodeOnProximity::create(GVGameObject* owner,
                                                                     engine::ValueMap record) {
    return createSkillObject<GVSkillUnitExplodeOnProximity>(owner, std::move(record));
}

bool GVSkillUnitExplodeOnProximity::init(GVGameObject* ownerObject, engine::ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    armed = false;
    checkTimer = 0.0f;
    checkInterval = 0.33f;
    lifeTime = 0.0f;
    minTime = skill_record::floatOr(data, "min_time", 0.0f);
    if (has(data, "fixed_time_min")) fixedTime = unit_blast::readFixedTime(data);
    if (ownerObject != nullptr) {
        engine::Node* linked = ownerObject->getLinkedNode();
        // Both timers stand still until this fires, so lifeTime counts from arming: a fixedTime of
        // 3 runs out about 3.5 seconds after creation.
        scheduleOn(linked ? linked : ownerObject, 0.5f, [this] { armed = true; });
    }
    return true;
}

void GVSkillUnitExplodeOnProximity::loadLevelValues() {
    unit_blast::readDamageBounds(data, level, damageMin, damageMax);
}

void GVSkillUnitExplodeOnProximity::update(float dt) {
    if (!armed) return;
    checkTimer += dt;
    lifeTime += dt;
    // This trigger needs no unit nearby and ignores minTime.
    if (fixedTime != 0.0f && lifeTime > fixedTime) {
        explode();
        return;
    }
    // checkTimer also grows while minTime runs, so after a minTime longer than the interval the
    // first scan comes at once.
    if (!(lifeTime > minTime && checkTimer >= checkInterval)) return;
    checkTimer = 0.0f;
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (ownerObject == nullptr || layer == nullptr) return;
    const int army = GVLayerEntities::getTargetArmy(ownerObject->getArmyType(), targetArmy);
    const auto found = layer->getUnitsInRange(
        army, 1, 0, [this](GVUnit* unit) { return isInBlastRange(unit); }, false, false);
    // The sum runs across scans, and a unit that stays in range is counted again in each. With
    // "hits_to_explode" 5 and two units staying, the sum goes 2, 4, 6 and the third scan explodes.
    unitsSeen += static_cast<int>(found.size());
    if (!found.empty() && !has(data, "hits_to_explode")) {
        explode();
    } else if (has(data, "hits_to_explode") && unitsSeen > get(data, "hits_to_explode").asInt()) {
        explode();
    }
}

bool GVSkillUnitExplodeOnProximity::isInBlastRange(GVUnit* unit) {
    const GVGameObject* ownerObject = getOwner();
    // Dead and flying units do not set the mine off.
    if (ownerObject == nullptr || unit->isDead() || unit->isFlying()) return false;
    return GVUtils::isInsideRange(ownerObject->getPosition(), unit->getPosition(), 0.0f,
                                  skill_record::floatOr(data, "range", 0.0f), engine::Vec2::ZERO);
}

void GVSkillUnitExplodeOnProximity::explode() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    // Ending the owner may drop the last other references, while both objects are still used
    // below.
    retain();
    unit->retain();
    const engine::Vec2 centre = unit->getPosition();
    if (boolOr(data, "run_death_animation", false)) {
        unit->die(true, true, true, true);
    } else {
        unit->remove(false);
    }
    unit_blast::damageAround(data, GVLayerEntities::getTargetArmy(unit->getArmyType(), targetArmy),
                             damageMin, damageMax, centre);
    // Without an effect the blast is silent.
    if (skill_record::isMap(get(data, "fx"))) {
        unit_blast::placeEffect(data, centre);
        if (skill_record::isMap(get(data, "sound_explode"))) {
            playSound(get(data, "sound_explode").asValueMap());
        }
    }
    armed = false;
    unit->release();
    // Must stay last: the skill may be destroyed here, so no member can be touched afterwards.
    release();
}
