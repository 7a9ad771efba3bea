/*
 * Runs the charge as a chain of steps around one flag, `charging`. `start` plays the opening
 * animation, `beginCharge` then raises the flag and multiplies the speed, and from there
 * `updateCustom` walks the unit and fires the ticks that hurt and spawn. Running out of time,
 * being blocked and being cancelled all lead to `restoreUnit`, which divides out what was applied.
 * For spawning, `spawnObjects` fills a list of picked keys and a list of places, which
 * `spawnNextObject` or `spawnNextGroup` then works through.
 */
#include "game/skills/movement/GVSkillUnitCharge.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using movement_steps::unitOf;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

int64_t packedLane(const gvDataPath& place) { return packPathAndLane(place.path, place.subpath); }

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitCharge)

bool GVSkillUnitCharge::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (floatOr(data, "speed_multiplier", 0.0f) == 0.0f) {
        engine::log("GVSkillUnitCharge: \"speed_multiplier\" is missing or 0; the skill is refused");
        return false;
    }
    animationStart = get(data, "animation_start").asString();
    animationEnd = get(data, "animation_end").asString();
    canStartWhileBlocked = boolOr(data, "can_start_while_blocked", false);
    duration = floatOr(data, "duration", 0.0f);
    tickTime = floatOr(data, "tick_time", 0.0f);
    // A single "damage" wins over the min and max pair and sets both ends: 12 gives a roll from 12
    // to 12. The start damage below works the same way with its own keys. Both ends at 0 switch
    // that kind of damage off.
    if (has(data, "damage")) {
        damageMin = damageMax = intOr(data, "damage", 0);
    } else {
        damageMin = intOr(data, "damage_min", 0);
        damageMax = intOr(data, "damage_max", 0);
    }
    if (has(data, "damage_start")) {
        damageStartMin = damageStartMax = intOr(data, "damage_start", 0);
    } else {
        damageStartMin = intOr(data, "damage_min_start", 0);
        damageStartMax = intOr(data, "damage_max_start", 0);
    }
    damageType = intOr(data, "damage_type", 3);
    elapsed = tickElapsed = 0.0f;
    return true;
}

bool GVSkillUnitCharge::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = unitOf(this);
    return canStartWhileBlocked || unit == nullptr || !unit->isFighting();
}

void GVSkillUnitCharge::start() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    GVSkill::start();
    // Saved before the next line overwrites it, because `restoreUnit` writes it back.
    savedCanBeBlocked = unit->canBeBlocked();
    unit->setCanBeBlocked(boolOr(data, "can_be_blocked", false));
    // Cleared before the animation plays: until `beginCharge` runs, `updateCustom` does nothing
    // and a cancel finds no multiplier to divide out.
    charging = false;
    appliedMultiplier = 0.0f;
    movement_steps::animateThen(unit, animationStart, guardCall([this] { beginCharge(); }));
}

void GVSkillUnitCharge::beginCharge() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    charging = true;
    if (damageStartMin != 0 || damageStartMax != 0) damagePass(true);
    const Value& loop = get(data, "sound_loop");
    if (skill_record::isMap(loop)) playSoundWhileActive(loop.asValueMap());
    // Kept in a member so that `restoreUnit` can tell a charge that changed the speed from one
    // cancelled during its opening animation.
    appliedMultiplier = floatOr(data, "speed_multiplier", 1.0f);
    unit->setSpeedFactor(unit->getSpeedFactor() * appliedMultiplier);
    if (has(data, "animation_prefix")) unit->setWalkPrefix(get(data, "animation_prefix").asString());
    movement_steps::resumePath(unit);
}

// Uses the layer's unit count as a way to visit units: the filter deals the damage itself while it
// answers, so the callback is empty and the result is not used.
void GVSkillUnitCharge::damagePass(bool atStart) {
    GVUnit* unit = unitOf(this);
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr || layer == nullptr) return;
    const int army = GVLayerEntities::getTargetArmy(unit->getArmyType(), targetArmy);
    const auto filter = [this, atStart](GVUnit* other) {
        return atStart ? damageStartFilter(other) : damageTickFilter(other);
    };
    layer->countUnits(army, intOr(data, "max_units", 0), filter, [](int) {}, false);
}

