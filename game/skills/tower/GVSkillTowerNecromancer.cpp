/*
 * Turns fresh bodies in a tower's range into units of that tower and checks their number against a
 * cap. canStart counts the units and searches for bodies; start takes over the records found and
 * raises them at once or through raiseTimer, and with no body it may place a unit at a random path
 * point. Every way ends in makeUnit, which puts the unit on the tower's list, the one
 * countTowerUnits reads. onUnitDeath takes dead units off that list, and pendingRaises carries
 * claimed raises from start to raiseUnitDelayed.
 */
#include "game/skills/tower/GVSkillTowerNecromancer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/EventCustom.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/GVSkillUnitAnimationNecromancer.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// A record entry that is missing or no list holds nothing, and entries that are not strings are
// passed over, so asString is called on strings alone.
bool listHolds(const Value& list, const std::string& name) {
    if (!skill_record::isList(list)) return false;
    const ValueVector& entries = list.asValueVector();
    return std::any_of(entries.begin(), entries.end(), [&name](const Value& entry) {
        return entry.getType() == Value::Type::STRING && entry.asString() == name;
    });
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerNecromancer)

GVTower* GVSkillTowerNecromancer::getTower() const {
    return dynamic_cast<GVTower*>(getOwner());
}

bool GVSkillTowerNecromancer::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // record was moved into the base init, so from here on the values are read from data. The
    // listener hears unit deaths in general; onUnitDeath sorts out the raised types.
    listeners.listen(ownerObject, "gv_event_unit_death",
                     [this](engine::EventCustom* event) { onUnitDeath(event); });
    raiseTimer.attachTo(ownerObject);
    raiseDelay = floatOr(data, "spawn_delay", 0.0f);
    canSpawnRandom = boolOr(data, "can_spawn_random", true);
    return true;
}

bool GVSkillTowerNecromancer::isRaisedType(const std::string& name) const {
    // spawnTypeBig is empty when the record names no big type; the extra test keeps a unit with an
    // empty name from matching it.
    return name == spawnType || (!spawnTypeBig.empty() && name == spawnTypeBig);
}

void GVSkillTowerNecromancer::onUnitDeath(engine::EventCustom* event) {
    auto* unit = static_cast<GVUnit*>(event->getUserData());
    GVTower* tower = getTower();
    if (unit == nullptr || tower == nullptr || !isRaisedType(unit->getName())) return;
    tower->removeUnit(unit);
}

int GVSkillTowerNecromancer::countTowerUnits() const {
    GVTower* tower = getTower();
    if (tower == nullptr) return 0;
    // A raised unit removed without dying (lifetime end, transformation)
    // posts no death: it still sits in the tower's list.
    const GVRetainedList<GVUnit> units = tower->getUnits();
    // Walks its own copy of the list, since removeUnit takes entries out of the tower's list
    // during the loop. Though const, this method changes the tower.
    for (GVUnit* unit : units) {
        if (unit->hasLeftGame() && isRaisedType(unit->getName())) tower->removeUnit(unit);
    }
    return tower->getUnitCount();
}

void GVSkillTowerNecromancer::loadLevelValues() {
    GVSkill::loadLevelValues();
    const ValueMap custom = getCustomData();
    if (has(custom, "max_targets")) maxTargets = intOr(custom, "max_targets", maxTargets);
    spawnerCooldown = GVUtils::getFloatForLevel(level, get(data, "cooldown_spawner"));
    // The wait for a random unit starts over in full whenever the level values load, which start
    // also does.
    spawnerCooldownLeft = spawnerCooldown;
    spawnType = GVUtils::getStringForLevel(level, get(data, "spawn_type"));
    spawnTypeBig = has(data, "spawn_type_big")
                       ? GVUtils::getStringForLevel(level, get(data, "spawn_type_big"))
                       : std::string();
    GVTower* tower = getTower();
    // Runs after spawnType was read for the new level, so the units the tower already has are
    // turned into the new type.
    if (tower != nullptr && boolOr(data, "swap_soldiers", false)) {
        const Value& skills = get(data, "skills_to_swap");
        tower->transformUnits(spawnType, tower->getUnitCount(),
                              skill_record::isList(skills) ? skills.asValueVector() : ValueVector{},
                              0, nullptr);
    }
}

void GVSkillTowerNecromancer::updateCooldown() {
    GVSkill::updateCooldown();
    // The values run on below zero; forwardSkillLevels only asks whether one is still above it.
    for (auto& [key, left] : forwardCooldownsLeft) left -= deltaTime;
    spawnerCooldownLeft -= deltaTime;
}

bool GVSkillTowerNecromancer::canStart() {
    if (!GVSkill::canStart()) return false;
    // The cap is tested before the search, so a full tower looks for no bodies. Without a body the
    // skill may still start once the random unit's wait has run out; a "cooldown_spawner" of 0
    // turns that way off.
    if (countTowerUnits() >= maxTargets) return false;
    if (findTargets()) return true;
    return spawnerCooldown > 0.0f && spawnerCooldownLeft <= 0.0f;
}

bool GVSkillTowerNecromancer::isValidTarget(GVUnit* unit) {
    if (!GVSkill::isValidTarget(unit)) return false;
    if (!GVSkillUnitAnimationNecromancer::isFreshCorpse(unit) || unit->isBoss()) return false;
    GVTower* tower = getTower();
    return tower != nullptr && GVUtils::isInsideRange(tower->getRangeCenter(), unit->getPosition(),
                                                      0.0f, static_cast<float>(getRange()), Vec2());
}

