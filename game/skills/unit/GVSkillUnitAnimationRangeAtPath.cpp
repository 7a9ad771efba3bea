/*
 * Picks a random place on the owner's path, shoots at it through the ranged attack and keeps a
 * tally of the objects left there. canStart runs findTargets, which turns a drawn path place into
 * a position target; execAction then fires at it and raises the tally. Event listeners registered
 * in init lower the tally again, and canStart refuses while it has reached the record's limit.
 * With "spawn_trapps" the points shot at are remembered too, so that a place is not drawn twice
 * until its trap is destroyed.
 */
#include "game/skills/unit/GVSkillUnitAnimationRangeAtPath.h"

#include <algorithm>

#include "engine/base/EventCustom.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using ranged_record::asList;
using ranged_record::asMap;
using ranged_record::listAt;
using ranged_record::mapAt;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Used points closer than this to a destroyed trap are free again.
constexpr float kTrapPointRadius = 5.0f;

}  // namespace

GVSkillUnitAnimationRangeAtPath* GVSkillUnitAnimationRangeAtPath::create(GVGameObject* owner,
                                                                         ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationRangeAtPath>(owner, std::move(record));
}

// The listeners go with the skill: the owner node may outlive it.
GVSkillUnitAnimationRangeAtPath::~GVSkillUnitAnimationRangeAtPath() = default;

bool GVSkillUnitAnimationRangeAtPath::init(GVGameObject* ownerObject, ValueMap record) {
    // The base goes first because everything below reads data, and a refused record must leave no
    // listeners behind.
    if (!GVSkillUnitAnimationRange::init(ownerObject, std::move(record))) return false;
    readLimits();
    listen("vl_event_trap_destroyed",
           [this](engine::EventCustom* event) { onTrapDestroyed(event); });
    if (has(data, "unit_spawned")) {
        listen("gv_event_unit_death",
               [this](engine::EventCustom* event) { onPlacedUnitGone(event, "unit_spawned"); });
    }
    if (has(data, "unit_lifetime")) {
        listen("event_unit_end_lifetime",
               [this](engine::EventCustom* event) { onPlacedUnitGone(event, "unit_lifetime"); });
    }
    return true;
}

void GVSkillUnitAnimationRangeAtPath::listen(const std::string& eventName,
                                             std::function<void(engine::EventCustom*)> handler) {
    listeners.listen(getOwner(), eventName, std::move(handler));
}

void GVSkillUnitAnimationRangeAtPath::readLimits() {
    minNodes = intOr(data, "min_nodes", 0);
    maxNodes = intOr(data, "max_nodes", 0);
    maxObjects = intOr(data, "max_objects", 1);
}

void GVSkillUnitAnimationRangeAtPath::refreshLevelValues() {
    // The base refresh comes before readLimits, so that the limits are taken from the record as
    // the refresh leaves it.
    GVSkillUnitAnimationRange::refreshLevelValues();
    readLimits();
}

bool GVSkillUnitAnimationRangeAtPath::canStart() {
    // Calls GVSkill::canStart directly, so the start test of the plain ranged attack is not
    // applied; the conditions below take its place.
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = ownerAsUnit();
    // An owner that walks its path may shoot while moving; one with another walk type must stand
    // still. findTargets comes last in the condition, so an owner that is moving or in melee draws
    // no random place and keeps its former target.
    const bool blocked = (unit && unit->getWalkType() != GVUnit::WalkPath && unit->isMoving()) ||
                         (unit && unit->isInMelee(false)) || !findTargets();
    if (blocked) {
        // A cast held open by the shooting lock is closed here, since no further shot can follow
        // it. GVSkill::finish is called directly, which leaves out the ranged attack's own finish.
        if (lockPending) {
            lockPending = false;
            GVSkill::finish();
        }
        return false;
    }
    // Tested after the search, so a refusal here has already set a new target but leaves a pending
    // lock alone.
    if (objectsPlaced >= maxObjects) return false;
    changeTargetRequested = false;
    return true;
}

std::vector<gvDataPath> GVSkillUnitAnimationRangeAtPath::pathPlacesAround(int count,
                                                                          const gvDataPath& from) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (layer == nullptr) return {};
    return layer->collectPathPlaces(count, 1, from.path, from.node, intOr(data, "min_nodes", 0),
                                    intOr(data, "max_nodes", 0), true, true);
}

bool GVSkillUnitAnimationRangeAtPath::findTargets() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return false;
    const gvDataPath from = unit->getPathPosition(false, 0);
    // A node of -1 means that there is no path position to search from.
    if (from.node == -1) return false;
    // Asks for six places per node of the span: limits of 2 and 5 give (5 - 2) * 6 = 18.
    const std::vector<gvDataPath> places = pathPlacesAround((maxNodes - minNodes) * 6, from);
    if (places.empty()) return false;
    const gvDataPath& place = places[GVUtils::randomInt(0, static_cast<int>(places.size()) - 1)];
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (layer == nullptr) return false;
    // The layer takes path and lane in one number, the path in the low 32 bits and the lane above
    // them: path 2 with lane 1 gives 4294967298.
    const int64_t pathAndLane =
        static_cast<int64_t>(place.path) | (static_cast<int64_t>(place.subpath) << 32);
    const Vec2 point = layer->getPathNodePosition(pathAndLane, place.node);
    // Only one place is drawn per search. When it is already used the search fails instead of
    // drawing again, and the next canStart makes a new attempt.
    if (boolOr(data, "spawn_trapps", false) &&
        std::find(usedPoints.begin(), usedPoints.end(), point) != usedPoints.end()) {
        return false;
    }
    setTarget(GVTarget::createWithPosition(point, false));
    return true;
}

void GVSkillUnitAnimationRangeAtPath::execAction() {
    // Noted before the base shot runs, because a charging shot in there can clear the target.
    if (boolOr(data, "spawn_trapps", false) && target)
        usedPoints.push_back(target->getHitPosition());
    GVSkillUnitAnimationRange::execAction();
    ++objectsPlaced;
}

void GVSkillUnitAnimationRangeAtPath::countObjectGone() {
    // Any unit of the watched name counts, whoever placed it, so the count
    // may fall below none standing and let more objects stand for a while.
    --objectsPlaced;
}

void GVSkillUnitAnimationRangeAtPath::onTrapDestroyed(engine::EventCustom* event) {
    auto* trap = static_cast<GVCommonObject*>(event->getUserData());
    if (trap == nullptr) return;
    GVGameObject* ownerObject = getOwner();
    // Other owners' traps raise the same event; only those whose caller is this owner may change
    // the tally or free a point.
    if (ownerObject == nullptr || trap->caller.get() != ownerObject) return;
    countObjectGone();
    const Vec2 at = trap->getPosition();
    // Compares by distance because the trap need not stand exactly on the stored point. A point 4
    // units away is freed, one exactly 5 away stays used.
    usedPoints.erase(
        std::remove_if(usedPoints.begin(), usedPoints.end(),
                       [&at](const Vec2& point) { return point.distance(at) < kTrapPointRadius; }),
        usedPoints.end());
}

void GVSkillUnitAnimationRangeAtPath::onPlacedUnitGone(engine::EventCustom* event,
                                                       const char* nameKey) {
    auto* unit = static_cast<GVUnit*>(event->getUserData());
    if (unit == nullptr) return;
    // nameKey is the record key that init bound to the event, so each listener compares with the
    // name given for its own event.
    if (unit->getName() == get(data, nameKey).asString()) countObjectGone();
}
