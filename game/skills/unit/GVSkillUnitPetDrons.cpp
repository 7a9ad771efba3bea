#include "game/skills/unit/GVSkillUnitPetDrons.h"

#include <algorithm>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitAttackFollowing.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

GVSkillUnitAttackFollowing* droneSkillOf(GVUnit* drone) {
    return dynamic_cast<GVSkillUnitAttackFollowing*>(drone->getSkillByKey("dron_follow"));
}

Vec2 offsetOf(const ValueMap& entry) {
    const Value& position = get(entry, "position");
    if (!skill_record::isMap(position)) return Vec2();
    const ValueMap& point = position.asValueMap();
    return Vec2(skill_record::floatOr(point, "x", 0.0f), skill_record::floatOr(point, "y", 0.0f));
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPetDrons)

GVSkillUnitPetDrons::~GVSkillUnitPetDrons() {
    for (GVUnit* drone : pets) {
        GVSkillUnitAttackFollowing* follow = droneSkillOf(drone);
        if (follow != nullptr && follow->getDronsSkill() == this) follow->setDronsSkill(nullptr);
    }
}

bool GVSkillUnitPetDrons::init(GVGameObject* ownerObject, ValueMap record) {
    return GVSkillUnitPet::init(ownerObject, std::move(record));
}

void GVSkillUnitPetDrons::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (has(data, "cooldown_first_spawn")) {
        cooldownRemaining = get(data, "cooldown_first_spawn").asFloat();
    }
}

bool GVSkillUnitPetDrons::canStart() {
    if (!GVSkill::canStart()) return false;
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit != nullptr && unit->isMoving()) return false;
    return pets.empty();
}

void GVSkillUnitPetDrons::start() {
    GVSkill::start();
    createPets();
}

void GVSkillUnitPetDrons::createPets() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    const std::string startName = stringAt(data, "animation_start");
    const float actionTime = floatOr(data, "action_time", 0.0f);
    std::vector<engine::FiniteTimeAction*> steps;
    const Value& list = get(data, "drons");
    if (skill_record::isList(list)) {
        for (const Value& value : list.asValueVector()) {
            if (!skill_record::isMap(value)) continue;
            const ValueMap entry = value.asValueMap();
            const int amount = intOr(entry, "amount", 0);
            for (int j = 0; j < amount; ++j) {
                steps.push_back(GVUtils::createAnimateWithCallbacks(
                    timedAnimation(ownerObject->createAnimateAction(startName)), [] {},
                    guardCall([this, entry] { spawnDron(entry, offsetOf(entry)); }), actionTime));
            }
        }
    }
    steps.push_back(
        timedAnimation(ownerObject->createAnimateAction(stringAt(data, "animation_end"))));
    steps.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    ownerObject->runAction(engine::Sequence::create(steps));
    created = true;
}

void GVSkillUnitPetDrons::spawnDron(const ValueMap& entry, const Vec2& offset) {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr || unit->isDead() || layer == nullptr) return;
    const Vec2 at = unit->getPosition() + offset;
    GVUnit* drone = layer->spawnFreeUnit(get(entry, "key").asString(), unit->getArmyType(), true, 0,
                                         "spawn", 1, at.x, at.y);
    if (drone == nullptr) return;
    // The drone's skills follow this skill's level; the unit stays at 1.
    setSkillsLevel(drone, level);
    if (GVSkillUnitAttackFollowing* follow = droneSkillOf(drone)) follow->setDronsSkill(this);
    // The newest drone first, then the others still in play.
    GVRetainedList<GVUnit> rebuilt;
    rebuilt.push_back(drone);
    for (GVUnit* previous : pets) {
        if (!previous->isRemoved()) rebuilt.push_back(previous);
    }
    pets = std::move(rebuilt);
    arrangePets(unit->getPosition().x, unit->getPosition().y);
}

void GVSkillUnitPetDrons::update(float dt) {
    GVSkill::update(dt);
    // The owner as a unit is known from the start when the stage said so.
    GVGameObject* known = getOwnerUnit();
    auto* unit = known != nullptr ? static_cast<GVUnit*>(known) : dynamic_cast<GVUnit*>(getOwner());
    if (dummy || unit == nullptr || unit->isDead() || pets.empty()) return;
    // Every soldier runs this every step over the whole road: while every
    // drone is busy on a target it keeps, a search would change nothing the
    // drones see, so it waits for a drone to come free.
    if (searchIsUnseen(unit)) return;
    // The search's retry wait must not cut short the wait for a new set of
    // drones: it would rebuild them almost at once after the last fell.
    const float remaining = cooldownRemaining;
    findTargets();
    cooldownRemaining = remaining;
    releaseInvalidAssignments();
    if (!currentTargets().empty()) assignTargets();
}

std::vector<GVTarget*> GVSkillUnitPetDrons::currentTargets() const {
    if (maxTargets == 1)
        return target != nullptr ? std::vector<GVTarget*>{target} : std::vector<GVTarget*>{};
    return targets.items();
}

bool GVSkillUnitPetDrons::getSearchArea(Vec2& centre, float& range) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return false;
    centre = ownerObject->getPosition();
    range = static_cast<float>(getRange());
    return true;
}

bool GVSkillUnitPetDrons::isValidTarget(GVUnit* unit) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || unit == nullptr) return false;
    // Every soldier asks this of every unit on the road each step: the
    // distance turns most of them away, so it goes before the skill's
    // filters, which read the unit's states and names.
    if (!GVUtils::isInsideRange(ownerObject->getPosition(), unit->getPosition(), 0.0f,
                                static_cast<float>(getRange()), Vec2())) {
        return false;
    }
    return GVSkill::isValidTarget(unit) && unit->canBeTargeted();
}

