/*
 * Walks a unit into a tower of its own army and replaces it with a unit of another type. canStart
 * picks and stores the tower, start reserves it and works out the door points, and updateCustom
 * moves the unit through the phases until settleInside schedules completeSwap. The tower's
 * "has_unit" flag is shared by every unit that looks for a house, so each way out of the visit
 * shown here that leaves the house usable has to clear it. The tower is held weakly and its record
 * is looked up again at each use, so the steps cope with a tower that disappears midway.
 */
#include "game/skills/unit/GVSkillUnitFindSwapTower.h"

#include <algorithm>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using movement_steps::unitOf;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// A missing or non-map entry gives the zero vector, and a missing coordinate gives 0. A door point
// left out of the record therefore falls on the house's own target position.
Vec2 pointAt(const ValueMap& map, const char* key) {
    const Value& entry = get(map, key);
    if (!skill_record::isMap(entry)) return Vec2::ZERO;
    return Vec2(floatOr(entry.asValueMap(), "x", 0.0f), floatOr(entry.asValueMap(), "y", 0.0f));
}

// Whether a "check_path" list lets a unit on `path` at `node` in.
bool pathAccepted(const Value& list, int path, int node) {
    // Without a list no path is accepted, so a house has to name the paths it serves.
    if (!skill_record::isList(list)) return false;
    for (const Value& entry : list.asValueVector()) {
        if (!skill_record::isMap(entry)) continue;
        const ValueMap& rule = entry.asValueMap();
        if (intOr(rule, "path", -1) != path) continue;
        // The limit is inclusive: with "path" 2 and "node_limit" 15, a unit on path 2 gets in at
        // node 15 but not at node 16. A rule that fails does not end the search, so a later entry
        // for the same path can still accept the unit.
        if (!has(rule, "node_limit") || node <= intOr(rule, "node_limit", 0)) return true;
    }
    return false;
}

// houseData returns a reference, so its empty result must be an object that outlives the call.
const ValueMap kNoData;

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitFindSwapTower)

GVTower* GVSkillUnitFindSwapTower::getTower() const { return tower.get(); }

bool GVSkillUnitFindSwapTower::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    phase = PhaseIdle;
    tower.reset();
    // Only the general tower test is used here. Path, distance and occupancy change while the unit
    // walks, so they are left to canStart; a unit whose army has no suitable tower at this moment
    // gets a dummy skill.
    if (findTower([this](GVTower* t) { return isValidTower(t); }) == nullptr) setDummy(true);
    return true;
}

GVTower* GVSkillUnitFindSwapTower::findTower(const std::function<bool(GVTower*)>& filter) const {
    GVLayerEntities* layer = GVLayerEntities::current();
    GVGameObject* self = getOwner();
    if (layer == nullptr || self == nullptr) return nullptr;
    engine::Vector<GVTower*> found = layer->getTowersOfArmy(self->getArmyType(), 1, false, filter);
    return found.empty() ? nullptr : found.at(0);
}

bool GVSkillUnitFindSwapTower::isValidTower(GVTower* candidate) {
    // The qualified call bypasses this class's own isValidTargetObject, which would also test the
    // unit's path, its distance and whether the house is taken.
    return GVSkill::isValidTargetObject(candidate);
}

bool GVSkillUnitFindSwapTower::isValidTargetObject(GVGameObject* object) {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || object == nullptr || !GVSkill::isValidTargetObject(object)) return false;
    ValueMap& house = object->getData();
    if (boolOr(house, "has_unit", false)) return false;
    if (!pathAccepted(get(house, "check_path"), unit->getPathIndex(), unit->getNodeIndex())) {
        return false;
    }
    // A house without its working skill cannot take the unit in.
    if (object->getSkill("change_house") == nullptr) return false;
    // A negative range counts as 0.
    const float reach = static_cast<float>(std::max(0, intOr(data, "range", 0)));
    return GVUtils::isInsideRange(unit->getPosition(), object->getPosition(), 0.0f, reach, Vec2::ZERO);
}

bool GVSkillUnitFindSwapTower::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || unit->isInMelee(false)) return false;
    GVTower* house = findTower([this](GVTower* t) { return isValidTargetObject(t); });
    if (house == nullptr) return false;
    // The tower is stored only once a house has passed every test, and start relies on this choice
    // instead of searching again.
    tower = house;
    return true;
}

// Gives an empty record when the tower or its "change_house" skill is gone, so callers fall back
// to their defaults and need no null check.
const ValueMap& GVSkillUnitFindSwapTower::houseData() const {
    GVTower* house = tower.get();
    GVSkill* skill = house != nullptr ? house->getSkill("change_house") : nullptr;
    return skill != nullptr ? skill->getData() : kNoData;
}

