/*
 * Puts units on a path near a tower, one batch per cast, and keeps a running count of them against
 * a cap. A cast settles on a place, either the target's predicted one or a node of the chosen
 * path, and then makes or schedules the batch. A unit is added to the count before it exists; from
 * there it is either tracked through a weak handle or taken off again because it was not made. The
 * second skill reuses this flow and replaces only the making of a unit, taking its types in turn
 * from a list.
 */
#include "game/skills/tower/SkillTowerSpawnOnPath.h"

#include <algorithm>

#include "engine/2d/Action.h"
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/EventCustom.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/PathAndLane.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Shared by the target filter and the cast, so that the place tested against the range and the
// place used for the spawn look equally far ahead.
constexpr float kLookAhead = 0.7f;
constexpr float kPredictionNodeSpacing = 8.0f;
constexpr float kScatterRadius = 20.0f;

Vec2 pointOf(const Value& value) {
    if (!skill_record::isMap(value)) return {};
    const ValueMap& map = value.asValueMap();
    return Vec2(floatOr(map, "x", 0.0f), floatOr(map, "y", 0.0f));
}

}  // namespace

// --- Spawn on path ---

VELMORA_DEFINE_SKILL_CREATE(SkillTowerSpawnOnPath)

GVTower* SkillTowerSpawnOnPath::getTower() const {
    return dynamic_cast<GVTower*>(ownerTower.get());
}

bool SkillTowerSpawnOnPath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (!skill_record::isMap(get(data, "spawn_position_offset"))) {
        engine::log("spawn_on_path: no \"spawn_position_offset\"; units come out at the tower");
    }
    // Worked out once from the owner's position at this moment; the scattered and the fixed exit
    // points both start from it. Without an offset map pointOf gives a zero vector, which leaves
    // the owner's own position.
    spawnPosition = ownerObject->getPosition() + pointOf(get(data, "spawn_position_offset"));
    maxUnits = intOr(data, "max_units", 0);
    readyWithoutTarget = boolOr(data, "ready_without_target", true);
    listeners.listen(ownerObject, "gv_event_unit_death",
                     [this](engine::EventCustom* event) { onUnitDeath(event); });
    spawnTimer.attachTo(ownerObject);
    return true;
}

void SkillTowerSpawnOnPath::loadLevelValues() {
    GVSkill::loadLevelValues();
    const Value& key = get(data, "unit");
    // Reading the level values overwrites a key given through setUnitKey, so a caller must set its
    // key after the load. A value that is not a string leaves the key empty.
    unitKey = key.getType() == Value::Type::STRING ? key.asString() : std::string();
}

bool SkillTowerSpawnOnPath::countsDown(const GVUnit* unit) const {
    const Value& deduct = get(data, "unit_to_deduct");
    // No filter, or an empty one, counts every unit. Otherwise the name only has to contain the
    // text: "guard" matches "guard_elite" too. Deaths and tracking both ask this method, so a unit
    // left out of one is left out of the other.
    if (deduct.getType() != Value::Type::STRING || deduct.asString().empty()) return true;
    return unit->getName().find(deduct.asString()) != std::string::npos;
}

void SkillTowerSpawnOnPath::onUnitDeath(engine::EventCustom* event) {
    // Without a cap deaths are not counted, since canStart compares the count only when maxUnits
    // is above 0.
    if ((isDummy() && getType() != 2) || maxUnits <= 0) return;
    auto* unit = static_cast<GVUnit*>(event->getUserData());
    // The holder, set right after a unit is made, tells this tower's units from others whose
    // deaths are reported here.
    if (unit == nullptr || unit->getHolder() == nullptr || unit->getHolder() != ownerTower.get()) {
        return;
    }
    if (!countsDown(unit)) return;
    --unitCount;
    // Counted now: its leaving play later must not count it again.
    std::erase_if(trackedUnits, [unit](const GVWeak<GVUnit>& handle) { return handle.get() == unit; });
}

void SkillTowerSpawnOnPath::trackUnit(GVUnit* unit) {
    if (countsDown(unit)) trackedUnits.emplace_back(unit);
}

