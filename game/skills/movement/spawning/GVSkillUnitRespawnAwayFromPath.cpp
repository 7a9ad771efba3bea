/*
 * Walks a unit standing beside its path to a point on it, one step per update. init registers the
 * skill with the unit and sets the walk prefix, start picks the point, and updateCustom moves the
 * unit until it arrives. Arrival and onBlocked both lead to finish, which clears the prefix. The
 * steps share returnPoint, so start has to run before the first update.
 */
#include "game/skills/movement/spawning/GVSkillUnitRespawnAwayFromPath.h"

#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_record::boolOr;
using skill_record::get;

GVSkillUnitRespawnAwayFromPath* GVSkillUnitRespawnAwayFromPath::create(GVGameObject* owner,
                                                                       ValueMap record) {
    return createSkillObject<GVSkillUnitRespawnAwayFromPath>(owner, std::move(record));
}

GVUnit* GVSkillUnitRespawnAwayFromPath::ownerAsUnit() const {
    return dynamic_cast<GVUnit*>(getOwner());
}

bool GVSkillUnitRespawnAwayFromPath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Started by the code that places the unit, never by the tick.
    if (!skill_record::has(data, "type")) setManualType();
    if (GVUnit* unit = ownerAsUnit()) {
        unit->setReturnToPathSkill(this);
        unit->setWalkPrefix(get(data, "anim_walk_prefix").asString());
    }
    return true;
}

void GVSkillUnitRespawnAwayFromPath::start() {
    GVSkill::start();
    // The point has to be chosen before the facing is set, since faceTowards reads returnPoint.
    chooseReturnPoint();
    GVUnit* unit = ownerAsUnit();
    if (unit != nullptr && boolOr(data, "force_facing", false)) {
        unit->faceTowards(true, returnPoint.x, returnPoint.y);
    }
}

void GVSkillUnitRespawnAwayFromPath::chooseReturnPoint() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    // walkOnPath comes first because it settles the unit's current node, and the next line takes
    // the return point from that node.
    unit->walkOnPath(25, 0, true, 50, false, false);
    returnPoint = unit->getCurrentNodePosition();
    unit->setActive(false);
}

void GVSkillUnitRespawnAwayFromPath::updateCustom() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    unit->moveStep(returnPoint);
    if (unit->hasReachedPoint(returnPoint)) {
        finish();
    } else if (boolOr(data, "check_proximity", true)) {
        checkProximity();
    }
}

void GVSkillUnitRespawnAwayFromPath::checkProximity() {
    GVUnit* unit = ownerAsUnit();
    // Once the unit is active again the distance is no longer measured, so it can't drop out of
    // play later in the same walk.
    if (unit == nullptr || unit->isActive()) return;
    // The test is strict: at a distance of 39.9 the unit comes back into play, at exactly 40 it
    // does not yet.
    if (unit->getPosition().distance(unit->getCenterLanePosition(false, 0.0f)) < kProximity) {
        unit->setActive(true);
    }
}

bool GVSkillUnitRespawnAwayFromPath::onBlocked() {
    finish();
    return true;
}

void GVSkillUnitRespawnAwayFromPath::finish() {
    if (GVUnit* unit = ownerAsUnit()) {
        unit->setWalkPrefix("");
        // However the walk ended, the unit is back in play: nothing else puts
        // a path walker back, and one left out would walk on untargetable.
        unit->setActive(true);
    }
    GVSkill::finish();
}