// Tests and hurts in one step: false means the unit was left alone, true means it has received
// damage. Calling it twice for one unit hurts it twice.
bool GVSkillUnitCharge::hurts(GVUnit* other, int low, int high) {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || other == nullptr || other->isDead()) return false;
    const float width = static_cast<float>(intOr(data, "range", 0));
    if (!GVUtils::isInsideRange(unit->getPosition(), other->getPosition(), 0.0f, width, Vec2::ZERO)) {
        return false;
    }
    // The upper end is raised to the lower one if it falls short: "damage_min" 10 without
    // "damage_max" rolls from 10 to 10, not from 10 to 0.
    other->receiveDamage(GVUtils::randomInt(low, std::max(low, high)), damageType, 0, nullptr, unit,
                         0.0f);
    return true;
}

bool GVSkillUnitCharge::damageStartFilter(GVUnit* other) {
    return hurts(other, damageStartMin, damageStartMax);
}

bool GVSkillUnitCharge::damageTickFilter(GVUnit* other) { return hurts(other, damageMin, damageMax); }

void GVSkillUnitCharge::updateCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || !charging) return;
    // The clock runs only for a record with "duration"; without the key this method sets no time
    // limit. With the key at 0 the charge ends at its first update.
    if (has(data, "duration")) {
        elapsed += deltaTime;
        if (elapsed >= duration) {
            // Lowered before the closing animation, so that later updates neither walk the unit
            // nor start that animation again.
            charging = false;
            if (!animationEnd.empty()) {
                endWithAnimation();
            } else {
                finish();
            }
            return;
        }
    }
    unit->updateWalking();
    if (unit->isRemoved()) return;
    const bool damages = damageMin != 0 || damageMax != 0;
    if (!damages && !has(data, "objects")) return;
    tickElapsed += deltaTime;
    if (tickElapsed < tickTime) return;
    // Set to 0 rather than reduced by `tickTime`, so the overshoot is dropped: with "tick_time"
    // 0.5 and updates of 0.2 the ticks come 0.6 apart. A "tick_time" of 0 fires on each update.
    tickElapsed = 0.0f;
    if (has(data, "objects")) spawnObjects();
    if (damages) damagePass(false);
}

// During this animation the unit keeps the charge's speed factor, walk prefix and block setting;
// they go back only when `finish` runs as its callback.
void GVSkillUnitCharge::endWithAnimation() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    unit->stopActions();
    movement_steps::animateThen(unit, animationEnd, guardCall([this] { finish(); }));
}

// Reached from the timer, the closing animation and `onBlocked`. The unit is restored before its
// path resumes, so that it does not set off with the charge's speed and prefix.
void GVSkillUnitCharge::finish() {
    if (boolOr(data, "can_be_blocked", false)) resetCooldown();
    stopLoopSound();
    restoreUnit();
    if (boolOr(data, "resume_on_finish", false)) movement_steps::resumePath(unitOf(this));
    GVSkill::finish();
}

void GVSkillUnitCharge::cancelActiveCustom() { restoreUnit(); }

// A block ends the charge without the closing animation, but only for a record with
// "can_be_blocked"; otherwise nothing changes and the answer is false.
bool GVSkillUnitCharge::onBlocked() {
    if (!boolOr(data, "can_be_blocked", false)) return false;
    charging = false;
    finish();
    return true;
}

void GVSkillUnitCharge::restoreUnit() {
    elapsed = tickElapsed = 0.0f;
    charging = false;
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    unit->setCanBeBlocked(savedCanBeBlocked);
    // Zeroing the multiplier after use keeps a second call from dividing again. Dividing, instead
    // of writing back a saved speed, preserves changes made meanwhile: 1.0 charged at 3 is 3.0, a
    // slow by half makes it 1.5, and dividing by 3 leaves 0.5.
    if (appliedMultiplier != 0.0f) {
        unit->setSpeedFactor(unit->getSpeedFactor() / appliedMultiplier);
        appliedMultiplier = 0.0f;
    }
    unit->setWalkPrefix("");
    unit->clearWalkFacing();
}

// --- Spawning ---

