/*
 * Keeps a tower's squad filled up to a maximum. The shared part decides when a refill may start
 * and where it goes, owns the squad and its count, and follows deaths through events on the tower.
 * One skill makes its units itself on a short timer; the other shoots projectiles and takes units
 * in when the tower reports them as added. Both end in the same step that counts a unit and lines
 * up the squad. That count must match the squad's members, since refills are worked out from it.
 */
#include "game/skills/tower/SkillTowerSquadSpawn.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/base/EventCustom.h"
#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/TowerCrewSupport.h"
#include "game/towers/GVTower.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_record::get;
using skill_record::has;

namespace {

// The spawn ring: twelve directions, 30 degrees apart.
constexpr int kRingCount = 12;
constexpr int kRingRadius = 200;
constexpr float kRingMaxSquared = 16.0f;
// Rats set off a tenth of a second apart.
constexpr float kRatSpacing = 0.1f;
// The path search that snaps a spawn point to the path takes the nearest
// node. Taking the first node within 10 in path order, as the search's
// distance 10 does, lands behind the squad's rally node, so every refill
// walked the squad one node back towards the start of the path.
constexpr int kSnapRange = 0;
constexpr int kFormationStep = 120;
constexpr float kPredictionNodeSpacing = 8.0f;

// Unlocks the skills of `unit` named by the keys of "skills_units_enable".
void unlockSkills(GVUnit* unit, const ValueMap& enable) {
    for (const auto& entry : enable) {
        // A key that names no skill of this unit is passed over, so one record can serve different
        // unit types.
        if (GVSkill* skill = unit->getSkill(entry.first)) skill->applyUnlock();
    }
}

// A projectile still on the stage: landed ones leave it.
bool isInFlight(const GVWeak<GVBullet>& bullet) {
    return bullet.get() != nullptr && bullet.get()->getParent() != nullptr;
}

}  // namespace

// --- Shared squad mechanism ---

GVTower* SkillTowerSquadSpawn::getTower() const { return dynamic_cast<GVTower*>(getOwner()); }

bool SkillTowerSquadSpawn::hasSpecialUnit() const {
    return !stringAt(mapAt(data, "special_unit"), "id").empty();
}

bool SkillTowerSquadSpawn::init(GVGameObject* owner, ValueMap record) {
    if (!GVSkill::init(owner, std::move(record))) return false;
    squadMaxUnits = skill_record::intOr(data, "max_units", 2);
    // A TowerGhost gets neither the cooldown nor the listeners, so it does not react to squad
    // events.
    if (getTower() != nullptr && dynamic_cast<TowerGhost*>(owner) == nullptr) {
        spawnCooldown = skill_record::floatOr(data, "cooldown", 0.0f);
        setCooldown(spawnCooldown);
        listenToSquad();
    }
    return true;
}

void SkillTowerSquadSpawn::listenToSquad() {
    GVGameObject* tower = getOwner();
    listeners.listen(tower, "vl_event_squad_destroyed",
                     [this](engine::EventCustom* event) { onSquadDestroyed(event); });
    listeners.listen(tower, "gv_event_unit_death",
                     [this](engine::EventCustom* event) { onSquadUnitDeath(event); });
}

void SkillTowerSquadSpawn::addDecoration(float x, float y) {
    GVSkill::addDecoration(x, y);
    if (GVTower* tower = getTower()) {
        // canStart refuses while this list is empty, so the skill cannot cast before the
        // decoration step has run with a tower.
        spawnRingPoints = tower->placePointsTowardPath(kRingCount, kRingRadius, getRange(),
                                                       kRingMaxSquared, 0.0f);
    }
}

bool SkillTowerSquadSpawn::canStart() {
    if (spawnRingPoints.empty()) return false;
    GVSquad* squad = spawnSquad.get();
    if (squad != nullptr && squad->getRallyPoint() != Vec2::ZERO) {
        // Saved at each check while the squad is there, so a squad lost later can be raised again
        // at the same spot.
        lastRallyPoint = squad->getRallyPoint();
    }
    // Swapping in the special unit works on a full squad: the weakest member is killed to make
    // room, and this path therefore skips the cap test below. With equal health the member listed
    // first is taken. The flag is cleared first, so one request costs one unit.
    if (hasSpecialUnit() && specialSwapPending && squad != nullptr) {
        specialSwapPending = false;
        cooldownRemaining = -1.0f;
        GVUnit* weakest = nullptr;
        std::vector<GVUnit*> members = squad->getUnits();
        for (GVUnit* unit : members) {
            if (weakest == nullptr || unit->getHealth() < weakest->getHealth()) weakest = unit;
        }
        if (weakest != nullptr) weakest->instakill(false, false, {});
        return GVSkill::canStart();
    }
    // Units still on their way take up places too: with a maximum of 2, one in the squad and one
    // in flight, no cast starts.
    return GVSkill::canStart() && squadUnitCount + countUnitsOnTheWay() < squadMaxUnits;
}