void SkillTowerSpawnOnPath::countDownDeparted() {
    // A handle turns null once its unit is gone, so the drop in size is the number of units that
    // left without a death: 5 handles before and 3 after take 2 off the count. Units that died
    // were already erased in onUnitDeath and are not taken off twice.
    const auto before = trackedUnits.size();
    std::erase_if(trackedUnits, [](const GVWeak<GVUnit>& handle) { return handle.get() == nullptr; });
    unitCount -= static_cast<int>(before - trackedUnits.size());
}

bool SkillTowerSpawnOnPath::isValidTarget(GVUnit* unit) {
    if (!GVSkill::isValidTarget(unit)) return false;
    GVTower* tower = getTower();
    if (tower == nullptr) return false;
    // Tests where the unit will be, not where it stands: one just outside the range but walking in
    // can pass, and one about to walk out can fail.
    const Vec2 ahead = unit->predictPosition(true, kPredictionNodeSpacing, kLookAhead);
    return GVUtils::isInsideRange(tower->getRangeCenter(), ahead, 0.0f,
                                  static_cast<float>(getRange()), Vec2());
}

bool SkillTowerSpawnOnPath::canStart() {
    if (!GVSkill::canStart()) return false;
    // Must come before the cap test, or places freed by departed units would still look taken.
    countDownDeparted();
    if (maxUnits > 0 && unitCount >= maxUnits) return false;
    if (findTargets()) return true;
    GVTower* tower = getTower();
    GVHolderCache* cache = tower ? tower->getHolderCache() : nullptr;
    // With no target, the skill starts only if the tower has path nodes in reach to fall back on.
    // Choosing the path here is what makes execAction take a node of it in place of a target.
    if (cache == nullptr || cache->getNodeRanges().empty() || !readyWithoutTarget) return false;
    chooseTowerPath(false);
    return true;
}

void SkillTowerSpawnOnPath::start() {
    GVSkill::start();
    if (boolOr(data, "in_path_whit_units", false)) chooseTowerPath(false);
    // The units are ordered before the animation begins; the animation only decides when the skill
    // finishes. With no usable animation it finishes at once, so the skill does not wait for a
    // callback that would not come.
    execAction();
    GVGameObject* ownerObject = getOwner();
    const Value& animation = get(data, "animation_start");
    engine::Action* animate = nullptr;
    if (ownerObject != nullptr && animation.getType() == Value::Type::STRING) {
        animate = ownerObject->createAnimateAction(animation.asString());
    }
    auto* timed = dynamic_cast<engine::FiniteTimeAction*>(animate);
    if (timed == nullptr) {
        finish();
        return;
    }
    ownerObject->runAction(engine::Sequence::create(
        timed, engine::CallFunc::create(guardCall([this] { finish(); }))));
}

void SkillTowerSpawnOnPath::execAction() {
    gvDataPath place;
    // A chosen path of -1 means none was chosen, so the place comes from a target: the current
    // one, or else the first in the list. With neither, the cast puts out nobody and the count
    // stays as it was.
    if (getChosenPath() == -1) {
        GVTarget* record = getTarget();
        if (record == nullptr && !targets.empty()) record = targets.front();
        if (record == nullptr) return;
        record->update(kLookAhead);
        place = record->getPredictedPathPosition();
    } else {
        place = getSpawnPathPosition();
    }
    spawn(place);
}

gvDataPath SkillTowerSpawnOnPath::interpolatedPlace(float t) const {
    const int path = getChosenPath();
    // A path without an interval in the cache leaves both ends at 0. Otherwise t runs from the
    // first node to the last: for nodes 10 to 30, 0.5 gives node 20.
    int first = 0;
    int last = 0;
    if (GVTower* tower = getTower(); tower && tower->getHolderCache()) {
        const auto& ranges = tower->getHolderCache()->getNodeRanges();
        if (const auto it = ranges.find(path); it != ranges.end()) {
            first = it->second.first;
            last = it->second.second;
        }
    }
    return gvDataPath{path, GVUtils::randomInt(0, 2), GVUtils::lerpInt(first, last, t)};
}