void GVSkillUnitCharge::spawnObjects() {
    if (has(data, "custom_spawn_points")) {
        computeCustomPoints();
    } else {
        computePathPositions();
    }
    const Value& weights = get(data, "probabilities");
    pickedKeys = GVUtils::pickWeightedKeys(
        skill_record::isMap(weights) ? weights.asValueMap() : ValueMap{}, intOr(data, "qty", 0),
        boolOr(data, "replacement", false));
    GVUnit* unit = unitOf(this);
    const Value& fx = get(data, "fx");
    // A single effect goes to the unit's position. In a list, an entry with a "layer" goes there
    // too, while one without becomes a child of the unit at its own "position" and so moves along
    // with it.
    if (skill_record::isMap(fx)) {
        melee_effects::place(melee_effects::resolve(fx, level), unit->getPosition());
    } else if (skill_record::isList(fx)) {
        for (const Value& entry : fx.asValueVector()) {
            if (!skill_record::isMap(entry)) continue;
            const ValueMap definition = melee_effects::resolve(entry, level);
            if (has(definition, "layer")) {
                melee_effects::place(definition, unit->getPosition());
                continue;
            }
            GVGameObject* object = melee_effects::place(
                definition, melee_effects::pointOf(get(definition, "position")));
            if (object == nullptr) continue;
            // This extra reference keeps the object alive between leaving its first parent and
            // joining the unit; without it, `removeFromParent` could release the last one.
            object->retain();
            object->removeFromParent();
            unit->addChild(object, intOr(definition, "z", 0));
            object->release();
        }
    }
    if (pickedKeys.empty()) return;
    const Value& objects = get(data, "objects");
    if (!skill_record::isMap(objects)) return;
    // The first key alone decides the mode for this tick: a map means objects one by one, a list
    // means whole groups. A later key of the other kind is used up without spawning anything.
    const Value& first = get(objects.asValueMap(), pickedKeys.front().c_str());
    if (skill_record::isMap(first)) {
        spawnNextObject();
    } else if (skill_record::isList(first)) {
        spawnNextGroup();
    }
}

void GVSkillUnitCharge::computeCustomPoints() {
    customPoints.clear();
    GVUnit* unit = unitOf(this);
    const Value& points = get(data, "custom_spawn_points");
    if (unit == nullptr || !skill_record::isList(points)) return;
    for (const Value& entry : points.asValueVector()) {
        Vec2 offset = melee_effects::pointOf(entry);
        // Offsets are written for an unflipped unit; a flipped one mirrors x, so 40 becomes -40.
        if (unit->isFlippedX()) offset.x = -offset.x;
        customPoints.push_back(unit->getTargetPosition() + offset);
    }
}

void GVSkillUnitCharge::computePathPositions() {
    GVUnit* unit = unitOf(this);
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr || layer == nullptr) return;
    gvDataPath place = unit->getPathPosition(true, 0);
    if (!place.isValid()) return;
    place.subpath = 0;
    if (has(data, "origin_offset")) layer->findUsablePathNode(place, intOr(data, "origin_offset", 0));
    // One place more than the count is asked for, because "use_center" drops the first below: 3
    // asks for 4 and can still leave 3. "qty_objects" lets a group record ask for more places than
    // it draws keys.
    const int wanted = (has(data, "qty_objects") ? intOr(data, "qty_objects", 0) : intOr(data, "qty", 0)) + 1;
    // The level spreads them ahead of and behind the origin, lane by lane,
    // over usable nodes only.
    pathPositions = layer->collectPathPlaces(wanted, intOr(data, "step_in_nodes", 0), place.path,
                                             place.node, 0, 0, false, true);
    if (boolOr(data, "use_center", false) && !pathPositions.empty()) {
        pathPositions.erase(pathPositions.begin());
    }
    if (pathPositions.empty()) pathPositions.push_back(unit->getPathPosition(true, 0));
}

void GVSkillUnitCharge::spawnDescription(const ValueMap& description, gvDataPath place,
                                         const Vec2& point) {
    if (boolOr(description, "is_unit", false)) {
        spawnUnit(description, place, point);
    } else {
        spawnCommonObject(description, place, point);
    }
}

// Takes one key and one place off their lists, then calls itself for the rest, so whichever list
// runs out first ends it: 3 keys and 2 places give at most 2 objects. A key whose entry is not a
// map still costs a place.
void GVSkillUnitCharge::spawnNextObject() {
    GVUnit* unit = unitOf(this);
    const Value& objects = get(data, "objects");
    if (unit == nullptr || pickedKeys.empty() || !skill_record::isMap(objects)) return;
    gvDataPath place;
    Vec2 point;
    if (has(data, "custom_spawn_points")) {
        if (customPoints.empty()) return;
        const size_t index =
            boolOr(data, "random_position", false)
                ? static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(customPoints.size()) - 1))
                : 0;
        point = customPoints[index];
        customPoints.erase(customPoints.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        if (pathPositions.empty()) return;
        place = pathPositions.front();
        pathPositions.erase(pathPositions.begin());
    }
    const Value& description = get(objects.asValueMap(), pickedKeys.front().c_str());
    if (skill_record::isMap(description)) spawnDescription(description.asValueMap(), place, point);
    pickedKeys.erase(pickedKeys.begin());
    const bool placesLeft = has(data, "custom_spawn_points") ? !customPoints.empty() : !pathPositions.empty();
    if (pickedKeys.empty() || !placesLeft) return;
    if (has(data, "delay")) {
        scheduleOn(unit, floatOr(data, "delay", 0.0f), [this] { spawnNextObject(); });
    } else {
        spawnNextObject();
    }
}