void SkillTowerSquadSpawn::start() {
    playSound(startSound);
    hitTargets.clear();
    // This start does not go through GVSkill::start, so the cooldown and the reset of the skills
    // are done here, before the action runs.
    cooldownRemaining = spawnCooldown;
    resetSkillsOnStart();
    execAction();
}

bool SkillTowerSquadSpawn::findSpawnPoint(bool snapRallyPoints, Vec2& point, gvDataPath& place) {
    bool snap = snapRallyPoints;
    // The squad's own rally point comes first, then the last one remembered, then a random point
    // of the ring. A zero vector stands for "not set" in the first two.
    if (GVSquad* squad = spawnSquad.get(); squad && squad->getRallyPoint() != Vec2::ZERO) {
        point = squad->getRallyPoint();
    } else if (lastRallyPoint != Vec2::ZERO) {
        point = lastRallyPoint;
    } else if (!spawnRingPoints.empty()) {
        const int last = static_cast<int>(spawnRingPoints.size()) - 1;
        point = spawnRingPoints[static_cast<size_t>(GVUtils::randomInt(0, last))];
        // A ring point may lie beside the path, so it is snapped even when the caller did not ask
        // for it.
        snap = true;
    } else {
        return false;
    }
    place = gvDataPath{};
    // Without snapping, `place` stays at its default and only `point` is of use to the caller.
    if (!snap) return true;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;
    place = scene->findNearestPathNode(point, kSnapRange, false, true, false, true);
    if (!place.isValid()) {
        // Nowhere on a path to stand: this cast brings no one.
        engine::log("Squad spawn: no path node near (%.0f, %.0f); nothing spawned", point.x,
                    point.y);
        return false;
    }
    point = scene->getPathNodePosition(place.path, place.subpath, place.node);
    return true;
}

GVSquad* SkillTowerSquadSpawn::ensureSquad(const std::string& label) {
    // The label names a new squad only; a squad that still exists keeps the name it has.
    if (GVSquad* squad = spawnSquad.get()) return squad;
    GVSquad* squad = GVSquad::create(ValueMap{}, Vec2::ZERO);
    if (squad == nullptr) return nullptr;
    squad->setName(label);
    squad->setClampedToRange(true);
    if (GVTower* tower = getTower()) tower->addChild(squad);
    spawnSquad = squad;
    return squad;
}

void SkillTowerSquadSpawn::takeIntoSquad(GVUnit* unit, const std::string& label,
                                         const Vec2& centre) {
    GVSquad* squad = ensureSquad(label);
    if (squad == nullptr) return;
    unlockSkills(unit, mapAt(data, "skills_units_enable"));
    // Counted only once a squad is certain, so the count and the membership change together.
    ++squadUnitCount;
    squad->addUnit(unit);
    squad->distributeUnits(centre, kFormationStep, Vec2::ZERO, false, true, false);
    // Read after the units are lined up, as that step is given the centre the squad gathers
    // around.
    lastRallyPoint = squad->getRallyPoint();
}

void SkillTowerSquadSpawn::onSquadUnitDeath(engine::EventCustom* event) {
    auto* unit = static_cast<GVUnit*>(event->getUserData());
    GVSquad* squad = spawnSquad.get();
    // Losing a unit changes the count only if it belongs to this tower and, as tested next, to
    // this very squad. A unit already taken out has no squad any more, so a second event for it
    // changes nothing.
    if (unit == nullptr || squad == nullptr || unit->getOwnerTower() != getTower()) return;
    // Only this squad's members: other units of the tower are not counted.
    if (unit->getSquad() != squad) return;
    // The death of the special unit lets the next refill bring a special one again.
    if (!specialUnitType.empty() && unit->getName() == specialUnitType) specialAvailable = true;
    lastRallyPoint = squad->getRallyPoint();
    --squadUnitCount;
    // Held across the removal, because losing its last member can end the squad while this method
    // still uses the pointer.
    squad->retain();
    squad->removeUnit(unit);
    // Out of the squad for good: its removal later must not empty the
    // squad a second time.
    unit->setSquad(nullptr);
    squad->release();
}

void SkillTowerSquadSpawn::onSquadDestroyed(engine::EventCustom* event) {
    // Compared by pointer, so the end of another squad leaves this one in place. After the reset,
    // ensureSquad creates a new squad for the next unit.
    if (spawnSquad.get() != nullptr && event->getUserData() == spawnSquad.get()) {
        spawnSquad.reset();
    }
}