bool GVSkillUnitPetDrons::searchIsUnseen(const GVUnit* unit) {
    // A search that draws random numbers (a shuffled order, a mixed army, a
    // crowd) must run, or every later draw would change.
    if (searchType == GVSkillSearchType::RANDOM || hasCrowdTarget || targetArmy == 2 ||
        unit->getArmyType() == 3) {
        return false;
    }
    for (const Assignment& entry : assignments) {
        if (wouldRelease(entry)) return false;
    }
    for (GVUnit* drone : pets) {
        if (drone->isRemoved() || drone->hasActiveSkill()) continue;
        GVSkillUnitAttackFollowing* follow = droneSkillOf(drone);
        if (follow != nullptr && follow->getTarget() == nullptr) return false;
    }
    return true;
}

bool GVSkillUnitPetDrons::wouldRelease(const Assignment& entry) {
    GVUnit* drone = entry.drone.get();
    if (drone == nullptr || drone->isRemoved()) return true;
    GVUnit* victim = entry.target->getObject();
    if (entry.target->isTargetAlive() && victim != nullptr && isValidTarget(victim)) return false;
    return droneSkillOf(drone) != nullptr;
}

void GVSkillUnitPetDrons::releaseInvalidAssignments() {
    std::vector<Assignment> kept;
    std::vector<Assignment> dropped;
    for (Assignment& entry : assignments) {
        (wouldRelease(entry) ? dropped : kept).push_back(std::move(entry));
    }
    assignments.swap(kept);
    // The drops come after the list is settled: a drop redraws the ring.
    for (Assignment& entry : dropped) {
        if (GVUnit* drone = entry.drone.get()) {
            if (GVSkillUnitAttackFollowing* follow = droneSkillOf(drone)) follow->dropTarget();
        }
        entry.target.reset();
    }
}

void GVSkillUnitPetDrons::assignTargets() {
    const std::vector<GVTarget*> found = currentTargets();
    std::vector<int> counts(found.size(), 0);
    for (size_t i = 0; i < found.size(); ++i) {
        for (const Assignment& entry : assignments) {
            if (entry.target->getObject() != nullptr &&
                entry.target->getObject() == found[i]->getObject()) {
                ++counts[i];
            }
        }
    }
    const std::vector<GVUnit*> drones = pets.items();
    for (GVUnit* drone : drones) {
        if (drone->isRemoved() || drone->hasActiveSkill()) continue;
        GVSkillUnitAttackFollowing* follow = droneSkillOf(drone);
        if (follow == nullptr || follow->getTarget() != nullptr) continue;
        const size_t chosen =
            static_cast<size_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
        GVTarget* record = found[chosen];
        // Held before the drone's old assignment lets go: it may be the same.
        GVRetained<GVTarget> held(record);
        dropAssignment(drone);
        assignments.push_back({drone, drone, std::move(held)});
        follow->setTarget(record);
        follow->setDummy(false);
        ++counts[chosen];
    }
}

void GVSkillUnitPetDrons::dropAssignment(const GVUnit* drone) {
    for (auto it = assignments.begin(); it != assignments.end(); ++it) {
        if (it->key != drone) continue;
        // Let go once the list is settled.
        const GVRetained<GVTarget> old = std::move(it->target);
        assignments.erase(it);
        return;
    }
}

GVTarget* GVSkillUnitPetDrons::getAssignment(const GVUnit* drone) const {
    for (const Assignment& entry : assignments) {
        if (entry.key == drone) return entry.target.get();
    }
    return nullptr;
}

void GVSkillUnitPetDrons::arrangePets(float x, float y) {
    GVGameObject* ownerObject = getOwner();
    const int n = static_cast<int>(pets.size());
    if (ownerObject == nullptr || n == 0) return;
    const Vec2 centre(x, y + ownerObject->getHeight());
    const int startAngle = static_cast<int>(GVUtils::randomUnit() * 360.0f);
    const int step = 360 / n;
    const int ratio = intOr(data, "ratio", 0);
    const GVRetainedList<GVUnit> drones = getPets();
    for (int i = 0; i < n; ++i) {
        GVUnit* drone = drones[static_cast<size_t>(i)];
        const Vec2 place = GVUtils::pointOnEllipse(
            startAngle + i * step, engine::truncateSaturating<int>(2 * ratio * 0.7f), 2 * ratio, centre);
        GVSkillUnitAttackFollowing* follow = droneSkillOf(drone);
        if (follow != nullptr && follow->getTarget() == nullptr) {
            drone->moveToRally(false, false, place);
        }
    }
}

void GVSkillUnitPetDrons::arrangeAtOwnerRally() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    arrangePets(unit->getHomePoint().x, unit->getHomePoint().y);
}

void GVSkillUnitPetDrons::removeTarget(GVGameObject* object) {
    GVSkillUnitPet::removeTarget(object);
    // Every object that leaves passes by here: the drones are matched by
    // identity, which needs no cast.
    for (const Assignment& entry : assignments) {
        if (static_cast<const GVGameObject*>(entry.key) == object) {
            dropAssignment(entry.key);
            return;
        }
    }
}

GVRetainedList<GVGameObject> GVSkillUnitPetDrons::getStoredTargets() const {
    return GVRetainedList<GVGameObject>(storedTargets.items());
}

void GVSkillUnitPetDrons::setStoredTargets(const std::vector<GVGameObject*>& objects) {
    // The new list holds its entries before the old one lets go.
    storedTargets = GVRetainedList<GVGameObject>(objects);
}