// Gives entry i of the first key's list the place with index i and leaves the places in their
// list, so the next group uses them again. With "delay" 0.2, entries 0, 1 and 2 come at 0, 0.2 and
// 0.4 seconds, and the next group already begins at 0.2.
void GVSkillUnitCharge::spawnNextGroup() {
    GVUnit* unit = unitOf(this);
    const Value& objects = get(data, "objects");
    if (unit == nullptr || pickedKeys.empty() || !skill_record::isMap(objects)) return;
    const Value& group = get(objects.asValueMap(), pickedKeys.front().c_str());
    const float delay = floatOr(data, "delay", 0.0f);
    const bool custom = has(data, "custom_spawn_points");
    if (skill_record::isList(group)) {
        const ValueVector& list = group.asValueVector();
        for (size_t i = 0; i < list.size(); ++i) {
            if (!skill_record::isMap(list[i])) continue;
            gvDataPath place;
            Vec2 point;
            if (custom) {
                if (i >= customPoints.size()) break;
                point = customPoints[i];
            } else {
                if (i >= pathPositions.size()) break;
                place = pathPositions[i];
            }
            ValueMap description = list[i].asValueMap();
            // Captured by value, since these locals are gone by the time a delayed call runs.
            scheduleOn(unit, delay * static_cast<float>(i), [this, description, place, point] {
                spawnDescription(description, place, point);
            });
        }
    }
    pickedKeys.erase(pickedKeys.begin());
    if (pickedKeys.empty()) return;
    if (delay > 0.0f) {
        scheduleOn(unit, delay, [this] { spawnNextGroup(); });
    } else {
        spawnNextGroup();
    }
}

void GVSkillUnitCharge::spawnCommonObject(const ValueMap& description, gvDataPath place,
                                          const Vec2& point) {
    GVUnit* unit = unitOf(this);
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr || layer == nullptr) return;
    Vec2 at = point;
    // A zero point means that no fixed point was given, so the path node supplies the position.
    // `spawnUnit` chooses between its two spawn calls by the same test.
    if (at == Vec2::ZERO) {
        if (!place.isValid()) return;
        at = layer->getPathNodePosition(packedLane(place), place.node);
    }
    ValueMap definition = melee_effects::resolve(Value(description), level);
    definition.erase("layer");  // always among the entities
    GVGameObject* object = melee_effects::place(definition, at);
    if (object == nullptr) return;
    melee_effects::applyColorGrading(object);
    if (boolOr(data, "flip_objects_to_parent", false) && at.x > unit->getPositionX()) {
        object->setFlippedX(true);
    }
}

void GVSkillUnitCharge::spawnUnit(const ValueMap& description, gvDataPath place, const Vec2& point) {
    GVUnit* unit = unitOf(this);
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr || layer == nullptr) return;
    const std::string type = get(description, "type").asString();
    const int walkDirection = intOr(description, "walk_direction", 0);
    GVUnit* spawned = nullptr;
    if (point != Vec2::ZERO) {
        spawned = layer->spawnFreeUnit(type, unit->getArmyType(), true, walkDirection, "spawn", 1,
                                       point.x, point.y);
    } else if (place.isValid()) {
        if (boolOr(data, "random_subpath", false)) place.subpath = GVUtils::randomInt(0, 2);
        spawned = layer->spawnUnit(type, packedLane(place), place.node, unit->getArmyType(),
                                   walkDirection, true, 0, 0.0f, 0.0f, false, "spawn");
    }
    if (spawned == nullptr) return;
    if (boolOr(description, "without_gold", true)) spawned->clearGold();
    spawned->setLevel(level, level);
    if (boolOr(description, "flip_unit", false)) spawned->setFlippedX(!unit->isFlippedX());
    // Comes last because it overrides the place chosen above and puts the new unit where the
    // charger stands.
    if (boolOr(data, "use_unit_position", false)) spawned->setPosition(unit->getPosition());
}
