#include "game/skills/movement/spawning/GVSkillUnitSpawnUnitOnDeath.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/spawning/SpawnPlacement.h"
#include "game/skills/unit/GVSkillUnitPet.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVPetKeeper.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;


VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitSpawnUnitOnDeath)

bool GVSkillUnitSpawnUnitOnDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    hasRespawn = boolOr(data, "has_respawn", false);
    delayBetween = skill_record::floatOr(data, "delay_between", 0.25f);
    if (skill_record::isMap(get(data, "spawn_sound"))) {
        spawnSound = get(data, "spawn_sound").asValueMap();
    }
    if (has(data, "unit") && unitType.empty()) {
        unitType = GVUtils::getStringForLevel(level, get(data, "unit"));
    }
    return true;
}

void GVSkillUnitSpawnUnitOnDeath::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (has(data, "quantity")) quantity = GVUtils::getIntForLevel(level, get(data, "quantity"));
    if (has(data, "unit")) unitType = GVUtils::getStringForLevel(level, get(data, "unit"));
}

engine::Node* GVSkillUnitSpawnUnitOnDeath::spawnNode() const {
    GVGameObject* self = getOwner();
    if (self == nullptr) return nullptr;
    return self->getLinkedNode() ? self->getLinkedNode() : self;
}

bool GVSkillUnitSpawnUnitOnDeath::onDeath(bool /*flag*/) {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr || isDummy()) return true;
    if (unit->getWalkType() == GVUnit::WalkPath &&
        (unit->getNodeIndex() < safeNodesStart ||
         unit->getNodesLeft() < static_cast<uint64_t>(std::max(0, safeNodesToExit)))) {
        return true;
    }
    // The pets outlive the owner: they go to the unit that takes its place.
    if (boolOr(data, "keep_pet", false)) {
        for (GVPetKeeper* keeper : unit->getPetSkills()) {
            if (auto* pets = dynamic_cast<GVSkillUnitPet*>(keeper)) pets->setDestroyPetOnDeath(false);
        }
    }
    if (level <= 0 || !rollChance()) return true;
    if (has(data, "death_animation")) {
        unit->setDeathAnimationName(get(data, "death_animation").asString());
    }
    scheduleOn(spawnNode(), skill_record::floatOr(data, "action_time", 0.0f),
               [this] { execAction(); });
    if (!spawnSound.empty()) playSound(spawnSound);
    unit->setSpawningOnDeath(true);
    if (!hasRespawn) return true;
    unit->setVisible(false);
    // Only the mark: the owner waits hidden while its substitute stands in.
    if (boolOr(data, "allow_respawn_cooldown", false)) unit->setWaitingForRespawn(true);
    return false;
}

void GVSkillUnitSpawnUnitOnDeath::finishSpawning() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    unit->setSpawningOnDeath(false);
    if (boolOr(data, "destroy_me", false)) unit->remove(false);
}