gvDataPath SkillTowerSpawnOnPath::getSpawnPathPosition() {
    const Value& v = get(data, "node_interpolation_value");
    if (skill_record::isList(v)) {
        const engine::ValueVector& entries = v.asValueVector();
        gvDataPath place;
        GVStage* scene = GVStage::current();
        GVGameObject* ownerObject = getOwner();
        // The entries are tried in order and the first whose node lies within range of the owner
        // wins. If none does, or there is no stage to measure on, the last entry tried is used.
        // The lane is drawn anew for each entry.
        for (const Value& entry : entries) {
            place = interpolatedPlace(entry.asFloat());
            if (scene == nullptr || ownerObject == nullptr) continue;
            const Vec2 at = scene->getPathNodePosition(place.path, place.subpath, place.node);
            if (GVUtils::isInsideRange(ownerObject->getPosition(), at, 0.0f,
                                       static_cast<float>(getRange()), Vec2())) {
                break;
            }
        }
        return place;
    }
    float t = 0.5f;
    // Only a single-precision real counts; a double, as a plist <real>
    // arrives, or an integer keeps the middle (a fixed point in a bundle is
    // written as a range of one value).
    if (v.getType() == Value::Type::FLOAT) {
        t = v.asFloat();
    } else if (skill_record::isMap(v)) {
        const ValueMap& range = v.asValueMap();
        t = GVUtils::randomFloat(floatOr(range, "min", 0.0f), floatOr(range, "max", 0.0f));
    }
    return interpolatedPlace(t);
}

void SkillTowerSpawnOnPath::scheduleSpawn(float delay, std::function<void()> call) {
    scheduleOn(spawnTimer.node(), delay, std::move(call));
}

void SkillTowerSpawnOnPath::spawn(gvDataPath& place) {
    const int amount = intOr(data, "amount", 1);
    float delay = floatOr(data, "delay", 0.0f);
    // A negative amount asks for no points and the loop below does not run, so the index into
    // points stays in bounds.
    const std::vector<Vec2> points = GVUtils::randomPointsInCircle(std::max(amount, 0),
                                                                   kScatterRadius, spawnPosition);
    for (int i = 0; i < amount; ++i) {
        Vec2 point = points[static_cast<size_t>(i)];
        if (boolOr(data, "fixed_spawn_position", false)) point = spawnPosition;
        if (boolOr(data, "random_subpath", false)) place.subpath = GVUtils::randomInt(0, 2);
        // Applied after the random lane, so a forced lane wins when the record has both.
        if (has(data, "force_subpath")) place.subpath = intOr(data, "force_subpath", 0);
        if (getChosenPath() != -1 && boolOr(data, "change_node", false)) {
            place = getSpawnPathPosition();
        }
        // Counted when scheduled; a unit that is never made counts down.
        ++unitCount;
        // The first unit is made within this call when "delay" is 0. With "delay_units" 0.5 and no
        // random extra, three units come at 0, 0.5 and 1.0. A scheduled call takes its own copy of
        // the place, because the loop goes on changing the shared one.
        if (delay == 0.0f) {
            spawnUnit(place, point);
        } else {
            scheduleSpawn(delay, [this, place, point]() mutable { spawnUnit(place, point); });
        }
        delay += floatOr(data, "delay_units", 0.0f) +
                 static_cast<float>(GVUtils::randomInt(0, 1)) *
                     floatOr(data, "delay_units_random_extra", 0.0f);
    }
}

void SkillTowerSpawnOnPath::spawnUnit(gvDataPath& place, const Vec2& point) {
    GVStage* scene = GVStage::current();
    GVTower* tower = getTower();
    GVUnit* unit = nullptr;
    // A place on no path gives the unit nowhere to walk.
    if (scene != nullptr && tower != nullptr && place.isValid()) {
        unit = scene->spawnUnitAt(unitKey, packPathAndLane(place.path, place.subpath), place.node,
                                  tower->getArmyType(), 0, point.x, point.y);
    }
    if (unit == nullptr) {
        // It was counted when it was scheduled.
        countDownMissing();
        return;
    }
    unit->clearWalkFacing();
    const Vec2 node = scene->getPathNodePosition(place.path, place.subpath, place.node);
    unit->faceTowards(true, node.x, node.y);
    // onUnitDeath recognises the unit by this holder; without it a death would not be taken off
    // the count.
    unit->setHolder(tower);
    unit->setLevel(level, level);
    if (boolOr(data, "add_to_tower", false)) {
        unit->setOwnerTower(tower);
        tower->addUnit(unit);
    }
    if (boolOr(data, "spawn_inactive", false)) unit->setActive(false);
    trackUnit(unit);
}