void GVSkillUnitFindSwapTower::setHouseTaken(bool taken) {
    if (GVTower* house = tower.get()) house->getData()["has_unit"] = taken;
}

void GVSkillUnitFindSwapTower::start() {
    GVUnit* unit = unitOf(this);
    GVTower* house = tower.get();
    // Leaving before the base start keeps the phase and the house flag untouched when the tower
    // has vanished since canStart.
    if (unit == nullptr || house == nullptr) return;
    GVSkill::start();
    const ValueMap& record = houseData();
    // The record's points are offsets from the house's target position: with the house at (400,
    // 300), a "door_in_position" of (-20, 10) gives the door (380, 310).
    const Vec2 at = house->getTargetPosition();
    doorIn = at + pointAt(record, "door_in_position");
    inPosition = at + pointAt(record, "in_position");
    doorOut = at + pointAt(record, "door_out_position");
    // The delay is kept in the skill, so the swap can still be scheduled with it if the tower goes
    // away during the walk.
    changeDelay = floatOr(record, "change_delay", 0.0f);
    phase = PhaseToDoor;
    target = doorIn;
    movement_steps::resetWalkStyle(unit);
    unit->clearWalkFacing();
    unit->faceTowards(true, doorIn.x, doorIn.y);
    // The immunity lasts for the whole visit and is taken back in finish.
    unit->setModifierImmune(true);
    // The house is reserved at the start of the walk, not on arrival; otherwise a second unit
    // could choose it while this one is still on its way.
    setHouseTaken(true);
}

void GVSkillUnitFindSwapTower::updateCustom() {
    GVUnit* unit = unitOf(this);
    // While waiting, only the delayed call made in settleInside moves the visit on.
    if (unit == nullptr || phase == PhaseIdle || phase == PhaseWaiting) return;
    unit->moveStep(target);
    if (!unit->hasReachedPoint(target)) return;
    // A routed walk reaches the door by waypoints. Each point reached is replaced by the next one,
    // and the phase changes only when the zero vector says that none is left.
    if (unit->getWalkType() == GVUnit::WalkRouted) {
        const Vec2 next = unit->popRouteWaypoint();
        if (next != Vec2::ZERO) {
            target = next;
            unit->faceTowards(false, next.x, next.y);
            return;
        }
    }
    if (phase == PhaseToDoor) {
        phase = PhaseInside;
        target = inPosition;
        // From the door on the unit is out of play; finish makes it active again if the visit ends
        // without a swap.
        unit->setActive(false);
        return;
    }
    settleInside(unit);
}

void GVSkillUnitFindSwapTower::settleInside(GVUnit* unit) {
    // The phase changes first, so that updateCustom stops here and cannot schedule a second swap.
    phase = PhaseWaiting;
    unit->removeAllModifiers();
    // The swap is scheduled before the tower's animation and effect, so a missing tower or an
    // incomplete "fx" only costs the visuals.
    unit->runAction(GVUtils::createDelayedCall(guardCall([this] { completeSwap(); }), changeDelay));
    GVTower* house = tower.get();
    if (house == nullptr) return;
    const ValueMap& record = houseData();
    if (has(record, "tower_anim")) {
        // The tower's running actions are stopped before the working loop starts; completeSwap
        // stops that loop and returns the tower to its idle animation.
        house->stopAllActions();
        if (auto* loop = dynamic_cast<engine::ActionInterval*>(
                house->createAnimateAction(get(record, "tower_anim").asString()))) {
            house->runAction(engine::RepeatForever::create(loop));
        }
    }
    if (skill_record::isMap(get(record, "fx"))) {
        const ValueMap& fx = get(record, "fx").asValueMap();
        if (!has(fx, "offset")) {
            engine::log("change_house: \"fx\" without \"offset\"; no effect");
            return;
        }
        if (GVCommonObject* effect = GVCommonObjectFactory::getInstance()->createObject(
                fx, pointAt(fx, "offset"), nullptr, nullptr)) {
            house->addChild(effect, intOr(fx, "z", 0));
            melee_effects::applyColorGrading(effect);
        }
    }
}

// "swap_type" may be one name or a list to draw from: three names give an index from 0 to 2. An
// empty list or a value of another type gives an empty name.
std::string GVSkillUnitFindSwapTower::pickSwapType() const {
    const Value& type = get(houseData(), "swap_type");
    if (skill_record::isList(type)) {
        const engine::ValueVector& types = type.asValueVector();
        if (types.empty()) return {};
        return types[GVUtils::randomInt(0, static_cast<int>(types.size()) - 1)].asString();
    }
    return type.getType() == Value::Type::STRING ? type.asString() : std::string();
}