void GVSkillUnitSpawnUnitOnDeath::execAction() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr || layer == nullptr) return;
    const Vec2 at = unit->getTargetPosition();
    const int army = unit->getArmyType();
    if (boolOr(data, "use_unit_position", false)) {
        if (has(data, "y_adjust")) unit->setHeight(get(data, "y_adjust").asFloat());
        GVUnit* spawned = nullptr;
        if (!has(data, "walk_type")) {
            spawned = layer->spawnFreeUnit(unitType, army, true, 0, "spawn", 1, at.x, at.y);
        } else if (get(data, "walk_type").asInt() == 1) {
            deathLocation = unit->getPathPosition(true, 0);
            spawned = layer->spawnUnit(unitType,
                                       packPathAndLane(deathLocation.path, deathLocation.subpath),
                                       deathLocation.node, army, 0, true, 0, at.x, at.y, false,
                                       "spawn");
        }
        if (spawned != nullptr) {
            if (boolOr(data, "set_parent_unit", false)) spawned->setHolder(unit->getHolder());
            GVTower* tower = unit->getOwnerTower();
            if (boolOr(data, "add_to_tower", false) && tower != nullptr) {
                spawned->setOwnerTower(tower);
                tower->addUnit(spawned);
            }
            if (boolOr(data, "keep_level", false)) {
                spawned->setLevel(unit->getLevel(), unit->getLevel());
            }
            if (boolOr(data, "keep_pet", false)) handPets(unit, spawned);
        }
    } else if (hasRespawn) {
        GVUnit* spawned = layer->spawnFreeUnit(unitType, army, true, 0, "spawn", 1, at.x, at.y);
        substitute = spawned;
        substituteIdentity = spawned;
        if (spawned != nullptr) {
            spawned->setFlippedX(unit->isFlippedX());
            spawned->setDestination(unit->getDestination());
            spawned->setHomePoint(unit->getHomePoint());
            if (GVTower* tower = unit->getOwnerTower()) {
                spawned->setOwnerTower(tower);
                tower->addUnit(spawned);
            }
        }
        unit->deselect();
    } else if (has(data, "custom_path")) {
        spawnOnCustomPath();
    } else if (boolOr(data, "use_relative_position", false)) {
        deathLocation = unit->getPathPosition(false, 0);
        if (!deathLocation.isValid()) {
            unit->setSpawningOnDeath(false);
            return;
        }
        for (int i = 0; i < quantity; ++i) {
            scheduleOn(spawnNode(), static_cast<float>(i) * delayBetween,
                       [this] { spawnNearDeathNode(); });
            addExperience();
        }
        // The owner stays (and counts) until its last unit is out: removed
        // before, it would take the pending spawns with it.
        scheduleOn(spawnNode(), static_cast<float>(std::max(0, quantity - 1)) * delayBetween,
                   [this] { finishSpawning(); });
        return;
    } else {
        spawnBehind();
    }
    addExperience();
    finishSpawning();
}

void GVSkillUnitSpawnUnitOnDeath::handPets(GVUnit* from, GVUnit* to) const {
    if (from->getPetSkills().empty() || to->getPetSkills().empty()) return;
    auto* old = dynamic_cast<GVSkillUnitPet*>(from->getPetSkills().front());
    auto* taking = dynamic_cast<GVSkillUnitPet*>(to->getPetSkills().front());
    if (old == nullptr || taking == nullptr) return;
    const GVRetainedList<GVUnit> pets = old->getPets();
    taking->addPets(pets.items());
    taking->setDummy(old->isDummy());
    if (boolOr(data, "override_pets", false)) taking->setPetsData(get(data, "pets"));
}

gvDataPath GVSkillUnitSpawnUnitOnDeath::placeNearDeath(int nodes) const {
    gvDataPath place = deathLocation;
    place.subpath = GVUtils::randomInt(0, 2);
    if (GVLayerEntities* layer = GVLayerEntities::current()) layer->findUsablePathNode(place, nodes);
    return place;
}

void GVSkillUnitSpawnUnitOnDeath::passEntranceDamage(GVUnit* unit) const {
    if (unit == nullptr || !has(data, "damage_finish_spawn")) return;
    if (GVSkill* entrance = unit->getSkill("spawn")) {
        entrance->getData()["damage_on_finish"] = get(data, "damage_finish_spawn");
    }
}

void GVSkillUnitSpawnUnitOnDeath::spawnNearDeathNode() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    GVGameObject* self = getOwner();
    if (scene == nullptr || layer == nullptr || self == nullptr) return;
    const gvDataPath place = placeNearDeath(GVUtils::randomInt(5, 7) * GVUtils::randomSign());
    const Vec2 at = scene->getPathNodePosition(place.path, place.subpath, place.node);
    passEntranceDamage(
        layer->spawnFreeUnit(unitType, self->getArmyType(), true, 0, "spawn", 1, at.x, at.y));
}

GVUnit* GVSkillUnitSpawnUnitOnDeath::spawnAtPathPlace(const gvDataPath& place) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    GVGameObject* self = getOwner();
    if (scene == nullptr || layer == nullptr || self == nullptr || !place.isValid()) {
        engine::log("spawn_unit_on_death: no path place for \"%s\"", unitType.c_str());
        return nullptr;
    }
    const Vec2 at = scene->getPathNodePosition(place.path, place.subpath, place.node);
    return layer->spawnUnit(unitType, packPathAndLane(place.path, place.subpath), place.node,
                            self->getArmyType(), 0, true, 0, at.x, at.y, false, "spawn");
}