// --- Multiple ---

VELMORA_DEFINE_SKILL_CREATE(SkillTowerSpawnOnPathMultiple)

bool SkillTowerSpawnOnPathMultiple::init(GVGameObject* ownerObject, ValueMap record) {
    if (!SkillTowerSpawnOnPath::init(ownerObject, std::move(record))) return false;
    const Value& list = get(data, "units");
    // Anything but a list leaves the types empty; a scheduled unit then finds no type and is
    // counted down again.
    if (skill_record::isList(list)) units = list.asValueVector();
    unitIndex = 0;
    if (boolOr(data, "use_rally", false)) {
        // Takes the unit out of the tower's own list only. The running count is handled apart from
        // this, by the base skill's death listener and its tracking.
        const auto leave = [this](engine::EventCustom* event) {
            if (GVTower* tower = getTower()) {
                tower->removeUnit(static_cast<GVUnit*>(event->getUserData()));
            }
        };
        listeners.listen(ownerObject, "gv_event_unit_death", leave);
        listeners.listen(ownerObject, "event_unit_end_lifetime", leave);
    }
    return true;
}

void SkillTowerSpawnOnPathMultiple::start() {
    SkillTowerSpawnOnPath::start();
    // Reset after the base start, which may already have used the spacing for a unit made at once.
    // The cast's later units, made from the timer, therefore begin again from 0.
    spawnDelay = 0.0f;
}

void SkillTowerSpawnOnPathMultiple::spawnUnit(gvDataPath& place, const Vec2& point) {
    // This only books the unit; the type is picked when the timer fires, so the order of types
    // follows the order in which units really come out.
    scheduleSpawn(spawnDelay, [this, place, point] { spawnNextUnit(place, point); });
    spawnDelay += floatOr(data, "delay_units", 0.0f);
}

void SkillTowerSpawnOnPathMultiple::spawnNextUnit(const gvDataPath& place, const Vec2& point) {
    GVStage* scene = GVStage::current();
    GVTower* tower = getTower();
    GVUnit* unit = nullptr;
    if (unitIndex < static_cast<int>(units.size()) && scene != nullptr && tower != nullptr &&
        place.isValid()) {
        const std::string key = units[static_cast<size_t>(unitIndex)].asString();
        const int64_t lane = packPathAndLane(place.path, place.subpath);
        // On this branch the unit starts on the path node itself and `point` is not used. On the
        // other it comes out at `point` and is turned towards its node.
        if (boolOr(data, "spawn_on_path", false)) {
            unit = scene->spawnUnit(key, lane, place.node, tower->getArmyType(), 0, true, 0, 0.0f,
                                    0.0f, false, "spawn");
        } else {
            unit = scene->spawnUnitAt(key, lane, place.node, tower->getArmyType(), 0, point.x,
                                      point.y);
            if (unit != nullptr) {
                unit->clearWalkFacing();
                const Vec2 node = scene->getPathNodePosition(place.path, place.subpath, place.node);
                unit->faceTowards(true, node.x, node.y);
            }
        }
    }
    if (unit == nullptr) {
        countDownMissing();
        return;
    }
    // The tower is not null here, because a unit is made only when the tower was found.
    unit->setHolder(tower);
    if (boolOr(data, "use_rally", false)) {
        unit->setOwnerTower(tower);
        tower->addUnit(unit);
    }
    // Both of the scene's spawns have started the unit's "spawn" skill; a
    // second start would play its sound and make its entrance object twice.
    unit->setLevel(level, level);
    trackUnit(unit);
    // The index moves on only after a unit was made, so a failed spawn tries the same type next
    // time. It is kept between casts: types a, b, c with two units per cast give a, b and then c,
    // a.
    if (++unitIndex >= static_cast<int>(units.size())) unitIndex = 0;
}