// --- Rats ---

VELMORA_DEFINE_SKILL_CREATE(SkillTowerMouseketerRatsSpawn)

SkillTowerMouseketerRatsSpawn::~SkillTowerMouseketerRatsSpawn() {
    if (ratTimer != nullptr) {
        // The scheduled spawns capture this skill. Removing their node with cleanup cancels those
        // still waiting, so none runs on a destroyed skill. The node is valid here even if the
        // tower let go of it, thanks to the retain in init.
        ratTimer->removeFromParentAndCleanup(true);
        ratTimer->release();
    }
}

bool SkillTowerMouseketerRatsSpawn::init(GVGameObject* owner, ValueMap record) {
    if (!SkillTowerSquadSpawn::init(owner, std::move(record))) return false;
    const Value& offsets = get(data, "spawn_position_offset");
    if (skill_record::isList(offsets)) spawnOffsets = offsets.asValueVector();
    if (GVTower* tower = getTower()) {
        ratTimer = engine::Node::create();
        if (ratTimer != nullptr) {
            ratTimer->retain();
            tower->addChild(ratTimer);
        }
    }
    return true;
}

void SkillTowerMouseketerRatsSpawn::execAction() {
    GVTower* tower = getTower();
    if (tower == nullptr) return;
    Vec2 point;
    gvDataPath place;
    if (findSpawnPoint(true, point, place)) {
        // Rats already scheduled count as present. With a maximum of 5, two in the squad and one
        // scheduled, two more are added, 0.1 and 0.2 s from now.
        const int missing = squadMaxUnits - squadUnitCount - scheduledRats;
        for (int i = 0; i < missing; ++i) {
            ++scheduledRats;
            scheduleOn(ratTimer, kRatSpacing * static_cast<float>(i + 1), [this, place, point] {
                // Taken off before the rat is made: from here it either joins the squad count or,
                // if the spawn fails, leaves its place free for a later cast.
                --scheduledRats;
                spawnRat(place, point);
            });
        }
    }
    // The effect and the crew's animation follow even when no spawn point was found.
    const ValueMap& fx = mapAt(data, "tower_fx");
    if (!fx.empty()) {
        if (GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
                fx, tower->getPosition(), nullptr, nullptr)) {
            if (engine::Node* entities = GVUtils::getLayerByName("entities")) {
                entities->addChild(object);
            }
            GVStage::gradeColours(object);
        }
    }
    if (has(data, "animation_unit")) {
        tower_crew::triggerCarriedUnitSkill(tower, stringAt(data, "animation_unit"));
    }
}

void SkillTowerMouseketerRatsSpawn::spawnRat(const gvDataPath& place, const Vec2& point) {
    GVTower* tower = getTower();
    GVStage* scene = GVStage::current();
    if (tower == nullptr || scene == nullptr) return;
    Vec2 offset;
    if (!spawnOffsets.empty()) {
        // The offsets are used in turn across casts: three of them give 0, 1, 2, 0. An entry that
        // is not a map still takes its turn, with no offset.
        const size_t index = static_cast<size_t>(offsetIndex) % spawnOffsets.size();
        if (skill_record::isMap(spawnOffsets[index])) {
            offset = GVUtils::vec2FromValueMap(spawnOffsets[index].asValueMap());
        }
        offsetIndex = static_cast<int>((index + 1) % spawnOffsets.size());
    }
    GVUnit* unit = scene->spawnUnitAt(stringAt(data, "unit"),
                                      packPathAndLane(place.path, place.subpath), place.node, 1,
                                      1, point.x + offset.x, point.y + offset.y);
    if (unit == nullptr) return;
    unit->setHolder(tower);
    unit->setOwnerTower(tower);
    tower->addUnit(unit);
    unit->setLevel(level, level);
    // The squad gathers around the point without the offset; the offset only spreads the places
    // where the rats appear.
    takeIntoSquad(unit, "speaker_rat_squad", point);
}

// --- Nuclear ---

VELMORA_DEFINE_SKILL_CREATE(SkillTowerNuclearSpawn)

bool SkillTowerNuclearSpawn::init(GVGameObject* owner, ValueMap record) {
    if (!SkillTowerSquadSpawn::init(owner, std::move(record))) return false;
    if (getTower() != nullptr && dynamic_cast<TowerGhost*>(owner) == nullptr) {
        // The projectiles' units are not created in this skill, so this event is the way they
        // enter the squad and its count.
        listeners.listen(owner, "gv_event_unit_added_to_tower",
                         [this](engine::EventCustom* event) { onUnitAddedToTower(event); });
    }
    return true;
}