// The ways on are tried in a fixed order: "spawn_away_from_path", then "force_path", then
// "swap_path", where a visitor that came in on path 3 uses the entry under the key "3". With none
// of them the new unit is left at the exit door.
void GVSkillUnitFindSwapTower::sendOnItsWay(GVUnit* next, int enteringPath) {
    const ValueMap& record = houseData();
    if (boolOr(record, "spawn_away_from_path", false)) {
        // Off the path: without a return skill it walks back on its own.
        next->setRejoinPath(true);
        if (GVSkill* walkBack = next->getReturnToPathSkill()) next->startOrQueueSkill(walkBack);
        return;
    }
    ValueMap way;
    if (skill_record::isMap(get(record, "force_path"))) {
        way = get(record, "force_path").asValueMap();
    } else if (skill_record::isMap(get(record, "swap_path"))) {
        const ValueMap& byPath = get(record, "swap_path").asValueMap();
        const auto found = byPath.find(std::to_string(enteringPath));
        if (found == byPath.end() || !skill_record::isMap(found->second)) {
            engine::log("change_house: no \"swap_path\" entry for path %d; the unit stays at the door",
                        enteringPath);
            return;
        }
        way = found->second.asValueMap();
    } else {
        return;
    }
    if (!has(way, "path") || !has(way, "node")) {
        engine::log("change_house: a way on without \"path\" or \"node\"; the unit stays at the door");
        return;
    }
    // Path and node come from the record, while the middle value is drawn from 0 to 2 for each
    // unit.
    const gvDataPath place{intOr(way, "path", 0), GVUtils::randomInt(0, 2), intOr(way, "node", 0)};
    next->setPathPosition(place);
    next->updatePathMarginFlag();
    next->resumeWalking();
}

void GVSkillUnitFindSwapTower::completeSwap() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // The extra reference keeps the visitor alive through its removal below, so every return after
    // this point must release it.
    unit->retain();
    // The path is read before the transformation, since it selects the "swap_path" entry for the
    // new unit.
    const int enteringPath = unit->getPathIndex();
    const std::string type = pickSwapType();
    GVUnit* next = unit->transformInto(type, nullptr, false, false);
    if (next == nullptr) {
        // Nothing to come out: the visitor leaves the house as it went in.
        engine::log("change_house: no unit of type \"%s\"; the visitor comes back out", type.c_str());
        finish();
        unit->release();
        return;
    }
    // The door position is set first, because sendOnItsWay may return without giving the unit a
    // place on a path.
    next->setPosition(doorOut);
    sendOnItsWay(next, enteringPath);
    next->setActive(true);
    // finish is not called on a successful swap, so the house has to be freed here.
    setHouseTaken(false);
    if (GVStage* scene = GVStage::current()) {
        scene->addUnitToLayer(next, nullptr);
    } else if (GVLayerEntities* layer = GVLayerEntities::current()) {
        layer->addUnitToLayer(next);
    }
    // The tower and the animation test are put in locals while the visitor is still held. Its last
    // reference may go with the release below, and this skill with it, so the code after that uses
    // no members.
    GVTower* house = tower.get();
    const bool animated = has(houseData(), "tower_anim");
    unit->setRemoved(true);
    unit->remove(false);
    unit->release();
    if (house != nullptr && animated) {
        house->stopAllActions();
        house->runIdleAnimation();
    }
}

void GVSkillUnitFindSwapTower::finish() {
    GVSkill::finish();
    // A unit that went inside was taken out of play there; it comes back.
    if (GVUnit* unit = unitOf(this)) {
        // The phase is compared before it is reset: only a visitor that got as far as the door was
        // made inactive.
        if (phase >= PhaseInside) unit->setActive(true);
        unit->setModifierImmune(false);
    }
    phase = PhaseIdle;
    setHouseTaken(false);
}

void GVSkillUnitFindSwapTower::cancelActiveCustom() { finish(); }

bool GVSkillUnitFindSwapTower::onBlocked() {
    // A blocked unit gives up the visit, which frees the house for others.
    finish();
    return true;
}

bool GVSkillUnitFindSwapTower::onDeath(bool /*flag*/) {
    // An idle skill may still point to a house from an earlier visit, which another unit can have
    // reserved since, so its death leaves the flag alone.
    if (phase == PhaseToDoor || phase == PhaseInside) setHouseTaken(false);
    return true;
}