GVSkillTowerNecromancer::ForwardedSkills GVSkillTowerNecromancer::gatherForwardedSkills() const {
    ForwardedSkills forwarded;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return forwarded;
    for (GVSkill* skill : ownerObject->getSkillsByKey("forward_necromancer")) {
        if (skill == nullptr) continue;
        const ValueMap& record = skill->getData();
        if (!boolOr(record, "forward_necromancer_units", false)) continue;
        const Value& key = get(record, "forward_key");
        if (key.getType() != Value::Type::STRING) continue;
        // When two skills carry the same "forward_key", the later one in the list replaces the
        // earlier.
        forwarded[key.asString()] = ForwardedSkill{
            skill->getLevel(), floatOr(record, "forward_necromancer_cooldown", 0.0f)};
    }
    return forwarded;
}

void GVSkillTowerNecromancer::start() {
    loadLevelValues();
    const ForwardedSkills forwarded = gatherForwardedSkills();
    // Takes the records out of the member list, so the loop works on a list of its own until
    // bodies.clear().
    GVRetainedList<GVTarget> bodies = std::move(targets);
    for (GVTarget* record : bodies) {
        // Claimed raises count here as if their units stood already. With a cap of 3, two units
        // and one pending raise give 2 + 1 = 3, and no further body is taken.
        if (countTowerUnits() + pendingRaises >= maxTargets) break;
        auto* body = dynamic_cast<GVUnit*>(record->getObject());
        if (body == nullptr) continue;
        const Vec2 at = body->getDeathPosition();
        if (raiseDelay > 0.0f) {
            ++pendingRaises;
            // The lambda holds copies of the position and the forwarded levels, so the later raise
            // needs neither the body nor the record and uses the levels as they were at this
            // start.
            scheduleOn(raiseTimer.node(), raiseDelay,
                       [this, forwarded, at] { raiseUnitDelayed(forwarded, at.x, at.y); });
            body->setRaisable(false);
        } else {
            raiseUnit(record, forwarded);
        }
    }
    if (canSpawnRandom && bodies.empty()) spawnRandomUnit();
    bodies.clear();
    resetCooldown();
    spawnerCooldownLeft = spawnerCooldown;
}

GVUnit* GVSkillTowerNecromancer::makeUnit(const std::string& type, int unitLevel, const Vec2& at) {
    GVLayerEntities* layer = GVLayerEntities::current();
    GVTower* tower = getTower();
    if (layer == nullptr || tower == nullptr || type.empty()) return nullptr;
    GVUnit* unit = layer->spawnFreeUnit(type, tower->getArmyType(), true,
                                        intOr(data, "walk_direction", 0), "spawn", unitLevel, at.x,
                                        at.y);
    // From here the unit counts toward the cap through the tower's list.
    if (unit != nullptr) tower->addUnit(unit);
    return unit;
}

void GVSkillTowerNecromancer::raiseUnit(GVTarget* record, const ForwardedSkills& forwarded) {
    auto* body = record ? dynamic_cast<GVUnit*>(record->getObject()) : nullptr;
    if (body == nullptr) return;
    const std::string& type = isBigUnit(body) ? spawnTypeBig : spawnType;
    if (GVUnit* unit = makeUnit(type, 1, body->getDeathPosition())) {
        forwardSkillLevels(unit, forwarded);
    }
    // The body goes last, after its size and death position were read, and it goes even if no unit
    // came of it.
    body->remove(false);
}

void GVSkillTowerNecromancer::raiseUnitDelayed(const ForwardedSkills& forwarded, float x, float y) {
    // Gives back the place claimed in start just before makeUnit fills it: two units and one
    // pending become three units and none pending. With no body left to judge by size, the unit is
    // of spawnType.
    --pendingRaises;
    if (GVUnit* unit = makeUnit(spawnType, level, Vec2(x, y))) forwardSkillLevels(unit, forwarded);
}

void GVSkillTowerNecromancer::spawnRandomUnit() {
    GVTower* tower = getTower();
    if (tower == nullptr) return;
    GVTarget* point = tower->getRandomHolderPoint();
    if (point == nullptr) return;
    makeUnit(spawnType, 1, point->getPosition());
    // The point is released here on the caller's side, so its position has to be read before.
    point->release();
}

bool GVSkillTowerNecromancer::isBigUnit(GVUnit* unit) const {
    // The first rule that applies decides: no big type, the "units_big" list, the "units_normal"
    // list, size class 1, then health. With "unit_big_health" at 500, a body of 500 counts as big
    // and one of 499 does not.
    if (spawnTypeBig.empty()) return false;
    const std::string& name = unit->getName();
    if (listHolds(get(data, "units_big"), name)) return true;
    if (listHolds(get(data, "units_normal"), name)) return false;
    if (unit->getSizeClass() == 1) return true;
    if (has(data, "unit_big_health")) return unit->getMaxHealth() >= intOr(data, "unit_big_health", 0);
    return false;
}

void GVSkillTowerNecromancer::forwardSkillLevels(GVUnit* unit, const ForwardedSkills& forwarded) {
    for (const auto& [key, record] : forwarded) {
        if (record.level == 0) continue;
        // A key with a cooldown reaches one unit per period: at 10 seconds the first raised unit
        // gets the level, and a second raised in the same start goes without. A level of 0 is
        // skipped earlier and starts no cooldown.
        if (record.cooldown != 0.0f) {
            const auto it = forwardCooldownsLeft.find(key);
            if (it != forwardCooldownsLeft.end() && it->second > 0.0f) continue;
            forwardCooldownsLeft[key] = record.cooldown;
        }
        if (GVSkill* skill = unit->getSkill(key)) skill->setLevel(record.level);
    }
}