int SkillTowerNuclearSpawn::countUnitsOnTheWay() const {
    return static_cast<int>(std::count_if(
        projectilesInFlight.begin(), projectilesInFlight.end(),
        [](const GVWeak<GVBullet>& bullet) { return isInFlight(bullet); }));
}

void SkillTowerNuclearSpawn::execAction() {
    GVTower* tower = getTower();
    GVStage* scene = GVStage::current();
    if (tower == nullptr || scene == nullptr) return;
    Vec2 point;
    gvDataPath place;
    // The point is used as it is, without snapping, unless it comes from the ring; `place` is not
    // needed, as a projectile only has to know where to land.
    if (!findSpawnPoint(false, point, place)) return;
    projectilesInFlight.erase(
        std::remove_if(projectilesInFlight.begin(), projectilesInFlight.end(),
                       [](const GVWeak<GVBullet>& bullet) { return !isInFlight(bullet); }),
        projectilesInFlight.end());
    GVTarget* target = GVTarget::createWithPosition(point, false);
    const Vec2 start = tower->getPosition() + GVUtils::vec2FromValueMap(mapAt(data, "shoot_position"));
    // Landed projectiles no longer count, as their units are counted by the squad. With a maximum
    // of 3, one in the squad and one in flight, one more is shot.
    const int missing = squadMaxUnits - squadUnitCount - countUnitsOnTheWay();
    for (int i = 0; i < missing; ++i) {
        ValueMap description = mapAt(data, "proyectile");
        if (hasSpecialUnit() && specialAvailable) {
            // Cleared with the first special projectile, so the rest of this volley is ordinary.
            specialAvailable = false;
            specialSwapPending = false;
            description = mapAt(data, "special_proyectile");
        }
        GVBullet* bullet =
            GVBulletFactory::getInstance()->createBullet(description, start, target, tower, level);
        // A projectile that could not be made is not listed as in flight, so its place stays open
        // for a later cast.
        if (bullet == nullptr) continue;
        scene->addToTopLayer(bullet, 0);
        projectilesInFlight.emplace_back(bullet);
    }
}

void SkillTowerNuclearSpawn::onUnitAddedToTower(engine::EventCustom* event) {
    auto* unit = static_cast<GVUnit*>(event->getUserData());
    if (unit == nullptr || unit->getOwnerTower() != getTower()) return;
    takeIntoSquad(unit, "blob", unit->getPosition());
}

bool SkillTowerNuclearSpawn::isValidTarget(GVUnit* unit) {
    GVTower* tower = getTower();
    if (tower == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // A projectile needs time to arrive, so the range is tested against the place the unit will
    // have reached by then.
    const float flight = GVBullet::getFlightTime(mapAt(data, "proyectile"));
    return GVUtils::isInsideEllipse(getRange(),
                                    unit->predictPosition(true, kPredictionNodeSpacing, flight),
                                    tower->getRangeCenter());
}

void SkillTowerNuclearSpawn::mergeData(const std::string& key, ValueMap map) {
    // Merged first, since the new type is read back from the merged data below.
    GVSkill::mergeData(key, map);
    if (key != "special_unit") return;
    const std::string newType = stringAt(mapAt(data, "special_unit"), "id");
    GVTower* tower = getTower();
    GVStage* scene = GVStage::current();
    if (GVSquad* squad = spawnSquad.get(); squad && tower && scene && !specialUnitType.empty()) {
        squad->retain();
        // A copy of the member list, because the loop removes units from the squad as it goes.
        std::vector<GVUnit*> members = squad->getUnits();
        for (GVUnit* old : members) {
            if (old->getName() != specialUnitType) continue;
            const int army = old->getArmyType();
            const Vec2 at = old->getPosition();
            // The old unit is counted out by hand and detached from the squad, so a later event
            // for it cannot lower the count again.
            --squadUnitCount;
            squad->removeUnit(old);
            old->setSquad(nullptr);
            old->remove(false);
            GVLayerEntities* layer = scene->getLayerEntities();
            GVUnit* made =
                layer ? layer->spawnFreeUnit(newType, army, false, 0, "spawn", 1, at.x, at.y) : nullptr;
            // With no replacement the count stays one lower, and a later cast fills the gap.
            if (made == nullptr) continue;
            // The owner must be set before the unit is added: onUnitAddedToTower turns away units
            // of another owner, and that handler, not this loop, counts the new unit and puts it
            // into the squad.
            made->setOwnerTower(tower);
            tower->addUnit(made);
        }
        squad->release();
    }
    // Updated last, because the loop finds the units to replace by the old type. On the first
    // merge the old type is empty and nothing is replaced.
    specialUnitType = newType;
}