GVUnit* GVSkillUnitSpawnUnitOnDeath::spawnOnCustomPath() {
    const Value& custom = get(data, "custom_path");
    if (!skill_record::isMap(custom)) return nullptr;
    const ValueMap& map = custom.asValueMap();
    return spawnAtPathPlace(gvDataPath{get(map, "path").asInt(), get(map, "subpath").asInt(),
                                       get(map, "node").asInt()});
}

GVUnit* GVSkillUnitSpawnUnitOnDeath::spawnBehind() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    GVStage* scene = GVStage::current();
    if (unit == nullptr || scene == nullptr) return nullptr;
    gvDataPath place = unit->getPathPosition(false, 0);
    if (!place.isValid()) return spawnAtPathPlace(place);
    place.node = std::max(0, place.node - skill_record::intOr(data, "spawn_node_distance", 0));
    const int last = static_cast<int>(unit->getNodeIndex() + unit->getNodesLeft());
    while (place.node < last && scene->isPathNodeBlocked(place.path, place.node, false)) {
        ++place.node;
    }
    return spawnAtPathPlace(place);
}

void GVSkillUnitSpawnUnitOnDeath::removeTarget(GVGameObject* object) {
    GVSkill::removeTarget(object);
    if (!hasRespawn || object == nullptr || object != substituteIdentity) return;
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    GVTower* tower = unit->getOwnerTower();
    if (tower != nullptr && tower->isRemoved()) return;
    // Still alive while the stage forgets it.
    if (tower != nullptr) tower->removeUnit(dynamic_cast<GVUnit*>(object));
    unit->setWaitingForRespawn(true);
    substitute = nullptr;
    substituteIdentity = nullptr;
}

// --- With effect ---

GVSkillUnitSpawnUnitOnDeathWithEffect* GVSkillUnitSpawnUnitOnDeathWithEffect::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitSpawnUnitOnDeathWithEffect>(owner, std::move(record));
}

bool GVSkillUnitSpawnUnitOnDeathWithEffect::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitSpawnUnitOnDeath::init(ownerObject, std::move(record))) return false;
    minOffset = skill_record::intOr(data, "min_offset_spawn", 5);
    maxOffset = skill_record::intOr(data, "max_offset_spawn", 7);
    randomSign = boolOr(data, "offset_random_sign", true);
    return true;
}

void GVSkillUnitSpawnUnitOnDeathWithEffect::spawnNearDeathNode() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (scene == nullptr || layer == nullptr || unit == nullptr) return;
    const int sign = randomSign ? GVUtils::randomSign() : 1;
    const gvDataPath place = placeNearDeath(sign * GVUtils::randomInt(minOffset, maxOffset));
    GVUnit* spawned = nullptr;
    if (unit->getWalkType() == GVUnit::WalkPath) {
        spawned = spawnAtPathPlace(place);
    } else {
        const Vec2 at = scene->getPathNodePosition(place.path, place.subpath, place.node);
        spawned = layer->spawnFreeUnit(unitType, unit->getArmyType(), true, 0, "spawn", 1, at.x,
                                       at.y);
    }
    passEntranceDamage(spawned);
    addSpawnFx(spawned);
}

GVUnit* GVSkillUnitSpawnUnitOnDeathWithEffect::spawnOnCustomPath() {
    GVUnit* spawned = GVSkillUnitSpawnUnitOnDeath::spawnOnCustomPath();
    addSpawnFx(spawned);
    return spawned;
}

GVUnit* GVSkillUnitSpawnUnitOnDeathWithEffect::spawnBehind() {
    GVUnit* spawned = GVSkillUnitSpawnUnitOnDeath::spawnBehind();
    addSpawnFx(spawned);
    return spawned;
}

void GVSkillUnitSpawnUnitOnDeathWithEffect::addSpawnFx(GVGameObject* target) {
    if (auto* unit = dynamic_cast<GVUnit*>(target)) {
        spawn_placement::placeEachEffect(unit, get(data, "fx"), level, unit->getHitPosition());
    }
}
